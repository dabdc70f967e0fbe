/*
 * Parses JSON text, comments allowed, into a flat run of Json values that share one memory block
 * with the text, and prints values back as JSON. JsonDocument::Prepare allocates the block and
 * returns the room for the text; once the caller has filled it, ParseJson runs JsonParser over it,
 * which decodes strings in place and lays down each value as it is met, a container ahead of its
 * items. A value finds its text through distances back from its own address, so it has meaning
 * only at its place in the block. Text offsets become line numbers after correction for line
 * breaks that decoding added.
 */
#include "engine/reflect/Json.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace spn {

namespace {

// Distances inside a document are 32 bits: the text and its values together stay below 4 GiB.
constexpr size_t kMaxText = (size_t{1} << 28) - 1;
// Blocks from this size on are mapped rather than taken from the heap.
constexpr size_t kMapAtLeast = size_t{1} << 20;

std::string FormatDouble(double d) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    // The "n" in the search set catches "nan" and "inf", which must not gain a ".0"; "1e+300" is
    // left alone because of its "e".
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // A float reads back as one: 4.0 rather than 4.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

void DumpString(std::string_view s, std::string& out) {
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void Dump(const Json& j, std::string& out) {
    switch (j.kind()) {
        case Json::Kind::Null: out += "null"; break;
        case Json::Kind::False: out += "false"; break;
        case Json::Kind::True: out += "true"; break;
        case Json::Kind::Integer: out += std::to_string(j.get<long long>()); break;
        case Json::Kind::Unsigned: out += std::to_string(j.get<unsigned long long>()); break;
        case Json::Kind::Float: out += FormatDouble(j.get<double>()); break;
        case Json::Kind::String: DumpString(j.str(), out); break;
        case Json::Kind::Array:
        case Json::Kind::Object: {
            const bool object = j.is_object();
            out += object ? '{' : '[';
            bool first = true;
            for (const Json& item : j) {
                if (!first) out += ',';
                first = false;
                if (object) {
                    DumpString(item.key(), out);
                    out += ':';
                }
                // Recurses once per nesting level, so the depth limit given to the parser also
                // bounds the stack used here.
                Dump(item, out);
            }
            out += object ? '}' : ']';
            break;
        }
    }
}

// The line (from 1) of the byte after `before` (a parsed text from its start), given the
// offsets where decoding wrote line breaks the file did not have.
int LineAtOffset(std::string_view before, const std::vector<uint32_t>& decodedBreaks) {
    const auto decoded = std::lower_bound(decodedBreaks.begin(), decodedBreaks.end(), before.size());
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n') - (decoded - decodedBreaks.begin()));
}

}  // namespace

size_t Json::size() const {
    // For a container the low half of the payload is its number of direct items, as
    // JsonParser::Close stored it. Null counts as empty and any other scalar as one.
    if (IsContainer()) return lo();
    return is_null() ? 0 : 1;
}

Json::const_iterator Json::find(std::string_view key) const {
    if (!is_object()) return end();
    // A linear walk over the members, so the cost of a lookup grows with the size of the object.
    for (auto it = begin(), last = end(); it != last; ++it)
        if (SameKey(it.key(), key)) return it;
    return end();
}

const Json& Json::operator[](std::string_view key) const {
    const Json* member = Member(key);
    // A missing key yields the shared null value rather than an error, so a caller cannot tell it
    // from a member written as null; find() can.
    return member ? *member : Null();
}

const Json& Json::Item(size_t i) const {
    if (!is_array() || i >= lo()) return Null();
    // The high half is the span: the container itself plus everything nested in it. [1,2,3] has
    // count 3 and span 4, so item i sits at 1 + i; [1,[2],3] has span 5 and must be walked from
    // the first item, at a cost that grows with i. Empty containers also take one value, so they
    // keep the quick path.
    if (hi() == lo() + 1) return this[1 + i];  // scalars only: one value each
    auto it = begin();
    while (i-- > 0) ++it;
    return *it;
}

std::string Json::dump() const {
    std::string out;
    Dump(*this, out);
    return out;
}

const Json& Json::Null() {
    // One object for the whole program, outside every document's block: JsonDocument::Holds is
    // false for it, and it has no line in any file.
    static const Json null;
    return null;
}

std::string DescribeJson(const Json& j) {
    switch (j.kind()) {
        case Json::Kind::Null:
            return "null";
        case Json::Kind::False:
            return "false";
        case Json::Kind::True:
            return "true";
        case Json::Kind::Integer:
        case Json::Kind::Unsigned:
        case Json::Kind::Float:
            return "the number " + j.dump();
        case Json::Kind::String:
            return "the string " + j.dump();
        case Json::Kind::Array:
            return "an array of " + std::to_string(j.size());
        case Json::Kind::Object:
            return "an object";
    }
    return "a value";
}

// Move assignment calls Release first, so block_ and mapped_ must already be null and zero here
// through their own initializers; otherwise an undefined pointer would be freed.
JsonDocument::JsonDocument(JsonDocument&& other) noexcept { *this = std::move(other); }

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept {
    if (this != &other) {
        Release();
        // Only ownership of the block changes hands. The values stay at the same addresses, so
        // references into the other document remain valid and now live as long as this one.
        block_ = std::exchange(other.block_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        text_ = std::exchange(other.text_, 0);
        valuesAt_ = std::exchange(other.valuesAt_, 0);
        values_ = std::exchange(other.values_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        decodedBreaks_ = std::move(other.decodedBreaks_);
    }
    return *this;
}

JsonDocument::~JsonDocument() { Release(); }

void JsonDocument::Release() {
    // mapped_ holds the length of the mapping and is zero for a heap block, so it also selects how
    // to free. With no block at all, free(nullptr) does nothing.
    if (mapped_)
        munmap(block_, mapped_);
    else
        std::free(block_);
    block_ = nullptr;
    mapped_ = 0;
}

char* JsonDocument::Prepare(size_t size, std::string& error) {
    // Drops the previous text and values, so references into them end here. The caller must write
    // exactly `size` bytes at the returned address before ParseJson; on null, `error` is set and
    // the document is empty.
    Release();
    text_ = valuesAt_ = values_ = capacity_ = 0;
    if (size > kMaxText) {
        error = "larger than " + std::to_string((kMaxText + 1) >> 20) + " MiB, the most a JSON file may be";
        return nullptr;
    }
    // Every value but a lone scalar takes two characters at least (its own and a comma or a
    // closing bracket), which bounds the values.
    // A NUL after the text ends every scan of it without a bounds check of its own.
    const size_t valuesAt = (size + 1 + alignof(Json) - 1) / alignof(Json) * alignof(Json);
    // [1,2,3] is 7 characters and 4 values, with room for 7 / 2 + 2 = 5. The added 2 covers a lone
    // scalar, and also keeps room past the NUL for the parser's eight-byte reads, which may start
    // at the NUL itself.
    const size_t capacity = size / 2 + 2;
    const size_t bytes = valuesAt + capacity * sizeof(Json);
    // A failed mapping is not retried on the heap: block_ stays null and the error below is
    // reported.
    if (bytes >= kMapAtLeast) {
        void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at != MAP_FAILED) {
            block_ = static_cast<char*>(at);
            mapped_ = bytes;
#ifdef MADV_HUGEPAGE
            madvise(at, bytes, MADV_HUGEPAGE);  // far fewer page faults as the block fills
#endif
        }
    } else {
        block_ = static_cast<char*>(std::malloc(bytes));
    }
    if (!block_) {
        error = "too large to hold in memory";
        return nullptr;
    }
    block_[size] = '\0';
    text_ = size;
    valuesAt_ = valuesAt;
    capacity_ = capacity;
    return block_;
}

bool JsonDocument::Holds(const Json* v) const {
    // Release leaves the offsets and counts as they were, so block_ has to be tested before they
    // are used.
    if (!block_) return false;
    const auto* first = reinterpret_cast<const Json*>(block_ + valuesAt_);
    return v >= first && v < first + values_;
}

size_t JsonDocument::OffsetOf(const Json* v) const {
    // Subtracting where_ from the value's own address gives its place in the text: the first
    // character of its key for an object member, otherwise the first character of the value. Valid
    // only for values this document holds.
    return static_cast<size_t>(reinterpret_cast<const char*>(v) - v->where_ - block_);
}

// One pass over the text: every value is placed as it is read, a container's count and span
// filled in when it closes.
class JsonParser {
public:
    // The text is modified during the parse and must be followed by a NUL and by more memory of
    // the same block, because the scans read eight bytes at a time. Nothing is owned here: the
    // block and decodedBreaks must outlive the parser.
    JsonParser(char* text, size_t size, Json* values, size_t capacity, size_t maxDepth,
               std::vector<uint32_t>& decodedBreaks)
        : text_(text), at_(text), end_(text + size), values_(values), capacity_(capacity), maxDepth_(maxDepth),
          decodedBreaks_(decodedBreaks) {}

    bool Run() {
        if (end_ - at_ >= 3 && std::string_view(at_, 3) == "\xEF\xBB\xBF") at_ += 3;  // a byte-order mark
        // Starting at depth 0 means maxDepth counts open containers: with a limit of 1, [1] is
        // accepted and [[1]] refused.
        if (!Value(0, nullptr, 0)) return false;
        SkipSpace();
        if (!failed_ && at_ != end_) Fail("syntax error: more after the value");
        // Values beyond the capacity all went to one scratch slot, so even a parse that reached
        // the end cannot be used then.
        if (!failed_ && placed_ > capacity_) Fail("syntax error: more values than the text can hold");
        return !failed_;
    }

    size_t placed() const { return placed_; }
    std::string error;
    size_t errorOffset = 0;

private:
    bool Fail(std::string reason) { return Fail(std::move(reason), at_); }
    bool Fail(std::string reason, const char* where) {
        // The first failure wins; those reported while the calls unwind do not replace it.
        // Returning false lets callers write `return Fail(...)`.
        if (!failed_) {
            failed_ = true;
            error = std::move(reason);
            errorOffset = static_cast<size_t>(where - text_);
        }
        return false;
    }

    // Whitespace and comments. The text ends in a NUL, which stops it.
    void SkipSpace() {
        // The NUL is not plain and takes the slow path, which returns at once. The cast makes
        // bytes past ASCII plain, so they reach the parser as unexpected characters instead of
        // being skipped.
        const auto plain = [](char c) { return static_cast<unsigned char>(c) > ' ' && c != '/'; };
        if (plain(*at_)) return;             // most often: nothing to skip
        if (*at_ == ' ' && plain(at_[1])) {  // or one space, after a colon or a comma
            ++at_;
            return;
        }
        SkipSpaceAndComments();
    }
    // Kept out of line so that the two quick tests in SkipSpace stay small where they are inlined.
    // It can fail, on an unclosed comment, and has no result to say so: callers must look at
    // failed_ before going on.
    [[gnu::noinline]] void SkipSpaceAndComments() {
        constexpr uint64_t kEightSpaces = 0x2020202020202020;
        for (;;) {
            const char c = *at_;
            if (c == ' ') {
                // A run of spaces, eight at a time up to the first other byte: the block goes
                // on past the text's NUL, so reading eight bytes never leaves it.
                for (uint64_t eight;; at_ += 8) {
                    std::memcpy(&eight, at_, sizeof eight);
                    if (const uint64_t other = eight ^ kEightSpaces) {
                        // XOR leaves zero bytes where there were spaces. For three spaces and a
                        // '{', the lowest set bit is bit 24, and 24 / 8 moves at_ by 3. This
                        // counts on little-endian order, where the lowest byte is the first in the
                        // text.
                        at_ += std::countr_zero(other) / 8;
                        break;
                    }
                }
            } else if (c == '\t' || c == '\r' || c == '\n') {
                ++at_;
            } else if (c == '/' && at_[1] == '/') {
                at_ += 2;
                while (*at_ != '\n' && at_ < end_) ++at_;
            } else if (c == '/' && at_[1] == '*') {
                const char* start = at_;
                at_ += 2;
                for (;;) {
                    if (at_ + 1 >= end_) {
                        // Moving to the end keeps callers that test for a closing bracket before
                        // failed_ from matching anything.
                        at_ = end_;
                        Fail("syntax error: a comment that never ends", start);
                        return;
                    }
                    if (*at_ == '*' && at_[1] == '/') break;
                    ++at_;
                }
                at_ += 2;
            } else {
                return;
            }
        }
    }

    Json& Place(Json::Kind kind, const char* key, uint32_t keyLength) {
        Json& v = *new (&Slot(placed_++)) Json();
        // The kind takes the low 4 bits and the key length the other 28, which is enough because a
        // text is at most 2^28 - 1 bytes. A 5-character key adds 5 << 4 = 80.
        v.head_ = static_cast<uint32_t>(kind) | keyLength << 4;
        // Without a key the distance is taken from at_, so Place must run before at_ moves past
        // the value's first character. The scratch value lies outside the block, where such a
        // distance means nothing.
        if (&v != &scratch_) v.where_ = static_cast<uint32_t>(reinterpret_cast<const char*>(&v) - (key ? key : at_));
        return v;
    }
    void SetString(Json& v, const char* chars, size_t length) {
        if (&v == &scratch_) return;
        // Low half: distance back from the value to its first character; high half: length in
        // bytes. The length marks the end, so a string may contain a NUL byte.
        v.payload_ = static_cast<uint64_t>(reinterpret_cast<const char*>(&v) - chars) |
                     static_cast<uint64_t>(length) << 32;
    }

    bool Value(size_t depth, const char* key, uint32_t keyLength) {
        SkipSpace();
        if (failed_) return false;
        if (at_ == end_) return Fail("syntax error: the text ends where a value should be");
        switch (*at_) {
            case '{':
            case '[':
                // Value, Array and Object call each other once per level, so this test is also
                // what bounds the parser's use of the stack.
                if (depth >= maxDepth_)
                    return Fail("nested deeper than " + std::to_string(maxDepth_) + " levels of arrays and objects");
                return *at_ == '{' ? Object(depth, key, keyLength) : Array(depth, key, keyLength);
            case '"': {
                Json& v = Place(Json::Kind::String, key, keyLength);
                const char* chars;
                size_t length;
                if (!String(chars, length)) return false;
                SetString(v, chars, length);
                return true;
            }
            case 't': return Literal("true", Json::Kind::True, key, keyLength);
            case 'f': return Literal("false", Json::Kind::False, key, keyLength);
            case 'n': return Literal("null", Json::Kind::Null, key, keyLength);
            default:
                if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')) return Number(key, keyLength);
                // A NUL inside the text ends up here as "byte 0x00"; only at_ == end_ counts as
                // the end of the text.
                return Fail(Unexpected("a value"));
        }
    }

    std::string Unexpected(std::string_view wanted) const {
        const auto c = static_cast<unsigned char>(*at_);
        std::string seen;
        if (c >= 0x20 && c < 0x7F) {
            seen = std::string("'") + static_cast<char>(c) + "'";
        } else {
            static const char hex[] = "0123456789ABCDEF";
            seen = std::string("byte 0x") + hex[c >> 4] + hex[c & 0xF];
        }
        return "syntax error: expected " + std::string(wanted) + ", found " + seen;
    }

    bool Literal(std::string_view word, Json::Kind kind, const char* key, uint32_t keyLength) {
        // Only the prefix is compared. For "trueish" the literal is accepted, and the leftover
        // "ish" is refused by whoever looks for a comma, a bracket or the end of the text.
        if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return Fail("syntax error: not a value (true, false and null are the only words)");
        Place(kind, key, keyLength);
        at_ += word.size();
        return true;
    }

    bool Number(const char* key, uint32_t keyLength) {
        // Placed as Integer while at_ is still on the first character; the kind is corrected
        // below. Integer remains for negative whole numbers, while other whole numbers that fit
        // become Unsigned.
        Json& v = Place(Json::Kind::Integer, key, keyLength);
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        // The digits before the exponent, as one whole number while it fits in 19 of them.
        uint64_t mantissa = 0;
        int counted = 0;
        const auto digits = [&] {
            const char* from = at_;
            for (; at_ < end_ && *at_ >= '0' && *at_ <= '9'; ++at_)
                if (++counted <= 19) mantissa = mantissa * 10 + static_cast<uint64_t>(*at_ - '0');
            return at_ > from;
        };
        // A leading zero stands alone: in "012" the number ends after the 0, and the 1 is then
        // refused as something unexpected after a value.
        if (at_ < end_ && *at_ == '0') {
            ++at_;
            ++counted;
        } else if (!digits()) {
            return Fail("syntax error: a number needs a digit after its sign", start);
        }
        const int wholeDigits = counted;
        bool whole = true;
        if (at_ < end_ && *at_ == '.') {
            ++at_;
            whole = false;
            if (!digits()) return Fail("syntax error: a number needs a digit after its point", start);
        }
        // For "12.75" counted is 4, of which 2 are whole digits, leaving 2; the mantissa is 1275
        // and the value 1275 / 100.
        const int fractionDigits = counted - wholeDigits;
        bool exponent = false;
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            whole = false;
            exponent = true;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            const char* from = at_;
            while (at_ < end_ && *at_ >= '0' && *at_ <= '9') ++at_;
            if (at_ == from) return Fail("syntax error: a number needs a digit in its exponent", start);
        }
        if (whole) {
            // Up to 18 digits are exact in any 64-bit integer.
            if (counted <= 18) {
                if (negative) {
                    v.payload_ = static_cast<uint64_t>(-static_cast<int64_t>(mantissa));
                } else {
                    v.head_ = (v.head_ & ~0xFu) | static_cast<uint32_t>(Json::Kind::Unsigned);
                    v.payload_ = mantissa;
                }
                return true;
            }
            if (negative) {
                int64_t n;
                // With 19 digits or more, from_chars decides whether the number fits:
                // -9223372036854775808 does and stays an integer, one less does not and falls
                // through to the float path.
                if (std::from_chars(start, at_, n).ec == std::errc()) {
                    v.payload_ = static_cast<uint64_t>(n);
                    return true;
                }
            } else {
                uint64_t n;
                // 18446744073709551615 is the largest that stays whole.
                if (std::from_chars(start, at_, n).ec == std::errc()) {
                    v.head_ = (v.head_ & ~0xFu) | static_cast<uint32_t>(Json::Kind::Unsigned);
                    v.payload_ = n;
                    return true;
                }
            }
            // Too large for 64 bits: kept as a float, as a whole number past the range.
        }
        double d = 0.0;
        // A fraction of few digits is one exact whole number divided by an exact power of ten,
        // which a double division rounds correctly; anything else is left to from_chars.
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        // 15 digits stay below 2^53, so the mantissa converts to double exactly, and powers of ten
        // up to 1e22 are exact too. The count includes a leading zero: "0.1" is 2 digits and
        // becomes 1 / 10.
        if (!exponent && counted <= 15 && fractionDigits <= 22) {
            d = static_cast<double>(mantissa) / kTens[fractionDigits];
            if (negative) d = -d;
        } else {
            const auto [end, ec] = std::from_chars(start, at_, d);
            // from_chars gives the same error for too large and too small. strtod tells them
            // apart, and needs a copy that ends in a NUL: 1e400 becomes infinity and is refused,
            // 1e-400 loads as 0.
            if (ec == std::errc::result_out_of_range) {
                // Tiny ones round to 0.
                d = std::strtod(std::string(start, static_cast<size_t>(at_ - start)).c_str(), nullptr);
                if (std::isinf(d)) return Fail("the number is too large for a double", start);
            } else if (ec != std::errc() || end != at_) {
                return Fail("syntax error: not a number", start);
            }
        }
        // Only the four kind bits are replaced; the key length above them must survive.
        v.head_ = (v.head_ & ~0xFu) | static_cast<uint32_t>(Json::Kind::Float);
        std::memcpy(&v.payload_, &d, sizeof d);
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Four hex digits after "\u", or -1.
    long Escape4(const char* p) const {
        if (end_ - p < 4) return -1;
        long code = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p[i]);
            if (h < 0) return -1;
            code = code << 4 | h;
        }
        return code;
    }

