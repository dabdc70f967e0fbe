#pragma once
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace spn {

// Whether two keys (or a key and a field name) are the same. The keys of one object mostly
// differ in length or first letter, so those are compared before the characters.
inline bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

// One value of a parsed JSON file, read only. A file's values sit in one block after its text,
// in file order, each container followed by what it holds, so a document costs 16 bytes a
// value and is freed at once; strings and keys are the file's own characters (escapes decoded
// in place). A value is only ever seen by reference into its document, which must outlive it.
class Json {
public:
    enum class Kind : uint8_t { Null, False, True, Integer, Unsigned, Float, String, Array, Object };

    Json(const Json&) = delete;
    Json& operator=(const Json&) = delete;

    Kind kind() const { return static_cast<Kind>(head_ & 0xF); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::False || kind() == Kind::True; }
    // Integers, unsigned integers and floats.
    bool is_number() const { return kind() >= Kind::Integer && kind() <= Kind::Float; }
    // Written without a fraction or an exponent, and in 64 bits.
    bool is_number_integer() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
    bool is_number_unsigned() const { return kind() == Kind::Unsigned; }
    bool is_number_float() const { return kind() == Kind::Float; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    // Items of an array, members of an object; 0 for null, 1 for any other value.
    size_t size() const;
    bool empty() const { return size() == 0; }

    // The value as a T: bool, an arithmetic type (numbers convert as a cast would), std::string
    // or std::string_view. A value of another kind reads as false, 0 or "".
    template <class T>
    T get() const;
    std::string_view str() const { return is_string() ? std::string_view(Back(lo()), hi()) : std::string_view(); }

    // The key this value has in its object; "" for the root and array items.
    std::string_view key() const { return std::string_view(Back(where_), head_ >> 4); }

    // Walks the items of an array or the members of an object in file order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Json;
        using difference_type = std::ptrdiff_t;
        using pointer = const Json*;
        using reference = const Json&;
        const_iterator() = default;
        explicit const_iterator(const Json* at) : at_(at) {}
        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        const_iterator& operator++() {
            at_ += at_->Span();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        std::string_view key() const { return at_->key(); }
        const Json& value() const { return *at_; }
        bool operator==(const const_iterator&) const = default;

    private:
        const Json* at_ = nullptr;
    };
    const_iterator begin() const { return const_iterator(IsContainer() ? this + 1 : this + Span()); }
    const_iterator end() const { return const_iterator(this + Span()); }
    // Members as (key, value) pairs: for (const auto& [key, value] : j.items()).
    struct Member {
        std::string_view key;
        const Json& value;
    };
    class ItemIterator : public const_iterator {
    public:
        using const_iterator::const_iterator;
        explicit ItemIterator(const_iterator it) : const_iterator(it) {}
        Member operator*() const { return {key(), value()}; }
    };
    struct Items {
        const Json& of;
        ItemIterator begin() const { return ItemIterator(of.begin()); }
        ItemIterator end() const { return ItemIterator(of.end()); }
    };
    Items items() const { return {*this}; }

    // The member with this key, or end().
    const_iterator find(std::string_view key) const;
    // The member with this key, or null (also when this is no object).
    const Json* Member(std::string_view key) const {
        auto it = find(key);
        return it == end() ? nullptr : &*it;
    }
    bool contains(std::string_view key) const { return Member(key) != nullptr; }
    // The member with this key, or a null value when there is none (or this is no object).
    const Json& operator[](std::string_view key) const;
    // The item at index i (walks there unless the array holds no containers), or a null value.
    template <class I>
    requires std::is_integral_v<I>
    const Json& operator[](I i) const {
        if constexpr (std::is_signed_v<I>)
            if (i < 0) return Null();
        return Item(static_cast<size_t>(i));
    }

    // The value written back as compact JSON, members in file order: "[1,2.5,\"a\"]".
    std::string dump() const;

    // A null value outside any document, for lookups that find nothing.
    static const Json& Null();

private:
    friend class JsonParser;
    friend class JsonDocument;
    Json() = default;

    const Json& Item(size_t i) const;
    bool IsContainer() const { return kind() == Kind::Array || kind() == Kind::Object; }
    // Values in this one and what it holds.
    uint32_t Span() const { return IsContainer() ? hi() : 1u; }
    uint32_t lo() const { return static_cast<uint32_t>(payload_); }
    uint32_t hi() const { return static_cast<uint32_t>(payload_ >> 32); }
    const char* Back(uint32_t distance) const { return reinterpret_cast<const char*>(this) - distance; }
    template <class T>
    T Number() const;

    // Kind in the low four bits, the key's length above them.
    uint32_t head_ = 0;
    // Bytes back from this value to its key (a member) or its first character (anything else).
    uint32_t where_ = 0;
    // Integer, Unsigned, Float: the number's bits. String: bytes back to its characters (low
    // half) and their count. Array, Object: how many it holds (low) and its span in values.
    uint64_t payload_ = 0;
};
static_assert(sizeof(Json) == 16);

template <class T>
T Json::Number() const {
    switch (kind()) {
        case Kind::Integer:
            return static_cast<T>(static_cast<int64_t>(payload_));
        case Kind::Unsigned:
            return static_cast<T>(payload_);
        case Kind::Float: {
            double d;
            std::memcpy(&d, &payload_, sizeof d);
            return static_cast<T>(d);
        }
        default:
            return T{};
    }
}

template <class T>
T Json::get() const {
    if constexpr (std::is_same_v<T, bool>)
        return kind() == Kind::True;
    else if constexpr (std::is_arithmetic_v<T>)
        return Number<T>();
    else if constexpr (std::is_same_v<T, std::string_view>)
        return str();
    else if constexpr (std::is_same_v<T, std::string>)
        return std::string(str());
    else
        static_assert(sizeof(T) == 0, "Json::get reads bool, numbers and strings");
}

// The kind of a JSON value, for messages: "expects a number, got a string".
std::string DescribeJson(const Json& j);

// The values of a parsed text: the text (its strings decoded in place) and the values after it,
// in one block. Fill it with Prepare and ParseJson, or ParseJsonSource.
class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(JsonDocument&& other) noexcept;
    JsonDocument& operator=(JsonDocument&& other) noexcept;
    ~JsonDocument();

    // Makes room for a text of `size` bytes and its values, and returns where the text goes;
    // null (and why in `error`) when the text is too large.
    char* Prepare(size_t size, std::string& error);

    const Json& root() const { return *reinterpret_cast<const Json*>(block_ + valuesAt_); }
    // Whether v is one of this document's values.
    bool Holds(const Json* v) const;
    // Where in the text v (or the key it stands under) begins.
    size_t OffsetOf(const Json* v) const;
    // The line (from 1) of that place; v must be one of this document's values.
    int LineOf(const Json* v) const;

private:
    friend bool ParseJson(JsonDocument&, size_t, std::string&, int&);
    void Release();
    // Large blocks are mapped, so pages never written to cost nothing and the unused end goes
    // back at once; small ones come from the heap.
    char* block_ = nullptr;
    size_t mapped_ = 0;  // bytes mapped; 0 for a heap block
    size_t text_ = 0, valuesAt_ = 0, values_ = 0, capacity_ = 0;
    // Offsets where decoding an escape wrote a line break the text did not have; lines are
    // counted only when a message asks for one.
    std::vector<uint32_t> decodedBreaks_;
};

// Parses the text of a prepared document (JSON with // and /* */ comments). A key given twice
// in one object, or nesting past `maxDepth`, is a failure: then returns false, and `error` and
// `errorLine` say why and where.
bool ParseJson(JsonDocument& document, size_t maxDepth, std::string& error, int& errorLine);

}  // namespace spn
