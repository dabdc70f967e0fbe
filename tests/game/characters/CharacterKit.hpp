#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "game/characters/ActionTrigger.hpp"
#include "game/characters/HumanoidBehavior.hpp"
#include "game/characters/StateIK.hpp"
#include "packages/ik/FullBodyIK.hpp"
#include "packages/ik/HandPoser.hpp"
#include "tests/game/GameFixture.hpp"

// Non-player characters built in code: a character with its animator on the actions
// controller, its actions and their hand IK sets, and a journal of what their events say.
namespace spn::game::test {

class CharacterFixture : public GameFixture {
protected:
    CharacterFixture() { gm = &world.CreateObject("GameManager").AddComponent<GameManager>(); }

    HumanoidBehavior& MakeCharacter(const std::string& name) {
        GameObject& go = world.CreateObject(name);
        Animator& animator = go.AddComponent<Animator>();
        animator.controller = assets.Load<AnimatorController>("characters/actions.controller.json");
        EXPECT_TRUE(animator.controller);
        go.AddComponent<FullBodyIK>();
        HumanoidBehavior& character = go.AddComponent<HumanoidBehavior>();
        character.CharacterName = name;
        return character;
    }

    // An action of `character` whose start and end are written to the journal as
    // "<name> start" and "<name> end".
    ActionTrigger& MakeAction(HumanoidBehavior& character, Actions action, const std::string& name) {
        ActionTrigger& trigger = world.CreateObject(name).AddComponent<ActionTrigger>();
        trigger.ActionToPerform = action;
        trigger.Behavior = &character;
        trigger.OnActionStart.AddListener([this, name] { journal.push_back(name + " start"); });
        trigger.OnActionEnd.AddListener([this, name] { journal.push_back(name + " end"); });
        return trigger;
    }

    // A right-hand IK set on the character's full-body IK, with a target and a pose.
    StateIK& MakeHandSet(HumanoidBehavior& character, const std::string& name) {
        GameObject& go = world.CreateObject(name);
        StateIK& ik = go.AddComponent<StateIK>();
        ik.Body = character.gameObject().GetComponent<FullBodyIK>();
        ik.RightHand = &world.CreateObject(name + " Target").transform();
        GameObject& hand = world.CreateObject(name + " Hand", &character.transform());
        ik.RightHandPoser = &hand.AddComponent<HandPoser>();
        ik.RightHandPoseTransfrom = &world.CreateObject(name + " Pose").transform();
        return ik;
    }

    static Animator& AnimatorOf(HumanoidBehavior& character) {
        return *character.gameObject().GetComponent<Animator>();
    }
    static IKEffector& RightHandOf(HumanoidBehavior& character) {
        return character.gameObject().GetComponent<FullBodyIK>()->rightHandEffector;
    }
    bool Ticking(ActionTrigger& trigger) const {
        return gm->m_TickUpdate.Contains(GameManager::TickUpdate::Entry(&trigger, &ActionTrigger::TickUpdate));
    }

    std::vector<std::string> journal;
};

}  // namespace spn::game::test