    // The length of the UTF-8 sequence at p, or 0 when it is not one (overlong forms,
    // surrogates and code points past U+10FFFF included).
    size_t Utf8Length(const char* p) const {
        const auto b = [&](size_t i) { return static_cast<unsigned char>(p[i]); };
        const size_t left = static_cast<size_t>(end_ - p);
        // The bound is tested before the byte is read, so a sequence cut off by the end of the
        // text counts as invalid.
        const auto tail = [&](size_t i) { return i < left && (b(i) & 0xC0) == 0x80; };
        const unsigned char lead = b(0);
        // C0 and C1 are left out because they could only encode characters below 0x80, which have
        // a one-byte form. C3 A9 gives 2, C0 80 gives 0.
        if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            if (!tail(1) || !tail(2)) return 0;
            if (lead == 0xE0 && b(1) < 0xA0) return 0;
            if (lead == 0xED && b(1) > 0x9F) return 0;
            return 3;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            if (!tail(1) || !tail(2) || !tail(3)) return 0;
            if (lead == 0xF0 && b(1) < 0x90) return 0;
            if (lead == 0xF4 && b(1) > 0x8F) return 0;
            return 4;
        }
        return 0;
    }

    // Of eight bytes, those that are a quote, a backslash, a control character or past ASCII:
    // the lowest flag (the first such byte in the text) is exact; flags above it may not be.
    static uint64_t Specials(uint64_t eight) {
        constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
        // A zero byte turns into 0xFF when 1 is taken from it, which sets its high bit. The borrow
        // this causes runs only into higher bytes, hence the doubt about flags above the lowest.
        // XOR with a repeated character makes the bytes equal to it zero.
        const auto anyZero = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
        return (eight & kHighs) | anyZero(eight ^ (kOnes * '"')) | anyZero(eight ^ (kOnes * '\\')) |
               ((eight - kOnes * 0x20) & ~eight & kHighs);
    }

    // A string at at_ ('"'): its characters, escapes decoded over the text itself (a decoded
    // string is never longer than its source).
    bool String(const char*& chars, size_t& length) {
        const char* open = at_++;
        // Plain characters need no copy until the first escape: eight at a time up to the
        // first byte that is not plain. The NUL after the text stops this, and the block goes
        // on past it.
        for (uint64_t eight;; at_ += 8) {
            std::memcpy(&eight, at_, sizeof eight);
            if (const uint64_t special = Specials(eight)) {
                // For the bytes ab" the quote is byte 2 and its flag is bit 23; 23 / 8 = 2 moves
                // at_ onto it. Like the run of spaces, this needs little-endian order.
                at_ += std::countr_zero(special) / 8;
                break;
            }
        }
        // From here `out` is where the next decoded byte goes and at_ where the next source byte
        // is read. They are equal until the first escape; afterwards `out` trails, so unread text
        // is never overwritten.
        char* out = at_;
        chars = open + 1;
        for (;;) {
            // Must come before the control-character test, which would otherwise blame the NUL
            // after the text.
            if (at_ == end_) return Fail("syntax error: a string that never ends", open);
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') break;
            if (c < 0x20) return Fail("syntax error: a control character in a string (write it as an escape)");
            if (c == '\\') {
                if (!Unescape(out)) return false;
                continue;
            }
            size_t n = 1;
            if (c >= 0x80 && (n = Utf8Length(at_)) == 0) return Fail("a string that is not valid UTF-8");
            // The ranges can overlap once `out` trails by less than the length of the sequence,
            // hence memmove.
            if (out != at_) std::memmove(out, at_, n);
            out += n;
            at_ += n;
        }
        length = static_cast<size_t>(out - chars);
        ++at_;
        return true;
    }

    // A decoded line break is one the text did not have: noted, so that counting the text's
    // breaks still gives the lines of the file.
    bool LineBreak(char*& out) {
        // The offset is where the break lands, not where its escape stood. `out` only moves
        // forward, which keeps the list sorted for LineAtOffset.
        decodedBreaks_.push_back(static_cast<uint32_t>(out - text_));
        *out++ = '\n';
        return true;
    }

    bool Unescape(char*& out) {
        const char* escape = at_;
        if (end_ - at_ < 2) return Fail("syntax error: a string that never ends");
        const char e = at_[1];
        at_ += 2;
        switch (e) {
            case '"': *out++ = '"'; return true;
            case '\\': *out++ = '\\'; return true;
            case '/': *out++ = '/'; return true;
            case 'b': *out++ = '\b'; return true;
            case 'f': *out++ = '\f'; return true;
            case 'n': return LineBreak(out);
            case 'r': *out++ = '\r'; return true;
            case 't': *out++ = '\t'; return true;
            case 'u': break;
            default: return Fail("syntax error: an unknown escape in a string", escape);
        }
        long code = Escape4(at_);
        if (code < 0) return Fail("syntax error: \\u needs four hex digits", escape);
        at_ += 4;
        if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a \\u escape of a lone low surrogate", escape);
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A missing second escape gives -1, which fails the range test below just like a wrong
            // one.
            const long low = end_ - at_ >= 6 && at_[0] == '\\' && at_[1] == 'u' ? Escape4(at_ + 2) : -1;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a \\u escape of a high surrogate without its low half", escape);
            at_ += 6;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code == '\n') {
            return LineBreak(out);
        } else if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | code >> 6);
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | code >> 12);
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | code >> 18);
            *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    enum class Next { More, Closed, Failed };
    // Past an item of a container: a comma for more, or its closing bracket.
    Next AfterItem(char close, std::string_view container, std::string_view expected) {
        SkipSpace();
        if (failed_) return Next::Failed;
        if (at_ == end_) {
            Fail("syntax error: " + std::string(container) + " that never ends");
            return Next::Failed;
        }
        if (*at_ == close) {
            ++at_;
            return Next::Closed;
        }
        if (*at_ != ',') {
            Fail(Unexpected(expected));
            return Next::Failed;
        }
        // What follows the comma is left to the caller, which expects another item or key. A
        // trailing comma, as in [1,], is therefore an error.
        ++at_;
        return Next::More;
    }

    static void Close(Json& container, size_t count, size_t span) {
        // In [1,[2,3]] the inner array gets count 2 and span 3, the outer one count 2 and span 5.
        // Adding a value's span to its address gives whatever follows it, skipping all it
        // contains.
        container.payload_ = static_cast<uint64_t>(count) | static_cast<uint64_t>(span) << 32;
    }

    bool Array(size_t depth, const char* key, uint32_t keyLength) {
        // The container takes its slot before its items so that they follow it directly. It is
        // found again by index at the end, because its count and span are known only then.
        const size_t index = placed_;
        Place(Json::Kind::Array, key, keyLength);
        ++at_;
        size_t count = 0;
        // A failure here needs no test of its own: at_ is then at the end, so the bracket cannot
        // match, and Value returns false on failed_.
        SkipSpace();
        if (at_ < end_ && *at_ == ']') {
            ++at_;
        } else {
            for (;;) {
                if (!Value(depth + 1, nullptr, 0)) return false;
                ++count;
                const Next next = AfterItem(']', "an array", "',' or ']' after an array item");
                if (next == Next::Failed) return false;
                if (next == Next::Closed) break;
            }
        }
        Close(Slot(index), count, placed_ - index);
        return true;
    }

    bool Object(size_t depth, const char* key, uint32_t keyLength) {
        const size_t index = placed_;
        Place(Json::Kind::Object, key, keyLength);
        ++at_;
        size_t count = 0;
        // keys_ is one stack for all open objects, and this object's keys start here. A nested
        // object pushes its own above them and cuts the stack back when it closes.
        const size_t keysFrom = keys_.size();
        // Small objects compare keys one by one; a large one is indexed.
        std::unordered_map<std::string_view, const char*> indexed;
        SkipSpace();
        if (at_ < end_ && *at_ == '}') {
            ++at_;
        } else {
            for (;;) {
                SkipSpace();
                if (failed_) return false;
                if (at_ == end_) return Fail("syntax error: an object that never ends");
                if (*at_ != '"') return Fail(Unexpected("a key (a string in double quotes)"));
                const char* keyAt = at_;
                const char* chars;
                size_t length;
                if (!String(chars, length)) return false;
                const std::string_view name(chars, length);
                const char* first = nullptr;
                if (count < kLinearKeys) {
                    for (size_t k = keysFrom; k < keys_.size(); ++k)
                        if (SameKey(keys_[k].name, name)) first = keys_[k].at;
                    keys_.push_back({name, keyAt});
                    // On the 16th key all keys so far enter the index; from the 17th on only the
                    // index is searched and extended, and keys_ no longer grows for this object.
                    if (count + 1 == kLinearKeys)
                        for (size_t k = keysFrom; k < keys_.size(); ++k) indexed.emplace(keys_[k].name, keys_[k].at);
                } else if (auto [it, fresh] = indexed.emplace(name, keyAt); !fresh) {
                    first = it->second;
                }
                if (first)
                    return Fail("the key \"" + std::string(name) + "\" is given twice (first at line " +
                                    std::to_string(LineOf(first)) + ")",
                                keyAt);
                SkipSpace();
                if (failed_) return false;
                if (at_ == end_ || *at_ != ':')
                    return Fail(at_ == end_ ? "syntax error: an object that never ends" : Unexpected("':' after a key"));
                ++at_;
                // Passing the key's characters makes where_ point at the key, so errors about a
                // member name the line its key is on.
                if (!Value(depth + 1, chars, static_cast<uint32_t>(length))) return false;
                ++count;
                const Next next = AfterItem('}', "an object", "',' or '}' after a member");
                if (next == Next::Failed) return false;
                if (next == Next::Closed) break;
            }
        }
        keys_.resize(keysFrom);
        Close(Slot(index), count, placed_ - index);
        return true;
    }

    int LineOf(const char* at) const {
        return LineAtOffset(std::string_view(text_, static_cast<size_t>(at - text_)), decodedBreaks_);
    }

    static constexpr size_t kLinearKeys = 16;
    struct Key {
        std::string_view name;
        const char* at;
    };

    char* text_;
    char* at_;
    char* end_;
    // The room holds every value of a well-formed text; broken text can outrun it (an array
    // opened and never closed is a value a character), and is read on into a scratch value
    // until the parse finds its fault.
    Json& Slot(size_t i) { return i < capacity_ ? values_[i] : scratch_; }
    Json* values_;
    size_t capacity_;
    Json scratch_;
    // Also counts values that went to scratch_, so it can exceed capacity_; Run tests for that.
    size_t placed_ = 0;
    size_t maxDepth_;
    std::vector<uint32_t>& decodedBreaks_;
    std::vector<Key> keys_;  // of the objects open, for duplicates
    bool failed_ = false;
};

