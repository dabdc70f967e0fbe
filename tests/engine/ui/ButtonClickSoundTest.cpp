#include "engine/ui/ButtonClickSound.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"

namespace spn {
namespace {

// Every button's click plays the one sound, before the button's own listeners (one that leaves
// the scene still gets its click), and only while the sound's object is on.
TEST(ButtonClickSound, EveryButtonClickPlaysItsClipOnceWhileItIsOn) {
    World world;
    GameObject& sounds = world.CreateObject("Clicks");
    auto& source = sounds.AddComponent<AudioSource>();
    source.playOnAwake = false;
    auto& click = sounds.AddComponent<ButtonClickSound>();
    click.clip = AudioClip::Create("sounds/click.wav", 0.04f);
    click.volume = 0.5f;
    Button& play = world.CreateObject("Play").AddComponent<Button>();
    Button& exit = world.CreateObject("Exit").AddComponent<Button>();
    auto& recording = world.Get<AudioSystem>().recording();
    size_t heardBeforeListener = 0;
    exit.onClick.AddListener([&] { heardBeforeListener = recording.Started().size(); });

    play.Press();
    exit.Press();
    EXPECT_EQ(recording.Started(), (std::vector<std::string>{"sounds/click.wav", "sounds/click.wav"}));
    EXPECT_EQ(heardBeforeListener, 2u);
    EXPECT_FLOAT_EQ(recording.calls.back().value, 0.5f);

    // A button that is off is not clicked; a sound that is off plays nothing.
    exit.interactable = false;
    exit.Press();
    click.SetEnabled(false);
    play.Press();
    world.Destroy(sounds);
    world.DestroyPendingNow();
    play.Press();
    EXPECT_EQ(recording.Started().size(), 2u);
}

}  // namespace
}  // namespace spn
