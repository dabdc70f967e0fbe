/*
 * Checks how layer masks and rigidbody constraints are read from JSON and how constraints are
 * written back. Both tests run a table of JSON texts through Read, which turns a refusal into its
 * message, so accepted and refused inputs share one loop. An empty refusal means the text must be
 * accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/LayerMask.hpp"
#include "engine/physics/RigidbodyConstraints.hpp"
#include "engine/reflect/FieldCodec.hpp"
#include "support/JsonOf.hpp"

namespace spn {
namespace {

// What reading `text` gives, or the refusal.
template <class T>
std::string Read(const char* text, T& out) {
    PlainValueContext ctx;  // masks and constraints refer to nothing in the scene
    const test::JsonOf j(text);
    try {
        FieldCodec<T>::Read(j, out, ctx);
    } catch (const LoadError& e) {
        // Only LoadError becomes text; another exception type would escape and fail the test.
        return e.what();
    }
    return "";
}

TEST(PhysicsCodecs, LayerMasksAreBitsOrListsOfLayers) {
    struct Case {
        const char* json;
        uint32_t bits;
        const char* refusal;
    };
    // A list sets one bit per layer: [0, 9] gives 1 + 512 = 0x201. A bare number is taken as the
    // bits themselves.
    const Case cases[] = {
        {"-1", kAllLayers, ""},
        {"256", 256u, ""},
        {"[0, 9]", 0x201u, ""},
        {"[]", 0u, ""},
        {"[32]", 0u, "expects a layer number from 0 to 31, got 32"},
        // Not -1 wrapped round: that would be every layer.
        {"18446744073709551615", 0u, "expects a whole number from -2147483648 to 4294967295, got the number 18446744073709551615"},
        {"\"Ground\"", 0u, "expects a layer mask (a number or a list of layer numbers), got the string \"Ground\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LayerMask mask;
        EXPECT_EQ(Read(c.json, mask), c.refusal);
        // The value is compared only after a successful read; what a refused read leaves in the
        // mask is not checked.
        if (c.refusal[0] == '\0') {
            EXPECT_EQ(mask.bits, c.bits);
        }
    }
}

TEST(PhysicsCodecs, ConstraintsAreNamesListsOrKnownBits) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* json;
        C value;
        const char* refusal;
    };
    // The known bits are 2, 4, 8, 16, 32 and 64, which add up to 126. Bit 1 is outside them and is
    // refused, while 4 alone is FreezePositionY.
    const Case cases[] = {
        {"\"FreezeRotation\"", C::FreezeRotation, ""},
        {"[\"FreezePositionY\", \"FreezeRotation\"]", C::FreezePositionY | C::FreezeRotation, ""},
        {"4", C::FreezePositionY, ""},
        {"1", C::None, "constraint bits 1 are not all known (the known ones make 126)"},
        {"\"FreezeUp\"", C::None, "unknown constraint \"FreezeUp\" (one of: None, FreezePositionX, FreezePositionY, "
                                  "FreezePositionZ, FreezeRotationX, FreezeRotationY, FreezeRotationZ, "
                                  "FreezePosition, FreezeRotation, FreezeAll)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        C value = C::None;
        EXPECT_EQ(Read(c.json, value), c.refusal);
        if (c.refusal[0] == '\0') {
            EXPECT_EQ(value, c.value);
        }
    }
    // A combination with a name of its own is written as that one name, others as a list of names.
    EXPECT_EQ(FieldCodec<C>::Write(C::FreezeAll), JsonValue("FreezeAll"));
    EXPECT_EQ(FieldCodec<C>::Write(C::FreezePositionY | C::FreezeRotationX),
              JsonValue::parse("[\"FreezePositionY\", \"FreezeRotationX\"]"));
}

}  // namespace
}  // namespace spn
