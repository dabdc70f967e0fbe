/*
 * Turns JSON text, from memory or from a file, into a document whose values can be traced back to
 * their lines. Both entry points reserve room in a document, place the text there and hand it to
 * one shared parse step, which alone builds the result. Failures return null with a message that
 * starts with the file's name.
 */
#include "engine/reflect/JsonSource.hpp"

#include <cstring>
#include <fstream>

namespace spn {

// The root must come from the member, since the parameter of the same name has been moved from by
// then; this relies on document being declared before root.
JsonSource::JsonSource(std::string file, JsonDocument document)
    : file(std::move(file)), document(std::move(document)), root(this->document.root()) {}

// The document can only count lines for its own values, so null and values from elsewhere give 0
// here.
int JsonSource::LineOf(const Json* value) const { return value && document.Holds(value) ? document.LineOf(value) : 0; }

std::string JsonSource::Where(const Json* value) const {
    const int line = LineOf(value);
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

std::string JsonSource::Message(const Json* value, std::string_view reason) const {
    return Where(value) + ": " + std::string(reason);
}

namespace {

// Room in `document` for a text of `size` bytes, or null with a message naming the file.
char* Prepare(JsonDocument& document, size_t size, const std::string& file, std::string& error) {
    char* into = document.Prepare(size, error);
    if (!into) error = file + ": " + error;
    return into;
}

std::unique_ptr<JsonSource> Parse(JsonDocument document, std::string file, std::string& error) {
    int errorLine = 0;
    if (!ParseJson(document, kMaxJsonDepth, error, errorLine)) {
        error = file + ":" + std::to_string(errorLine) + ": " + error;
        return nullptr;
    }
    return std::make_unique<JsonSource>(std::move(file), std::move(document));
}

}  // namespace

std::unique_ptr<JsonSource> ParseJsonSource(std::string_view text, std::string file, std::string& error) {
    JsonDocument document;
    char* into = Prepare(document, text.size(), file, error);
    if (!into) return nullptr;
    std::memcpy(into, text.data(), text.size());
    return Parse(std::move(document), std::move(file), error);
}

std::unique_ptr<JsonSource> ReadJsonSource(const std::filesystem::path& path, std::string file, std::string& error) {
    // Read straight into the document: the text is never held twice.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the size; a failed open or tellg gives
    // -1.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        error = file + ": cannot be read (" + path.string() + ")";
        return nullptr;
    }
    JsonDocument document;
    char* into = Prepare(document, static_cast<size_t>(size), file, error);
    if (!into) return nullptr;
    in.seekg(0);
    // A file that shrank since it was measured fails here too, because a short read sets the
    // stream's fail state.
    if (!in.read(into, static_cast<std::streamsize>(size))) {
        error = file + ": cannot be read (" + path.string() + ")";
        return nullptr;
    }
    return Parse(std::move(document), std::move(file), error);
}

}  // namespace spn