int JsonDocument::LineOf(const Json* v) const {
    // Works on the decoded text, which is why the document keeps decodedBreaks_ after the parse.
    // The value must be one this document holds.
    return LineAtOffset(std::string_view(block_, OffsetOf(v)), decodedBreaks_);
}

bool ParseJson(JsonDocument& document, size_t maxDepth, std::string& error, int& errorLine) {
    document.decodedBreaks_.clear();
    // Needs a successful Prepare and the text written into its block. Decoding changes that text,
    // so parsing it again calls for a new Prepare and a fresh copy.
    char* block = document.block_;
    auto* values = reinterpret_cast<Json*>(block + document.valuesAt_);
    JsonParser parser(block, document.text_, values, document.capacity_, maxDepth, document.decodedBreaks_);
    if (!parser.Run()) {
        error = std::move(parser.error);
        // Counts line breaks in the block, so it has to come before Release.
        errorLine = LineAtOffset(std::string_view(block, parser.errorOffset), document.decodedBreaks_);
        document.Release();
        return false;
    }
    document.values_ = parser.placed();
    // Give back what the values did not use. Distances are relative, so a heap block may move.
    const size_t used = document.valuesAt_ + parser.placed() * sizeof(Json);
    if (document.mapped_) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Only whole pages can be unmapped: with 4096-byte pages and 10000 bytes used, 12288 are
        // kept. mapped_ changes only if munmap succeeds, so Release later unmaps the length that
        // is really there.
        const size_t keep = (used + page - 1) / page * page;
        if (keep < document.mapped_ && munmap(block + keep, document.mapped_ - keep) == 0) document.mapped_ = keep;
    } else if (char* shrunk = static_cast<char*>(std::realloc(block, used))) {
        // If realloc returns null the old block is still valid and block_ goes on pointing to it,
        // so a failed shrink costs only memory.
        document.block_ = shrunk;
    }
    return true;
}

}  // namespace spn
