#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Asset.hpp"
#include "engine/reflect/JsonSource.hpp"
#include "engine/reflect/LoadContext.hpp"
#include "engine/reflect/Record.hpp"

namespace spn {

class AssetCache;

// One asset being loaded: its file, the way to read it, nested assets, and the way to
// refuse it. A refused load logs "file[:line]: reason" once and yields no asset.
class AssetLoad : public LoadContext {
public:
    AssetLoad(AssetCache& cache, std::string path, std::filesystem::path file)
        : cache_(cache), path_(std::move(path)), file_(std::move(file)) {}

    // The path as scenes name it, and the file on disk.
    const std::string& path() const { return path_; }
    const std::filesystem::path& file() const { return file_; }
    AssetCache& cache() { return cache_; }

    // The file parsed as JSON (comments allowed), kept for the whole load; null after a failure.
    const Json* ReadJson();
    // The same document, shared, for assets that keep it (values point into it).
    std::shared_ptr<const JsonSource> TakeJsonSource();
    // The file's bytes; nullopt (and the load failed) when it cannot be read.
    std::optional<std::string> ReadText();

    // Another asset, relative to the asset folder; a failure there fails this load too.
    template <class A>
    std::shared_ptr<A> Get(std::string_view relativePath) {
        return std::dynamic_pointer_cast<A>(GetAsset(typeid(A), relativePath));
    }
    std::shared_ptr<Asset> GetAsset(std::type_index type, std::string_view relativePath);

    // Refuses the asset; `at` (a value of ReadJson's document) adds its line.
    void Fail(std::string_view reason, const Json* at = nullptr);
    // Refuses the asset with a message that already says where ("file:line: reason").
    void FailWith(std::string message);
    bool failed() const { return failed_; }
    // "file[:line]: reason" of the failure.
    const std::string& error() const { return error_; }
    // A line of the document for messages: "file:line".
    std::string Where(const Json* at) const;

    // LoadContext (for the field codecs; these throw LoadError): assets reference other
    // assets, never scene objects.
    GameObject* ResolveObject(const Json& ref) override;
    Component* ResolveComponent(const Json& ref, std::type_index, std::string_view,
                                bool (*)(const Component&)) override;
    std::shared_ptr<Asset> LoadAsset(std::type_index type, std::string_view relativePath) override;

private:
    AssetCache& cache_;
    std::string path_;
    std::filesystem::path file_;
    std::shared_ptr<JsonSource> json_;
    bool failed_ = false;
    std::string error_;
};

// Decodes a Describe'd record from a value of the load's JSON with the field codecs; on a
// bad value fails the load (naming the line) and returns false.
bool DecodeRecordFields(const RecordInfo& info, const Json* json, void* record, AssetLoad& load);
template <class R>
requires DescribedRecord<R>
bool DecodeRecord(const Json* json, R& record, AssetLoad& load) {
    return DecodeRecordFields(RecordInfoOf<R>(), json, &record, load);
}
template <class R>
    requires DescribedRecord<R>
bool DecodeRecord(const Json& json, R& record, AssetLoad& load) {
    return DecodeRecordFields(RecordInfoOf<R>(), &json, &record, load);
}

}  // namespace spn
