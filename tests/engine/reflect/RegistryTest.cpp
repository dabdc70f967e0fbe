/*
 * Exercises the reflection registry from both ends: component types are registered with named
 * fields and operations, then set from JSON, written back and called through their TypeInfo
 * instead of through C++ members. Probe and its relatives supply the fields and methods, and their
 * operations append a trace to one string, calls, which the tests compare. The fixture looks up
 * Probe's TypeInfo, makes a live Probe in a World and resolves references through TestContext, so
 * an id has to be in ctx.objects before a value naming it is read. A refused value shows up as the
 * text of a LoadError, a refused call as false with the trace unchanged.
 */
#include "engine/reflect/Registry.hpp"
#include "support/JsonOf.hpp"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"

namespace spn::reflect_test {

// The jump from 1 to 5 matters: it leaves 3 as a number with no value behind it, which the refusal
// test needs, and makes Fast's number differ from its position.
enum class Mode { Off, Slow, Fast = 5 };
// The order of this list is the order in which the refusal message names the choices: "one of:
// Off, Slow, Fast".
constexpr auto EnumNames(Mode) {
    return std::to_array<EnumName<Mode>>({{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
}
// Has no EnumNames, so the tests give it by number: 2 reads as C.
enum class Plain { A, B, C };

// A plain record nested in Probe, alone and in a vector. Keep text as the first member: the tests
// write Line{"hi"}, and aggregate initialisation fills members in order.
struct Line {
    std::string text;
    float delay = 0.0f;
    std::vector<int> marks;
    // The strings are the JSON keys. A key not listed here, such as "txt", is refused as an
    // unknown field instead of being skipped.
    static void Describe(RecordBuilder<Line>& r) {
        r.Field("text", &Line::text);
        r.Field("delay", &Line::delay);
        r.Field("marks", &Line::marks);
    }
};

class ProbeBase : public Component {
public:
    int baseValue = 0;
    // Lives in the base so that Ping and the operations of Probe write to the same trace. Entries
    // end in ";" and are appended, so the string also shows the order of the calls.
    std::string calls;
    void Ping() { calls += "Ping;"; }
};

class Probe : public ProbeBase {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 colour{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    Mode mode = Mode::Off;
    Plain plain = Plain::A;
    std::vector<std::string> tags;
    // std::vector<bool> packs its elements and hands out proxies, not bool&, so it cannot be
    // filled through element references like the other vectors.
    std::vector<bool> switches;
    Line line;
    std::vector<Line> lines;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Probe> other;

    float Volume() const { return volume_; }
    // Doubles the value so that a test can tell the setter ran: reading 3 into "volume" must give
    // 6, where a direct write to the member would give 3.
    void SetVolume(float v) { volume_ = v * 2.0f; }

    void Reset() { calls += "Reset;"; }
    void SetFlag(bool v) { calls += "SetFlag(" + std::string(v ? "true" : "false") + ");"; }
    void Add(int v) { calls += "Add(" + std::to_string(v) + ");"; }
    // std::to_string prints a float with six decimals, which is why the expected traces read
    // "Scale(2.000000);".
    void Scale(float v) { calls += "Scale(" + std::to_string(v) + ");"; }
    void Say(const std::string& s) { calls += "Say(" + s + ");"; }
    // Takes a raw pointer where Link takes a Ref, so both ways of declaring a reference parameter
    // are covered. Null is a valid argument for either and is traced as "null".
    void Follow(Transform* t) { calls += "Follow(" + (t ? t->gameObject().name : std::string("null")) + ");"; }
    void Link(Ref<Probe> p) { calls += "Link(" + (p ? p->gameObject().name : std::string("null")) + ");"; }
    void Pick(Mode m) { calls += "Pick(" + std::to_string(static_cast<int>(m)) + ");"; }
    // Shares its name with the float version further down but traces as SetInt, so the trace shows
    // which overload was picked.
    void Set(int v) { calls += "SetInt(" + std::to_string(v) + ");"; }
    void Move(float amount, float duration) {
        calls += "Move(" + std::to_string(amount) + ", " + std::to_string(duration) + ");";
    }
    // Mixes a reference, a vector, an enum and a record in one call. Only z of the offset and the
    // text of the record are traced: (0, 0, 4) and Line{"hi"} give "4.000000" and "hi".
    void Aim(Transform* at, const glm::vec3& offset, Mode m, const Line& l) {
        calls += "Aim(" + (at ? at->gameObject().name : std::string("null")) + ", " + std::to_string(offset.z) + ", " +
                 std::to_string(static_cast<int>(m)) + ", " + l.text + ");";
    }
    void Set(float v) { calls += "SetFloat(" + std::to_string(v) + ");"; }

private:
    float volume_ = 0.0f;
};

// A component registered before its base in this file: bases are looked up when asked.
class LateDerived : public Probe {};

}  // namespace spn::reflect_test

using namespace spn;
using namespace spn::reflect_test;

// Keep this above the registration of Probe. Moved below it, the inheritance test would still pass
// but would no longer prove that the order does not matter.
SPN_REGISTER_COMPONENT(LateDerived, [](TypeBuilder<LateDerived>& t) { t.Inherit<Probe>(); });

SPN_REGISTER_COMPONENT(Probe, [](TypeBuilder<Probe>& t) {
    t.Inherit<ProbeBase>();
    t.Field("flag", &Probe::flag);
    t.Field("count", &Probe::count);
    t.Field("speed", &Probe::speed);
    t.Field("label", &Probe::label);
    t.Field("v2", &Probe::v2);
    t.Field("v3", &Probe::v3);
    t.Field("colour", &Probe::colour);
    t.Field("turn", &Probe::turn);
    t.Field("mode", &Probe::mode);
    t.Field("plain", &Probe::plain);
    t.Field("tags", &Probe::tags);
    t.Field("switches", &Probe::switches);
    t.Field("line", &Probe::line);
    t.Field("lines", &Probe::lines);
    t.Field("target", &Probe::target);
    t.Field("anchor", &Probe::anchor);
    t.Field("other", &Probe::other);
    // Registered as a getter and setter pair because volume_ is private; reading the field goes
    // through SetVolume and its doubling.
    t.Field("volume", &Probe::Volume, &Probe::SetVolume);
    t.Operation("Reset", &Probe::Reset);
    t.Operation("SetFlag", &Probe::SetFlag);
    t.Operation("Add", &Probe::Add);
    t.Operation("Scale", &Probe::Scale);
    t.Operation("Say", &Probe::Say);
    t.Operation("Follow", &Probe::Follow);
    t.Operation("Link", &Probe::Link);
    t.Operation("Pick", &Probe::Pick);
    // &Probe::Set alone is ambiguous, so the cast names the overload. Both go in under the one
    // name "Set" and are told apart by the kinds of their arguments.
    t.Operation("Set", static_cast<void (Probe::*)(int)>(&Probe::Set));
    t.Operation("Set", static_cast<void (Probe::*)(float)>(&Probe::Set));
    // A lambda can stand in for a method: its first parameter receives the component, and just the
    // ones after it count as arguments. Calling it with 4 traces "Twice(8);".
    t.Operation("Twice", [](Probe& p, int v) { p.calls += "Twice(" + std::to_string(v * 2) + ");"; });
    t.Operation("Move", &Probe::Move);
    t.Operation("Aim", &Probe::Aim);
    t.Operation("Sum", [](Probe& p, int a, int b, int c) { p.calls += "Sum(" + std::to_string(a + b + c) + ");"; });
});

// Comes after both types that inherit from it, directly or through Probe.
SPN_REGISTER_COMPONENT(ProbeBase, [](TypeBuilder<ProbeBase>& t) {
    t.Field("baseValue", &ProbeBase::baseValue);
    t.Operation("Ping", &ProbeBase::Ping);
});

namespace {

// Resolves {"ref": id} against objects named in the test.
class TestContext : public LoadContext {
public:
    // Maps the id used in JSON to an object, and need not match the object's name: one test stores
    // the object "other" under "o". The pointers do not own; the objects belong to the World.
    std::map<std::string, GameObject*> objects;

    // An unknown id throws instead of giving null, and passes on the JSON value at fault along
    // with the message.
    GameObject* ResolveObject(const Json& ref) override {
        auto it = objects.find(ref["ref"].get<std::string>());
        if (it == objects.end()) throw LoadError("no object \"" + ref["ref"].get<std::string>() + "\"", &ref);
        return it->second;
    }
    // Walks the object's components and returns the first that accepts() takes; the type index is
    // ignored and the wanted name goes into the message alone. An object "bare" without a Probe
    // gives: no Probe on "bare".
    Component* ResolveComponent(const Json& ref, std::type_index, std::string_view wanted,
                                bool (*accepts)(const Component&)) override {
        GameObject* go = ResolveObject(ref);
        for (auto& c : go->Components())
            if (accepts(*c)) return c.get();
        throw LoadError("no " + std::string(wanted) + " on \"" + go->name + "\"", &ref);
    }
    std::shared_ptr<Asset> LoadAsset(std::type_index, std::string_view) override { return nullptr; }
};

class RegistryTest : public ::testing::Test {
protected:
    // Has to be declared before probe: members are initialised in order of declaration, and the
    // initialiser of probe creates its object in this world.
    World world;
    TestContext ctx;
    const TypeInfo* type = Registry::Get().Find("Probe");
    Probe& probe = world.CreateObject("probe").AddComponent<Probe>();

    // Returns void because ASSERT_NE needs it. A failed assertion leaves just this helper, so the
    // calling test carries on and the field name in the message tells which read failed.
    void Read(const char* field, const JsonValue& value) {
        const FieldInfo* f = type->FindField(field);
        ASSERT_NE(f, nullptr) << field;
        f->read(static_cast<Object*>(&probe), test::JsonOf(value), ctx);
    }
    // The message of the LoadError reading value into field throws ("" when it does not).
    std::string Refusal(const char* field, const JsonValue& value) {
        const FieldInfo* f = type->FindField(field);
        // A distinct text, so a misspelt field name fails the comparison with the expected message
        // instead of crashing the test.
        if (!f) return "no field";
        try {
            // Uses check, which is not handed the probe, so trying a bad value leaves the probe as
            // it was.
            f->check(test::JsonOf(value), ctx);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(RegistryTest, FindsTypesByExactNameAndLiveComponentsByClass) {
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, "Probe");
    // Lookup is case-sensitive.
    EXPECT_EQ(Registry::Get().Find("probe"), nullptr);
    // Compares pointers, not names: a live component and a lookup by name must lead to the same
    // TypeInfo.
    EXPECT_EQ(probe.Type(), type);
    EXPECT_EQ(world.CreateObject("x").transform().Type(), Registry::Get().Find("Transform"));
    auto made = type->create();
    EXPECT_NE(dynamic_cast<Probe*>(made.get()), nullptr);
    // An object comes with its transform, as the lookup on "x" above shows, and the type has no
    // create function to make one alone.
    EXPECT_EQ(Registry::Get().Find("Transform")->create, nullptr);
}

TEST_F(RegistryTest, ReadsEveryKindOfValue) {
    GameObject& other = world.CreateObject("other");
    Probe& otherProbe = other.AddComponent<Probe>();
    ctx.objects["o"] = &other;

    Read("flag", true);
    Read("count", 7);
    Read("speed", 2.5);
    Read("label", "hello");
    Read("v2", JsonValue::array({1, 2}));
    Read("v3", JsonValue::array({1, 2, 3}));
    // Six digits leave alpha at 1. Green is hex 80, that is 128, so 128 / 255 or about 0.502 is
    // expected.
    Read("colour", "#FF8000");
    Read("turn", JsonValue::array({0, 90, 0}));
    Read("tags", JsonValue::array({"a", "b"}));
    Read("switches", JsonValue::array({true, false, true}));
    Read("target", JsonValue{{"ref", "o"}});
    Read("anchor", JsonValue{{"ref", "o"}});
    // The same id fills three fields of different types: the field's own type decides whether the
    // object, its Transform or its Probe is stored.
    Read("other", JsonValue{{"ref", "o"}, {"component", "Probe"}});
    Read("volume", 3);
    Read("baseValue", 4);

    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.count, 7);
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    EXPECT_EQ(probe.label, "hello");
    EXPECT_EQ(probe.v2, glm::vec2(1, 2));
    EXPECT_EQ(probe.v3, glm::vec3(1, 2, 3));
    EXPECT_NEAR(probe.colour.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(probe.colour.a, 1.0f);
    // The dot product of two unit quaternions is 1 when they are equal. It would be -1 for the
    // same rotation with all signs flipped, so the sign is checked too.
    EXPECT_NEAR(glm::dot(probe.turn, math::Euler({0, 90, 0})), 1.0f, 1e-5f);
    EXPECT_EQ(probe.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(probe.switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(probe.target.Get(), &other);
    EXPECT_EQ(probe.anchor.Get(), &other.transform());
    EXPECT_EQ(probe.other.Get(), &otherProbe);
    EXPECT_FLOAT_EQ(probe.Volume(), 6.0f);
    EXPECT_EQ(probe.baseValue, 4);

    // With eight digits the last pair is alpha: hex 80 is 128, so 128 / 255.
    Read("colour", "#00000080");
    EXPECT_NEAR(probe.colour.a, 128.0f / 255.0f, 1e-6f);
    Read("colour", JsonValue::array({0.1, 0.2, 0.3, 0.4}));
    EXPECT_FLOAT_EQ(probe.colour.w, 0.4f);
    // The target was set further up, so this shows that null clears a reference instead of leaving
    // it alone.
    Read("target", nullptr);
    EXPECT_FALSE(probe.target);
}

TEST_F(RegistryTest, EnumsByNameOrNumber) {
    Read("mode", "Fast");
    EXPECT_EQ(probe.mode, Mode::Fast);
    Read("mode", 1);
    EXPECT_EQ(probe.mode, Mode::Slow);
    Read("plain", 2);
    EXPECT_EQ(probe.plain, Plain::C);
    // The value was read as the number 1 but is written as its name, since Mode has a name list.
    EXPECT_EQ(type->FindField("mode")->write(static_cast<Object*>(&probe)), "Slow");
}

TEST_F(RegistryTest, RecordsKeepWhatTheFileLeavesOutAndArraysReplace) {
    // Set beforehand to a value that is not the default: the JSON below leaves delay out, and 9
    // surviving shows that the record is not reset first.
    probe.line.delay = 9.0f;
    Read("line", JsonValue{{"text", "hi"}, {"marks", {1, 2}}});
    EXPECT_EQ(probe.line.text, "hi");
    EXPECT_FLOAT_EQ(probe.line.delay, 9.0f);
    EXPECT_EQ(probe.line.marks, (std::vector<int>{1, 2}));

    Read("lines", JsonValue::array({JsonValue{{"text", "a"}}, JsonValue{{"text", "b"}, {"delay", 1}}}));
    // The first read left two entries. Reading one more must leave size 1 with "c", so the array
    // is neither appended to nor merged by index.
    Read("lines", JsonValue::array({JsonValue{{"text", "c"}}}));
    ASSERT_EQ(probe.lines.size(), 1u);
    EXPECT_EQ(probe.lines[0].text, "c");
}

TEST_F(RegistryTest, RefusesValuesOfTheWrongKind) {
    GameObject& bare = world.CreateObject("bare");
    ctx.objects["bare"] = &bare;
    // Each message is a fragment to be found in the full text. Errors inside containers carry
    // their path: a bad second tag starts with "[1]:", and a bad delay in the first line with
    // "[0]: delay:".
    const struct {
        const char* field;
        JsonValue value;
        const char* message;
    } cases[] = {
        {"flag", 1, "expects true or false, got the number 1"},
        {"count", 1.5, "expects a whole number"},
        {"speed", "fast", "expects a number, got the string \"fast\""},
        {"label", 3, "expects a string"},
        {"v3", JsonValue::array({1, 2}), "expects an array of 3 numbers"},
        {"colour", "#12345", "colour"},
        {"turn", "north", "Euler degrees"},
        {"mode", "Quick", "unknown name \"Quick\" (one of: Off, Slow, Fast)"},
        {"mode", 3, "no value numbered 3"},
        {"tags", JsonValue::array({"a", 2}), "[1]: expects a string"},
        {"line", JsonValue{{"txt", "x"}}, "unknown field \"txt\""},
        {"lines", JsonValue::array({JsonValue{{"delay", "soon"}}}), "[0]: delay: expects a number"},
        {"target", "o", "expects a reference"},
        {"target", JsonValue{{"ref", "missing"}}, "no object \"missing\""},
        {"other", JsonValue{{"ref", "bare"}}, "no Probe on \"bare\""},
    };
    // A value that is accepted gives "", which contains none of the fragments, so the case fails.
    for (const auto& c : cases)
        EXPECT_NE(Refusal(c.field, c.value).find(c.message), std::string::npos)
            << c.field << " " << c.value.dump() << " -> " << Refusal(c.field, c.value);
}

TEST_F(RegistryTest, CallsOperationsWithEachKindOfArgument) {
    GameObject& other = world.CreateObject("other");
    other.AddComponent<Probe>();
    // Arguments convert where the kinds allow it: 3.9f is cut to 3 for an int, 2 becomes 2.000000
    // for a float, 5 becomes Mode::Fast, and a GameObject stands in for its Transform or its
    // Probe.
    const struct {
        const char* operation;
        Argument argument;
        const char* call;
    } cases[] = {
        {"Reset", {}, "Reset;"},
        {"SetFlag", true, "SetFlag(true);"},
        {"Add", 3, "Add(3);"},
        {"Add", 3.9f, "Add(3);"},
        {"Scale", 2, "Scale(2.000000);"},
        {"Say", std::string("hi"), "Say(hi);"},
        {"Follow", Ref<Object>(&other), "Follow(other);"},
        {"Follow", Ref<Object>(&other.transform()), "Follow(other);"},
        {"Link", Ref<Object>(&other), "Link(other);"},
        {"Link", Ref<Object>(), "Link(null);"},
        {"Pick", 5, "Pick(5);"},
        {"Twice", 4, "Twice(8);"},
        {"Ping", {}, "Ping;"},
    };
    for (const auto& c : cases) {
        // The trace grows with each call, so it is emptied to compare one case at a time.
        probe.calls.clear();
        const OperationInfo* op = type->FindOperation(c.operation);
        ASSERT_NE(op, nullptr) << c.operation;
        EXPECT_TRUE(op->Call(probe, c.argument)) << c.operation;
        EXPECT_EQ(probe.calls, c.call);
    }
    probe.calls.clear();
    // Nothing is cleared between the three refused calls, so the one check for an empty trace at
    // the end covers them all.
    EXPECT_FALSE(type->FindOperation("SetFlag")->Call(probe, std::string("yes")));
    // Differs from the null reference accepted above: this one points to an object, but the object
    // has no Probe.
    EXPECT_FALSE(type->FindOperation("Link")->Call(probe, Ref<Object>(&world.CreateObject("none"))));
    EXPECT_FALSE(type->FindOperation("Reset")->Call(other));  // not a Probe
    EXPECT_EQ(probe.calls, "");
}

TEST_F(RegistryTest, OperationsTakeAnyNumberOfArguments) {
    GameObject& other = world.CreateObject("other");
    // Numbers convert one by one, so {1, 2.0f, 3} sums to 6. Boxed values do not: a vec2 where Aim
    // takes a vec3 refuses the whole call.
    const struct {
        const char* operation;
        Arguments arguments;
        const char* call;  // "" when the call is refused
    } cases[] = {
        {"Move", {0.5f, 2}, "Move(0.500000, 2.000000);"},
        {"Sum", {1, 2.0f, 3}, "Sum(6);"},
        {"Aim",
         {Ref<Object>(&other), BoxedValue::Of(glm::vec3(0, 0, 4)), 5, BoxedValue::Of(Line{"hi"})},
         "Aim(other, 4.000000, 5, hi);"},
        {"Move", {0.5f}, ""},                       // too few
        {"Move", {0.5f, 1.0f, 2.0f}, ""},           // too many
        {"Move", {0.5f, std::string("long")}, ""},  // of the wrong kind
        {"Aim", {Ref<Object>(&other), BoxedValue::Of(glm::vec2(0)), 5, BoxedValue::Of(Line{})}, ""},  // another type
    };
    for (const auto& c : cases) {
        probe.calls.clear();
        const OperationInfo* op = type->FindOperation(c.operation);
        ASSERT_NE(op, nullptr) << c.operation;
        // An empty expected trace doubles as the mark of a refused call, so the first character
        // tells whether Call should return true.
        EXPECT_EQ(op->Call(probe, c.arguments), *c.call != '\0') << c.operation << " with " << c.arguments.size();
        EXPECT_EQ(probe.calls, c.call);
    }
    const OperationInfo* aim = type->FindOperation("Aim");
    // The raw Transform* parameter is listed as a Ref, and in the kinds below the enum counts as
    // an Int while the vector and the record are both plain Values.
    EXPECT_EQ(aim->Signature(), "(Ref<Transform>, vec3, Mode, Line)");
    EXPECT_EQ(aim->Kinds(), (std::vector<ArgumentKind>{ArgumentKind::Reference, ArgumentKind::Value, ArgumentKind::Int,
                                                       ArgumentKind::Value}));
    const std::vector<ArgumentKind> twoInts{ArgumentKind::Int, ArgumentKind::Int};
    EXPECT_EQ(type->FindOperation("Move", twoInts), type->FindOperation("Move"));  // numbers convert
}

TEST_F(RegistryTest, ConstantsAreReadAsFieldsOfTheParametersType) {
    ctx.objects["o"] = &world.CreateObject("o");
    const OperationInfo* aim = type->FindOperation("Aim");
    const test::JsonOf parsed(R"([{"ref": "o"}, [0, 0, 4], "Fast", {"text": "hi"}])");
    // Refers into parsed, which therefore has to outlive it.
    const Json& constants = parsed;
    Arguments arguments;
    // The parameter at the same position does the reading, so "Fast" becomes a Mode and appears in
    // the trace as 5.
    for (size_t i = 0; i < constants.size(); ++i) arguments.push_back(aim->parameters[i].read(constants[i], ctx));
    ASSERT_TRUE(aim->Call(probe, arguments));
    EXPECT_EQ(probe.calls, "Aim(o, 4.000000, 5, hi);");
    // Written back for the inspector: what the values are now, as a file would give them.
    EXPECT_EQ(aim->parameters[0].write(arguments[0])["ref"], "o");
    // Dumped and parsed again to compare like with like: the constants are Json, while write gives
    // a JsonValue.
    EXPECT_EQ(aim->parameters[1].write(arguments[1]), JsonValue::parse(constants[1].dump()));
    EXPECT_EQ(aim->parameters[2].write(arguments[2]), "Fast");
    EXPECT_EQ(aim->parameters[3].write(arguments[3])["text"], "hi");

    // The number is the position in Aim's parameter list: reference, vector, enum, record. The
    // messages are the same ones that fields of those types give.
    const struct {
        size_t parameter;
        JsonValue value;
        const char* message;
    } refusals[] = {
        {0, JsonValue{{"ref", "missing"}}, "no object \"missing\""},
        {1, JsonValue::array({0, 0}), "expects an array of 3 numbers"},
        {2, "Quick", "unknown name \"Quick\""},
        {3, JsonValue{{"txt", "x"}}, "unknown field \"txt\""},
    };
    for (const auto& r : refusals) {
        // Stays empty if the value is accepted, and the search for the fragment then fails.
        std::string message;
        try {
            aim->parameters[r.parameter].read(test::JsonOf(r.value), ctx);
        } catch (const LoadError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(r.message), std::string::npos) << r.value.dump() << " -> " << message;
    }
}

TEST_F(RegistryTest, OverloadsAreChosenByArgumentKind) {
    type->FindOperation("Set", ArgumentKind::Int)->Call(probe, 2);
    type->FindOperation("Set", ArgumentKind::Float)->Call(probe, 0.5f);
    EXPECT_EQ(probe.calls, "SetInt(2);SetFloat(0.500000);");
    // An exact kind is not required: an Int finds Scale, which takes a float, but a String finds
    // nothing and gives null.
    EXPECT_EQ(type->FindOperation("Scale", ArgumentKind::Int)->name, "Scale");
    EXPECT_EQ(type->FindOperation("Scale", ArgumentKind::String), nullptr);
}

TEST_F(RegistryTest, InheritsFromBasesWhateverTheRegistrationOrder) {
    const TypeInfo* late = Registry::Get().Find("LateDerived");
    ASSERT_NE(late, nullptr);
    EXPECT_NE(late->FindField("speed"), nullptr);
    // Two levels up, from LateDerived through Probe to ProbeBase.
    EXPECT_NE(late->FindField("baseValue"), nullptr);
    EXPECT_NE(late->FindOperation("Ping"), nullptr);
    EXPECT_TRUE(late->IsA(*type));
    EXPECT_TRUE(late->IsA(*Registry::Get().Find("Component")));

    // Every component can be switched on and off; every object can be (de)activated.
    const OperationInfo* setEnabled = late->FindOperation("SetEnabled");
    ASSERT_NE(setEnabled, nullptr);
    // The probe is not a LateDerived. The call still applies, because the operation was inherited
    // from a base that both share.
    setEnabled->Call(probe, false);
    EXPECT_FALSE(probe.enabled());
    Registry::Get().Find("GameObject")->FindOperation("SetActive")->Call(probe.gameObject(), false);
    EXPECT_FALSE(probe.gameObject().activeSelf());

    // Fields of the base come first, then the type's own.
    auto fields = late->AllFields();
    // Stops the test before front(), which is undefined on an empty vector.
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front()->name, "baseValue");
}

// Registered while the test runs, and removed after it.
class Twice : public Component {
public:
    // Two members, so that the test can see which one the field "a" really writes to.
    int a = 0, b = 0;
    std::string calls;
    // Each method leaves a different trace, which shows whether the first or the second
    // registration of "Go" was kept.
    void Go(int) { calls += "Go(int);"; }
    void GoToo(int) { calls += "GoToo(int);"; }
    void Go() { calls += "Go();"; }
};

TEST(RegistryRefusalTest, AFieldOrAnOperationRegisteredTwiceIsRefusedAndTheFirstStays) {
    // Built before the type is registered, so that the messages logged during registration are
    // caught.
    LogCapture log;
    RegisterType<Twice>("Twice", [](TypeBuilder<Twice>& t) {
        t.Field("a", &Twice::a);
        t.Field("a", &Twice::b);
        t.Operation("Go", static_cast<void (Twice::*)(int)>(&Twice::Go));
        t.Operation("Go", &Twice::GoToo);                               // the same kinds: a scene could not choose
        t.Operation("Go", static_cast<void (Twice::*)()>(&Twice::Go));  // another overload: kept
    });
    const TypeInfo* twice = Registry::Get().Find("Twice");
    ASSERT_NE(twice, nullptr);
    // Two fields were offered and one is kept; of three operations two are kept, as Go(int) and
    // Go() differ in their arguments.
    EXPECT_EQ(twice->fields.size(), 1u);
    EXPECT_EQ(twice->operations.size(), 2u);
    EXPECT_TRUE(log.Contains("Twice: field \"a\" is registered twice; the first stays"));
    EXPECT_TRUE(log.Contains("Twice: operation \"Go(int)\" is registered twice"));

    World world;
    TestContext ctx;
    auto& made = world.CreateObject("twice").AddComponent<Twice>();
    // Reading 4 must land in a and leave b at 0, which proves that the second registration did not
    // replace the first.
    twice->FindField("a")->read(static_cast<Object*>(&made), test::JsonOf(JsonValue(4)), ctx);
    EXPECT_EQ(made.a, 4);
    EXPECT_EQ(made.b, 0);
    twice->FindOperation("Go", ArgumentKind::Int)->Call(made, 1);
    // The kind None picks the overload without parameters.
    twice->FindOperation("Go", ArgumentKind::None)->Call(made);
    EXPECT_EQ(made.calls, "Go(int);Go();");
    // The registry is shared by the whole test program, so the type is taken out again. This comes
    // last because the lookups above go through its TypeInfo.
    Registry::Get().Remove("Twice");
}

}  // namespace
