/*
 * Converts JSON into the basic field types and rejects what doesn't fit with a LoadError that
 * points at the offending value. Integers and floats pass through shared range checks, vectors are
 * read number by number, and rotations are stored as Euler degrees.
 */
#include "engine/reflect/FieldCodec.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "engine/math/Rotations.hpp"

namespace spn {

// Never returns, so callers can go on as if the check had passed.
void ThrowExpected(const Json& j, std::string_view what) {
    throw LoadError("expects " + std::string(what) + ", got " + DescribeJson(j), &j);
}

void FieldCodec<bool>::Read(const Json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) ThrowExpected(j, "true or false");
    out = j.get<bool>();
}

long long ReadWholeNumber(const Json& j, long long lo, long long hi) {
    const auto range = [&] { return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi); };
    if (j.is_number_unsigned()) {
        const auto value = j.get<unsigned long long>();
        // A negative hi has to be tested first: cast to unsigned, -1 would become the largest
        // value and let everything through.
        if (hi < 0 || value > static_cast<unsigned long long>(hi)) ThrowExpected(j, range());
        return static_cast<long long>(value);
    }
    long long value = 0;
    if (j.is_number_integer()) {
        value = j.get<long long>();
    } else if (j.is_number_float()) {
        // 3.0 is a whole number too; 3.5 is not. Compared as doubles before any cast.
        const double d = j.get<double>();
        constexpr double kTwoTo63 = 9223372036854775808.0;
        // NaN fails the floor comparison and infinity fails the limits. The upper test includes
        // 2^63 itself, as long long ends one below it.
        if (!(std::floor(d) == d) || d < -kTwoTo63 || d >= kTwoTo63) ThrowExpected(j, range());
        value = static_cast<long long>(d);
    } else {
        ThrowExpected(j, "a whole number");
    }
    if (value < lo || value > hi) ThrowExpected(j, range());
    return value;
}

float ReadFloat(const Json& j, std::string_view what) {
    if (!j.is_number()) ThrowExpected(j, what);
    const double d = j.get<double>();
    // Compared as a double before narrowing, so 1e39 is reported instead of turning into infinity.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw LoadError("expects " + std::string(what) + " that fits a float (up to 3.4e38), got " + DescribeJson(j), &j);
    }
    return static_cast<float>(d);
}

void FieldCodec<int>::Read(const Json& j, int& out, LoadContext&) {
    out = static_cast<int>(ReadWholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void FieldCodec<float>::Read(const Json& j, float& out, LoadContext&) { out = ReadFloat(j, "a number"); }

void FieldCodec<std::string>::Read(const Json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) ThrowExpected(j, "a string");
    out = j.get<std::string>();
}

namespace {

// Writes through a pointer to the first component, so the target's components must lie next to
// each other. If a later number is out of range, the earlier ones have already been written.
template <int N>
void ReadNumbers(const Json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) ThrowExpected(j, what);
    for (const Json& item : j) {
        if (!item.is_number()) ThrowExpected(j, what);
        *out++ = ReadFloat(item, "a number");
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FieldCodec<glm::vec2>::Read(const Json& j, glm::vec2& out, LoadContext&) {
    ReadNumbers<2>(j, &out.x, "an array of 2 numbers");
}

void FieldCodec<glm::vec3>::Read(const Json& j, glm::vec3& out, LoadContext&) {
    ReadNumbers<3>(j, &out.x, "an array of 3 numbers");
}

void FieldCodec<glm::vec4>::Read(const Json& j, glm::vec4& out, LoadContext&) {
    constexpr const char* what = "an array of 4 numbers or a colour \"#RRGGBB[AA]\"";
    if (!j.is_string()) {
        ReadNumbers<4>(j, &out.x, what);
        return;
    }
    const std::string_view text = j.str();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') ThrowExpected(j, what);
    // Alpha starts at 1, so "#FF8000" is opaque. Its 7 characters give three rounds: FF is 255 /
    // 255 = 1, 80 is 128 / 255, about 0.502, and 00 is 0.
    float channels[4] = {0, 0, 0, 1};
    for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        const int hi = HexDigit(text[1 + c * 2]), lo = HexDigit(text[2 + c * 2]);
        if (hi < 0 || lo < 0) ThrowExpected(j, what);
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Assigned only once all digits have passed, so a bad colour leaves the field unchanged.
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

void FieldCodec<glm::quat>::Read(const Json& j, glm::quat& out, LoadContext&) {
    glm::vec3 degrees;
    ReadNumbers<3>(j, &degrees.x, "Euler degrees [x, y, z]");
    out = math::Euler(degrees);
}

// Several angle triples describe the same rotation, so the degrees written may differ from those
// once read.
JsonValue FieldCodec<glm::quat>::Write(const glm::quat& q) {
    const glm::vec3 e = math::EulerAngles(q);
    return JsonValue::array({e.x, e.y, e.z});
}

}  // namespace spn
