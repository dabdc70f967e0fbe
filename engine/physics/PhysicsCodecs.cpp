// How scene files spell layer masks and body constraints.
#include <string>

#include "engine/physics/LayerMask.hpp"
#include "engine/physics/RigidbodyConstraints.hpp"
#include "engine/reflect/FieldCodec.hpp"

namespace spn {

namespace {

// The range is checked before the shift because shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined. Layer 8 gives 1u << 8, which is 256.
uint32_t ReadLayer(const Json& j) {
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 31)
        throw LoadError("expects a layer number from 0 to 31, got " + (j.is_number() ? j.dump() : DescribeJson(j)), &j);
    return 1u << j.get<int>();
}

RigidbodyConstraints ReadConstraintName(const Json& j) {
    if (!j.is_string()) ThrowExpected(j, "a constraint name");
    const auto& text = j.str();
    for (const auto& n : EnumNames(RigidbodyConstraints{}))
        if (n.name == text) return n.value;
    // Nothing matched, so the accepted names are gathered from the same table and the error can
    // list them.
    std::string known;
    for (const auto& n : EnumNames(RigidbodyConstraints{})) known += (known.empty() ? "" : ", ") + std::string(n.name);
    throw LoadError("unknown constraint \"" + std::string(text) + "\" (one of: " + known + ")", &j);
}

}  // namespace

void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, LoadContext&) {
    if (j.is_number_integer()) {
        // Read as 64 bits by hand, 18446744073709551615 would wrap to -1: every layer.
        out = LayerMask(static_cast<uint32_t>(ReadWholeNumber(j, -2147483648LL, 0xFFFFFFFFLL)));
        return;
    }
    if (!j.is_array()) ThrowExpected(j, "a layer mask (a number or a list of layer numbers)");
    // The bits are gathered apart from `out`, so a bad entry throws before the field is touched.
    // [0, 8, 9] gives 1 + 256 + 512 = 769, and an empty list gives a mask of no layers.
    uint32_t bits = 0;
    for (const Json& layer : j) bits |= ReadLayer(layer);
    out = LayerMask(bits);
}

// A mask read from a list is written back as a number; both spellings load to the same bits.
JsonValue FieldCodec<LayerMask>::Write(const LayerMask& value) { return value.bits; }

void FieldCodec<RigidbodyConstraints>::Read(const Json& j, RigidbodyConstraints& out, LoadContext&) {
    if (j.is_string()) {
        out = ReadConstraintName(j);
        return;
    }
    if (j.is_array()) {
        RigidbodyConstraints all = RigidbodyConstraints::None;
        for (const Json& name : j) all |= ReadConstraintName(name);
        out = all;
        return;
    }
    if (j.is_number_integer()) {
        const long long value = j.get<long long>();
        // An unsigned number too large for a signed 64-bit value turns negative in the conversion,
        // so the sign test refuses it as well.
        if (value < 0 || (value & ~static_cast<long long>(RigidbodyConstraints::FreezeAll)) != 0)
            throw LoadError("constraint bits " + j.dump() + " are not all known (the known ones make " +
                                std::to_string(static_cast<uint32_t>(RigidbodyConstraints::FreezeAll)) + ")",
                            &j);
        out = static_cast<RigidbodyConstraints>(value);
        return;
    }
    ThrowExpected(j, "a constraint name, a list of names or a number");
}

JsonValue FieldCodec<RigidbodyConstraints>::Write(const RigidbodyConstraints& value) {
    // An exact match goes first, so a combination that has a name of its own is written as that
    // one name and not as a list.
    for (const auto& n : EnumNames(RigidbodyConstraints{}))
        if (n.value == value) return std::string(n.name);
    JsonValue names = JsonValue::array();
    for (const auto& n : EnumNames(RigidbodyConstraints{})) {
        const auto bits = static_cast<uint32_t>(n.value);
        // bits & (bits - 1) is zero for a single bit (4 & 3 is 0, but 6 & 5 is 4), so combined
        // names stay out of the list. Reading the list back ORs the same bits together.
        if (bits != 0 && (bits & (bits - 1)) == 0 && HasAll(value, n.value)) names.push_back(std::string(n.name));
    }
    return names;
}

}  // namespace spn
