#include "engine/reflect/JsonSource.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace spn {

namespace {

std::string TooDeepReason() {
    return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects";
}

// Builds the document as the library's own DOM parser does, refusing a key given twice and
// nesting past kMaxJsonDepth. It knows no lines: on a refusal the text is read again by
// LineScan, which finds the same fault and its line.
class DocumentSax {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(number_integer_t v) { return Value(v); }
    bool number_unsigned(number_unsigned_t v) { return Value(v); }
    bool number_float(number_float_t v, const string_t&) { return Value(v); }
    bool string(string_t& v) { return Value(std::move(v)); }
    bool binary(binary_t& v) { return Value(std::move(v)); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool key(string_t& k) {
        auto [at, fresh] = stack_.back()->get_ref<Json::object_t&>().emplace(std::move(k), nullptr);
        member_ = &at->second;
        return fresh;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    bool Open(Json::value_t kind) {
        if (stack_.size() >= kMaxJsonDepth) return false;
        stack_.push_back(Place(Json(kind)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    template <class V>
    bool Value(V&& v) {
        Place(Json(std::forward<V>(v)));
        return true;
    }
    Json* Place(Json&& value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& top = *stack_.back();
        if (top.is_array()) return &top.get_ref<Json::array_t&>().emplace_back(std::move(value));
        *member_ = std::move(value);
        return member_;
    }

    std::vector<Json*> stack_;
    Json* member_ = nullptr;
};

// Walks the text for the parser and remembers how far it has read: when the parser reports
// a value, the value ends just there.
struct TrackingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at;
    const char** farthest;

    reference operator*() const { return *at; }
    TrackingIterator& operator++() {
        ++at;
        if (at > *farthest) *farthest = at;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const TrackingIterator& o) const { return at == o.at; }
    bool operator!=(const TrackingIterator& o) const { return at != o.at; }
};

struct LineMember;
struct LineNode {
    int line = 0;
    std::vector<LineMember> members;
    std::vector<LineNode> items;
};
struct LineMember {
    std::string key;
    LineNode node;
};

// Reads the text again for lines only: a tree of them shaped like the document, or the
// fault that stopped the parse and its line.
class LineScan : public nlohmann::json_sax<Json> {
public:
    explicit LineScan(std::string_view text) : text_(text), farthest_(text.data()) {
        lineStarts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }

    // False when the text does not parse.
    bool Run() {
        TrackingIterator first{text_.data(), &farthest_};
        TrackingIterator last{text_.data() + text_.size(), &farthest_};
        return Json::sax_parse(first, last, this, Json::input_format_t::json, true, true);
    }

    LineNode rootLines;
    std::string error;
    int errorLine = 0;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool key(string_t& k) override {
        Frame& top = stack_.back();
        auto [first, fresh] = top.keyLines.emplace(k, CurrentLine());
        if (!fresh)
            return Fail("the key \"" + k + "\" is given twice (first at line " + std::to_string(first->second) + ")");
        top.node->members.push_back(LineMember{k, {}});
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        errorLine = LineOfOffset(position == 0 ? 0 : position - 1);
        error = ex.what();
        // The library's text: "[json.exception.parse_error.101] parse error at line 3, column 5: reason".
        // "; last read: '...'" would copy the file's bytes into the log, whatever file it is.
        if (auto echo = error.find("; last read:"); echo != std::string::npos) error.erase(echo);
        if (auto colon = error.find(": "); colon != std::string::npos && error.find("column") < colon)
            error = error.substr(colon + 2);
        else if (auto bracket = error.find("] "); bracket != std::string::npos)
            error = error.substr(bracket + 2);
        return false;
    }

private:
    struct Frame {
        LineNode* node;
        bool array;
        std::unordered_map<std::string, int> keyLines;  // of an object's keys so far
    };

    // Refuses the value just started: the parser then stops and reports no error of its own.
    bool Fail(std::string reason) {
        errorLine = CurrentLine();
        error = std::move(reason);
        return false;
    }
    bool Open(bool array) {
        if (stack_.size() >= kMaxJsonDepth) return Fail(TooDeepReason());
        stack_.push_back({Place(), array, {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    bool Value() {
        Place();
        return true;
    }

    // The line node of the value the parser just read: the root, the next item, or the value
    // of the last key.
    LineNode* Place() {
        const int line = CurrentLine();
        LineNode* node = &rootLines;
        if (!stack_.empty()) {
            Frame& top = stack_.back();
            node = top.array ? &top.node->items.emplace_back() : &top.node->members.back().node;
        }
        node->line = line;
        return node;
    }

    int CurrentLine() const {
        // The parser has read just past the value (a number also reads one character beyond it).
        size_t end = static_cast<size_t>(farthest_ - text_.data());
        size_t at = end == 0 ? 0 : end - 1;
        while (at > 0 && (text_[at] == ' ' || text_[at] == '\n' || text_[at] == '\r' || text_[at] == '\t')) --at;
        return LineOfOffset(at);
    }
    int LineOfOffset(size_t offset) const {
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        return static_cast<int>(it - lineStarts_.begin());
    }

    std::string_view text_;
    const char* farthest_;
    std::vector<size_t> lineStarts_;
    std::vector<Frame> stack_;
};

// Pairs the document with its line tree.
void CollectLines(const Json& root, const LineNode& rootNode, std::unordered_map<const Json*, int>& out) {
    std::vector<std::pair<const Json*, const LineNode*>> pending{{&root, &rootNode}};
    while (!pending.empty()) {
        const auto [value, node] = pending.back();
        pending.pop_back();
        out[value] = node->line;
        if (value->is_array()) {
            for (size_t i = 0; i < node->items.size() && i < value->size(); ++i)
                pending.emplace_back(&(*value)[i], &node->items[i]);
        } else if (value->is_object()) {
            for (const auto& [key, child] : node->members)
                if (auto it = value->find(key); it != value->end()) pending.emplace_back(&*it, &child);
        }
    }
}

}  // namespace

int JsonSource::LineOf(const Json* value) const {
    std::call_once(linesFound_, [this] {
        LineScan scan(text);
        if (scan.Run()) CollectLines(root, scan.rootLines, lines_);
    });
    auto it = lines_.find(value);
    return it == lines_.end() ? 0 : it->second;
}

std::string JsonSource::Where(const Json* value) const {
    const int line = LineOf(value);
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

std::string JsonSource::Message(const Json* value, std::string_view reason) const {
    return Where(value) + ": " + std::string(reason);
}

std::unique_ptr<JsonSource> ParseJsonSource(std::string text, std::string file, std::string& error) {
    DocumentSax document;
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &document, Json::input_format_t::json, true, true)) {
        LineScan scan(text);
        scan.Run();
        error = file + ":" + std::to_string(std::max(1, scan.errorLine)) + ": " +
                (scan.error.empty() ? std::string("not valid JSON") : scan.error);
        return nullptr;
    }
    auto source = std::make_unique<JsonSource>();
    source->file = std::move(file);
    source->root = std::move(document.root);
    source->text = std::move(text);
    return source;
}

std::unique_ptr<JsonSource> ReadJsonSource(const std::filesystem::path& path, std::string file, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read (" + path.string() + ")";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJsonSource(std::move(text).str(), std::move(file), error);
}

}  // namespace spn
