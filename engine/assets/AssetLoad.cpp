/*
 * Carries the state of one asset load: the parsed document, and the first failure with its place.
 * ReadJson parses once and later calls reuse the result. Failures from the readers and GetAsset
 * are recorded here for the cache to collect, while the LoadContext overrides throw LoadError for
 * the codecs to pass up.
 */
#include "engine/assets/AssetLoad.hpp"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetCache.hpp"

namespace spn {

std::optional<std::string> AssetLoad::ReadText() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        Fail("cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const Json* AssetLoad::ReadJson() {
    // Checked before json_, so after any failure even a document that parsed well is withheld.
    if (failed_) return nullptr;
    if (json_) return &json_->root;
    auto text = ReadText();
    if (!text) return nullptr;
    std::string error;
    json_ = ParseJsonSource(std::move(*text), path_, error);
    if (!json_) {
        failed_ = true;
        // Stored as the parser gave it; going through Fail would put the path in front.
        error_ = error;
        return nullptr;
    }
    return &json_->root;
}

std::shared_ptr<const JsonSource> AssetLoad::TakeJsonSource() { return ReadJson() ? json_ : nullptr; }

void AssetLoad::FailWith(std::string message) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(message);
}

void AssetLoad::Fail(std::string_view reason, const Json* at) {
    if (failed_) return;  // the first reason is the one that matters
    failed_ = true;
    error_ = Where(at) + ": " + std::string(reason);
}

// Without a parsed document or a value to point at, only the path can be named.
std::string AssetLoad::Where(const Json* at) const { return json_ && at ? json_->Where(at) : path_; }

GameObject* AssetLoad::ResolveObject(const Json& ref) {
    throw LoadError("an asset cannot refer to scene objects", &ref);
}

Component* AssetLoad::ResolveComponent(const Json& ref, std::type_index, std::string_view, bool (*)(const Component&)) {
    throw LoadError("an asset cannot refer to scene objects", &ref);
}

std::shared_ptr<Asset> AssetLoad::LoadAsset(std::type_index type, std::string_view relativePath) {
    std::string error;
    auto asset = cache_.Load(type, relativePath, error);
    if (!asset) throw LoadError(error);
    return asset;
}

std::shared_ptr<Asset> AssetLoad::GetAsset(std::type_index type, std::string_view relativePath) {
    try {
        return LoadAsset(type, relativePath);
    } catch (const LoadError& e) {
        // Puts this asset's path before the nested reason: "a.mat" asking for a missing "b.png"
        // gives "a.mat: b.png: no such asset".
        Fail(e.what());
        return nullptr;
    }
}

bool DecodeRecordFields(const RecordInfo& info, const Json* json, void* record, AssetLoad& load) {
    if (!json) {
        // When json is null because ReadJson failed, the earlier reason stays and this one is
        // ignored.
        load.Fail("nothing to decode");
        return false;
    }
    try {
        ReadRecordFields(info, *json, record, load);
        return true;
    } catch (const LoadError& e) {
        // Falls back to the record's own value when the error has no position, so the message can
        // still give a line.
        load.Fail(e.what(), e.where ? e.where : json);
        return false;
    }
}

}  // namespace spn
