#include "engine/reflect/JsonSource.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace spn {

int JsonSource::LineOf(const Json* value) const {
    auto it = lines.find(value);
    return it == lines.end() ? 0 : it->second;
}

std::string JsonSource::Where(const Json* value) const {
    const int line = LineOf(value);
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

std::string JsonSource::Message(const Json* value, std::string_view reason) const {
    return Where(value) + ": " + std::string(reason);
}

namespace {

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

// Builds the document like the library's own DOM parser, and beside it a tree of lines.
class LineSax : public nlohmann::json_sax<Json> {
public:
    LineSax(std::string_view text, const char** farthest) : text_(text), farthest_(farthest) {
        lineStarts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }

    Json root;
    LineNode rootLines;
    std::string error;
    int errorLine = 0;

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override { return Value(std::move(v)); }
    bool binary(binary_t& v) override { return Value(std::move(v)); }
    bool start_object(std::size_t) override {
        if (TooDeep()) return false;
        Json* made = Place(Json::object());
        stack_.push_back({made, currentNode_});
        return true;
    }
    bool key(string_t& k) override {
        Frame& top = stack_.back();
        if (top.value->contains(k)) {
            int first = 0;
            for (const auto& [name, node] : top.node->members)
                if (name == k) first = node.line;
            return Fail("the key \"" + k + "\" is given twice (first at line " + std::to_string(first) + ")");
        }
        key_ = k;
        top.node->members.push_back(LineMember{k, {}});
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (TooDeep()) return false;
        Json* made = Place(Json::array());
        stack_.push_back({made, currentNode_});
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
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
    // Refuses the value just started: the parser then stops and reports no error of its own.
    bool Fail(std::string reason) {
        errorLine = CurrentLine();
        error = std::move(reason);
        return false;
    }
    bool TooDeep() {
        if (stack_.size() < kMaxJsonDepth) return false;
        return !Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
    }

    struct Frame {
        Json* value;
        LineNode* node;
    };

    template <class V>
    bool Value(V&& v) {
        Place(Json(std::forward<V>(v)));
        return true;
    }

    // Puts a value where the parser is (the root, the next item, or under the last key) and
    // records its line; currentNode_ is then the value's line node.
    Json* Place(Json&& value) {
        const int line = CurrentLine();
        if (stack_.empty()) {
            root = std::move(value);
            rootLines.line = line;
            currentNode_ = &rootLines;
            return &root;
        }
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(value));
            top.node->items.push_back(LineNode{line, {}, {}});
            currentNode_ = &top.node->items.back();
            return &top.value->back();
        }
        Json& slot = (*top.value)[key_];
        slot = std::move(value);
        top.node->members.back().node.line = line;
        currentNode_ = &top.node->members.back().node;
        return &slot;
    }

    int CurrentLine() const {
        // The parser has read just past the value (a number also reads one character beyond it).
        size_t end = static_cast<size_t>(*farthest_ - text_.data());
        size_t at = end == 0 ? 0 : end - 1;
        while (at > 0 && (text_[at] == ' ' || text_[at] == '\n' || text_[at] == '\r' || text_[at] == '\t')) --at;
        return LineOfOffset(at);
    }
    int LineOfOffset(size_t offset) const {
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        return static_cast<int>(it - lineStarts_.begin());
    }

    std::string_view text_;
    const char** farthest_;
    std::vector<size_t> lineStarts_;
    std::vector<Frame> stack_;
    LineNode* currentNode_ = nullptr;
    std::string key_;
};

// Pairs the finished document with its line tree (pointers are stable only now).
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

std::unique_ptr<JsonSource> ParseJsonSource(std::string_view text, std::string file, std::string& error) {
    const char* farthest = text.data();
    LineSax sax(text, &farthest);
    TrackingIterator first{text.data(), &farthest};
    TrackingIterator last{text.data() + text.size(), &farthest};
    const bool ok = Json::sax_parse(first, last, &sax, Json::input_format_t::json, true, true);
    if (!ok) {
        error = file + ":" + std::to_string(std::max(1, sax.errorLine)) + ": " +
                (sax.error.empty() ? std::string("not valid JSON") : sax.error);
        return nullptr;
    }
    auto source = std::make_unique<JsonSource>();
    source->file = std::move(file);
    source->root = std::move(sax.root);
    CollectLines(source->root, sax.rootLines, source->lines);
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
    return ParseJsonSource(text.str(), std::move(file), error);
}

}  // namespace spn
