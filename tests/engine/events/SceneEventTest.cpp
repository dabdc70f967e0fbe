/*
 * Tests how a SceneEvent stores and calls its two kinds of listeners: persistent ones, wired by
 * target and operation name with optional constants, and runtime ones, which are plain callables.
 * Receiver registers its methods as named operations and writes each call to the fixture's shared
 * journal, so a test wires an event, invokes it and compares the journal for order and arguments.
 * Wiring that does not fit an operation is expected to return false and log the reason.
 */
#include "engine/events/SceneEvent.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Material.hpp"

namespace spn::events_test {

// Records the calls scene events make on it.
class Receiver : public Component {
public:
    // Not owned, and Note dereferences it unchecked, so it must be set before any operation is
    // called; the fixture's Make does that.
    std::vector<std::string>* journal = nullptr;
    void Note(const std::string& s) { journal->push_back(gameObject().name + "." + s); }
    void Hit() { Note("Hit"); }
    void Count(int n) { Note("Count(" + std::to_string(n) + ")"); }
    // std::to_string prints a float with six decimals, which is why the expected entries read like
    // "Value(2.000000)".
    void Value(float v) { Note("Value(" + std::to_string(v) + ")"); }
    void Say(const std::string& s) { Note("Say(" + s + ")"); }
    void Pick(GameObject* go) { Note("Pick(" + (go ? go->name : std::string("null")) + ")"); }
    void Shake(float amount, float duration) {
        Note("Shake(" + std::to_string(amount) + ", " + std::to_string(duration) + ")");
    }
    void Paint(std::shared_ptr<Material> m, int slot) {
        Note("Paint(" + (m ? m->name : std::string("null")) + ", " + std::to_string(slot) + ")");
    }
};

}  // namespace spn::events_test

using namespace spn;
using namespace spn::events_test;

// The strings are the names AddPersistentListener looks up, so a method left out here could not be
// wired even though it exists.
SPN_REGISTER_COMPONENT(Receiver, [](TypeBuilder<Receiver>& t) {
    t.Operation("Hit", &Receiver::Hit);
    t.Operation("Count", &Receiver::Count);
    t.Operation("Value", &Receiver::Value);
    t.Operation("Say", &Receiver::Say);
    t.Operation("Pick", &Receiver::Pick);
    t.Operation("Shake", &Receiver::Shake);
    t.Operation("Paint", &Receiver::Paint);
});

namespace {

class SceneEventTest : public ::testing::Test {
protected:
    World world;
    // Destroyed before the world, being declared after it, so a Receiver must not write to it
    // while the world is torn down.
    std::vector<std::string> journal;

    Receiver& Make(const char* name) {
        auto& r = world.CreateObject(name).AddComponent<Receiver>();
        r.journal = &journal;
        return r;
    }
    // Copies the text into the callable, which an event may run long after this call's argument is
    // gone.
    std::function<void()> Note(std::string text) {
        return [this, text] { journal.push_back(text); };
    }
};

TEST_F(SceneEventTest, PersistentListenersRunFirstWithTheirConstants) {
    Receiver& a = Make("a");
    Receiver& b = Make("b");
    SceneEvent event;
    // Added before the persistent listeners, yet expected at the end of the journal: the kind of
    // listener decides the order here, not the time it was added.
    event.AddListener(Note("runtime"));
    EXPECT_TRUE(event.AddPersistentListener(&a, "Hit"));
    EXPECT_TRUE(event.AddPersistentListener(&b, "Count", 3));
    EXPECT_TRUE(event.AddPersistentListener(&a, "Value", 2));  // an int constant for a float operation
    EXPECT_TRUE(event.AddPersistentListener(&b, "Say", std::string("hi")));
    EXPECT_TRUE(event.AddPersistentListener(&a, "Pick", Ref<Object>(&b.gameObject())));
    // Targets the object itself, not a Receiver, so it leaves no journal entry and is checked
    // through activeSelf() instead.
    EXPECT_TRUE(event.AddPersistentListener(&b.gameObject(), "SetActive", false));
    event.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Hit", "b.Count(3)", "a.Value(2.000000)", "b.Say(hi)", "a.Pick(b)",
                                                 "runtime"}));
    EXPECT_FALSE(b.gameObject().activeSelf());
}

