/*
 * Copies a small object tree with Instantiate and compares the copy with the original. The
 * fixture's constructor builds a crate under an inactive holder, with references and event wiring
 * that lead both into and out of the crate. The tests then check what a copy takes over, what is
 * redirected to its own children and what stays shared. The journal is emptied once the setup is
 * done, so its entries come from the copying alone.
 */
#include "engine/scene/Instantiate.hpp"

#include <gtest/gtest.h>

#include "SceneFixture.hpp"
#include "engine/log/Log.hpp"

namespace spn::scene_test {
namespace {

// Not registered: a copy cannot make one.
class Unlisted final : public Component {};

class InstantiateTest : public SceneFixture {
protected:
    // A crate (a template kept under an inactive holder) with a lid and a hinge, whose holder
    // points inside and outside the crate, and a shelf outside it.
    InstantiateTest() {
        // The inactive parent makes the crate inactive in the hierarchy while its own active flag
        // stays on. A copy made outside this parent is therefore active at once.
        GameObject& templates = world.CreateObject("Templates");
        templates.SetActive(false);
        crate = &world.CreateObject("Crate", &templates.transform());
        crate->tag = "Prop";
        crate->SetLayer(5);
        crate->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        lid = &world.CreateObject("Lid", &crate->transform());
        lid->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        lid->SetActive(false);
        hinge = &world.CreateObject("Hinge", &crate->transform());
        shelf = &world.CreateObject("Shelf");
        outside = &shelf->AddComponent<Holder>();

        holder = &crate->AddComponent<Holder>();
        holder->count = 3;
        holder->label = "fragile";
        holder->sticker = std::make_shared<Sticker>();
        holder->target = hinge;
        holder->anchor = &lid->transform();
        holder->probe = &lid->AddComponent<Lifecycle>();
        // Three kinds of listener are wired: one on the crate itself, one on an object outside it
        // and one lambda. The amounts 2 and 5 differ so that the totals show which target was
        // called.
        holder->onFire.AddPersistentListener(Ref<Object>(holder), "Bump", 2);
        holder->onFire.AddPersistentListener(Ref<Object>(outside), "Bump", 5);
        holder->onFire.AddListener([this] { ++codeListenerCalls; });
        Lifecycle& life = crate->AddComponent<Lifecycle>();
        life.peer = hinge;
        crate->AddComponent<Unlisted>();
        // The step lets the world handle the new objects before the journal is emptied, so nothing
        // from the setup can be taken for the copy waking.
        world.Step(0.02f);
        Journal().clear();
    }

    GameObject* crate = nullptr;
    GameObject* lid = nullptr;
    GameObject* hinge = nullptr;
    GameObject* shelf = nullptr;
    Holder* holder = nullptr;
    Holder* outside = nullptr;
    int codeListenerCalls = 0;
};

TEST_F(InstantiateTest, ACopyIsNamedAsAClonePlacedAtTheOriginalsPoseAndWakesWhole) {
    LogCapture log;
    GameObject& copy = Instantiate(*crate);
    EXPECT_EQ(copy.name, "Crate(Clone)");
    EXPECT_EQ(copy.tag, "Prop");
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_EQ(copy.transform().parent(), nullptr);
    // With no parent given, the copy lands at the root but keeps the original's world position.
    // With a parent, as for the shelf below, it is the local position (1, 2, 3) that is kept.
    EXPECT_EQ(copy.transform().Position(), crate->transform().Position());
    EXPECT_TRUE(copy.activeInHierarchy()) << "out of the inactive holder, the copy is on";
    ASSERT_EQ(copy.transform().Children().size(), 2u);
    GameObject& lidCopy = copy.transform().GetChild(0)->gameObject();
    GameObject& hingeCopy = copy.transform().GetChild(1)->gameObject();
    EXPECT_EQ(lidCopy.name, "Lid");
    EXPECT_FALSE(lidCopy.activeSelf());
    EXPECT_EQ(lidCopy.transform().LocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(hingeCopy.name, "Hinge");
    // It woke once every field was set: its peer was there, and is the copy's hinge.
    EXPECT_EQ(Journal(), std::vector<std::string>{"Crate(Clone).Awake->Hinge"});
    EXPECT_EQ(copy.GetComponent<Lifecycle>()->peer.Get(), &hingeCopy);
    EXPECT_EQ(copy.GetComponent<Unlisted>(), nullptr);
    EXPECT_TRUE(log.Contains("copy of Crate: a component of a type that is not registered is left out"));

    GameObject& under = Instantiate(*crate, &shelf->transform());
    EXPECT_EQ(under.transform().parent(), &shelf->transform());
    EXPECT_EQ(under.transform().LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(InstantiateTest, ReferencesIntoTheCopiedTreePointAtTheCopiesAndOthersStay) {
    GameObject& copy = Instantiate(*crate);
    Holder* h = copy.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    GameObject& lidCopy = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->label, "fragile");
    EXPECT_EQ(h->sticker, holder->sticker) << "assets are shared";
    EXPECT_EQ(h->target.Get(), &copy.transform().GetChild(1)->gameObject());
    EXPECT_EQ(h->anchor.Get(), &lidCopy.transform());
    EXPECT_EQ(h->probe.Get(), lidCopy.GetComponent<Lifecycle>());
    EXPECT_NE(h->probe.Get(), holder->probe.Get());

    // The wiring follows the copy; code's own listeners stay with the original.
    h->onFire.Invoke();
    // One Invoke on the copy adds 2 to the copy's own holder and 5 to the outside one. The
    // original stays at 0, which shows that the inner listener was redirected and not merely
    // shared.
    EXPECT_EQ(h->bumped, 2);
    EXPECT_EQ(holder->bumped, 0);
    EXPECT_EQ(outside->bumped, 5);
    EXPECT_EQ(codeListenerCalls, 0);
    // Firing the original runs its own Bump and the lambda, so the zero seen above was not due to
    // a lambda that was never attached.
    holder->onFire.Invoke();
    EXPECT_EQ(holder->bumped, 2);
    EXPECT_EQ(codeListenerCalls, 1);

    // A copy of the copy points into itself again.
    GameObject& again = Instantiate(copy);
    // The suffix is added to the name of whatever is copied, so a second generation carries it
    // twice.
    EXPECT_EQ(again.name, "Crate(Clone)(Clone)");
    EXPECT_EQ(again.GetComponent<Holder>()->target.Get(), &again.transform().GetChild(1)->gameObject());
}

}  // namespace
}  // namespace spn::scene_test