TEST_F(SceneEventTest, WiringAnOperationThatDoesNotExistIsRefused) {
    Receiver& a = Make("a");
    // Has to exist before the refused calls, so that it captures what they log.
    LogCapture log;
    SceneEvent event;
    EXPECT_FALSE(event.AddPersistentListener(&a, "Jump"));
    // Say exists but takes a string, and an int does not convert to one, unlike the int given to a
    // float operation above.
    EXPECT_FALSE(event.AddPersistentListener(&a, "Say", 3));
    EXPECT_TRUE(log.Contains("Receiver has no such operation"));
    EXPECT_EQ(event.persistent().Count(), 0);
}

TEST_F(SceneEventTest, ListenersCallOperationsWithSeveralConstantsAndAssets) {
    Receiver& a = Make("a");
    auto rust = Material::Create();
    rust->name = "rust";
    SceneEventOf<float> changed;
    // The constants are converted one by one: 0.5f fits as it is, while the int 2 becomes the
    // float duration 2.000000.
    EXPECT_TRUE(changed.AddPersistentListener(&a, "Shake", Arguments{0.5f, 2}));
    EXPECT_TRUE(changed.AddPersistentListener(&a, "Paint", Arguments{std::shared_ptr<Asset>(rust), 1}));
    // An empty asset pointer is still an argument of the right kind, so the wiring is accepted and
    // Paint receives null.
    EXPECT_TRUE(changed.AddPersistentListener(&a, "Paint", Arguments{std::shared_ptr<Asset>(), 0}));
    {
        LogCapture log;
        EXPECT_FALSE(changed.AddPersistentListener(&a, "Shake", Arguments{0.5f}));
        EXPECT_FALSE(changed.AddPersistentListener(&a, "Shake"));  // the event's float is one, not two
        // The count is right but the first int cannot stand for a material; the logged message
        // lists the types that were offered.
        EXPECT_FALSE(changed.AddPersistentListener(&a, "Paint", Arguments{1, 1}));
        EXPECT_TRUE(log.Contains("Receiver has no such operation taking int, int"));
    }
    changed.Invoke(9.0f);  // constants win over the event's value
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Shake(0.500000, 2.000000)", "a.Paint(rust, 1)", "a.Paint(null, 0)"}));
}

// The first listener changes the event while it is being invoked. That must not disturb the call
// in progress, only the following one.
TEST_F(SceneEventTest, InvokeWalksASnapshot) {
    SceneEvent event;
    int second = 0;
    int added = 0;
    // `second` is captured by reference and at first holds this listener's own id. The assignment
    // after this one overwrites it, so by the time the listener runs it removes the other
    // listener, not itself.
    second = event.AddListener([&] {
        journal.push_back("first");
        event.RemoveListener(second);
        event.AddListener(Note("added"));
        ++added;
    });
    second = event.AddListener(Note("second"));
    event.Invoke();
    // The removed one still had this call; the added one waits for the next.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    journal.clear();
    event.Invoke();
    // The first listener runs again and adds another "added", which waits in turn, so the word
    // appears once here.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "added"}));
    // Counts runs of the first listener, one for each Invoke, not runs of the listeners it added.
    EXPECT_EQ(added, 2);
}

TEST_F(SceneEventTest, ListenersWhoseTargetIsGoneAreSkipped) {
    Receiver& a = Make("a");
    Receiver& b = Make("b");
    SceneEvent event;
    event.AddPersistentListener(&a, "Hit");
    event.AddPersistentListener(&b, "Hit");
    world.Destroy(a.gameObject());
    // Lets a frame pass after Destroy, so the event is invoked with a target that is already gone.
    world.Step(0.02f);
    event.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Hit"}));
}

TEST_F(SceneEventTest, RemoveAllListenersKeepsTheScenesWiring) {
    Receiver& a = Make("a");
    SceneEvent event;
    event.AddPersistentListener(&a, "Hit");
    event.AddListener(Note("runtime"));
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Hit"}));
}

TEST_F(SceneEventTest, AnEventWithAValuePassesItToListenersWithoutAConstant) {
    Receiver& a = Make("a");
    SceneEventOf<float> changed;
    changed.AddPersistentListener(&a, "Value");
    changed.AddPersistentListener(&a, "Value", 9.0f);
    // Hit takes no parameter, so the event's 0.5 is dropped rather than making the wiring fail.
    changed.AddPersistentListener(&a, "Hit");
    changed.AddListener([&](float v) { journal.push_back("runtime " + std::to_string(v)); });
    changed.Invoke(0.5f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Value(0.500000)", "a.Value(9.000000)", "a.Hit", "runtime 0.500000"}));
}

}  // namespace
