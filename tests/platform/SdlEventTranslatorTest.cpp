/*
 * Feeds hand-made SDL events through the translator into an Input and checks what a game would
 * then read, without opening a window. SetSizes comes first, as it gives the window's size in
 * points and the drawable's in pixels, from which positions are scaled. Translated events are read
 * after the next BeginFrame, so input checks follow one; the window-event test instead looks at
 * the signal Translate returns.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "platform/window/SdlEventTranslator.hpp"

namespace spn {
namespace {

// The event starts zeroed and the scancode stays 0, so the tests name a key by its keycode alone.
SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The position is in window points from the top-left corner, as SDL gives it. A which of 0 stands
// for an ordinary mouse; SDL_TOUCH_MOUSEID marks a press SDL made from a touch.
SDL_Event Button(int x, int y, bool down, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y running down from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlEventTranslator, KeysAndMouseReachTheInputInScreenPixelsFromTheBottomLeft) {
    Input input;
    SdlEventTranslator events(false);
    events.SetSizes({640, 360}, {1280, 720});  // a high-density window: two pixels per point
    events.Translate(Key(SDLK_LSHIFT, true), input);
    events.Translate(Key(SDLK_a, true), input);
    events.Translate(Key(SDLK_a, true, true), input);  // a repeat is no new press
    events.Translate(Button(100, 10, true), input);
    input.BeginFrame(0.02f);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(input.GetKey(KeyCode::A));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition().x, 200.0f);
    // The row is flipped in points and then scaled: 360 - 1 - 10 = 349 points, times 2 is 698
    // pixels from the bottom.
    EXPECT_EQ(input.MousePosition().y, (360 - 1 - 10) * 2.0f);
    EXPECT_EQ(input.TouchCount(), 0);

    events.Translate(Key(SDLK_a, false), input);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    // A flipped wheel reports its movement with the opposite sign, so the 1 sent here must be read
    // as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    events.Translate(wheel, input);
    input.BeginFrame(0.02f);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
    EXPECT_EQ(input.MouseScrollDelta().y, -1.0f);
}

TEST(SdlEventTranslator, FingersAreNumberedFromZeroAndTheirNumbersReused) {
    Input input;
    SdlEventTranslator events(false);
    events.SetSizes({1280, 720}, {1280, 720});
    events.Translate(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f), input);
    events.Translate(Finger(SDL_FINGERDOWN, 9002, 0.75f, 0.5f), input);
    input.BeginFrame(0.02f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // 0.25 * 1280 = 320 across. Down the window 0.25 * 720 = 180, which is 720 - 180 = 540 from
    // the bottom; a fraction loses no extra pixel in the flip, as a mouse row does.
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(320, 540));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);

    events.Translate(Finger(SDL_FINGERUP, 7001, 0.25f, 0.25f), input);
    // Two frames pass so that the lifted finger has left the list before the next one lands. The
    // two touches counted below are then 9002 and 5003.
    input.BeginFrame(0.02f);
    input.BeginFrame(0.02f);
    events.Translate(Finger(SDL_FINGERDOWN, 5003, 0.5f, 0.5f), input);
    input.BeginFrame(0.02f);
    ASSERT_EQ(input.TouchCount(), 2);
    // The index in the list and the finger's number are different things: the new finger comes
    // second in the list but takes number 0, while 9002 is still down with number 1.
    EXPECT_EQ(input.GetTouch(1).fingerId, 0);  // the freed number goes to the new finger
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
}

TEST(SdlEventTranslator, PhoneModeTurnsTheMouseIntoOneFingerAndDropsMouseMadeFromTouches) {
    Input input;
    // Phone mode has two halves here, the simulation switch on Input and the flag given to the
    // translator, and the test sets both.
    input.SetSimulateTouchWithMouse(true);
    SdlEventTranslator events(true);
    events.SetSizes({1280, 720}, {1280, 720});
    events.Translate(Button(640, 359, true), input);
    input.BeginFrame(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    // Row 359 from the top of 720 is 720 - 1 - 359 = 360 from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(640, 360));
    events.Translate(Button(640, 359, false), input);
    // As with a real finger, the simulated one needs two frames after its release before the count
    // is back to 0.
    input.BeginFrame(0.02f);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.TouchCount(), 0);

    // SDL also reports a real finger as a mouse press; only the finger may count.
    events.Translate(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), input);
    // The press lies at the same spot as the finger, as SDL would send it; only its which value
    // tells it from a real click.
    events.Translate(Button(640, 359, true, SDL_TOUCH_MOUSEID), input);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST(SdlEventTranslator, ALockedMouseMovesTheAxesAndLeavesThePointerWhereItWasLocked) {
    Input input;
    SdlEventTranslator events(false);
    events.SetSizes({640, 360}, {1280, 720});
    auto motion = [](int x, int y, int xrel, int yrel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = xrel;
        e.motion.yrel = yrel;
        return e;
    };
    events.Translate(motion(100, 100, 0, 0), input);
    input.BeginFrame(0.02f);
    const glm::vec3 lockedAt = input.MousePosition();

    events.SetMouseLocked(true);
    // SDL's made-up positions wander (and stop at the window's edge); only the motion counts.
    events.Translate(motion(0, 0, 15, -5), input);
    events.Translate(motion(0, 0, 5, 0), input);
    // The press carries position 0, 0, which must not move the pointer either, though the button
    // itself still counts.
    events.Translate(Button(0, 0, true), input);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.MousePosition(), lockedAt);
    EXPECT_TRUE(input.GetMouseButton(0));
    // Both motions of the frame add up: 15 + 5 = 20 points, or 40 pixels, and the axis gives 0.1
    // for each pixel.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 40 * 0.1f) << "20 points, two pixels each";
    // A yrel of -5 points is an upward move of 10 pixels, which reads as +1 on the axis.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 10 * 0.1f) << "SDL's y runs down";
    // The axes hold one frame's movement, so a frame without motion brings them back to 0 even
    // while the mouse is locked.
    input.BeginFrame(0.02f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);

    events.SetMouseLocked(false);
    // Once unlocked, the event's own position counts again: 110 points are 220 pixels, whatever
    // was moved during the lock.
    events.Translate(motion(110, 100, 10, 0), input);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.MousePosition().x, 220.0f);
}

TEST(SdlEventTranslator, WindowEventsSayWhenToStopAndResume) {
    Input input;
    SdlEventTranslator events(false);
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        WindowSignal expected;
    };
    const Case cases[] = {
        {SDL_QUIT, 0, WindowSignal::Quit},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, WindowSignal::Background},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, WindowSignal::Foreground},
        {SDL_APP_WILLENTERBACKGROUND, 0, WindowSignal::Background},
        {SDL_APP_DIDENTERFOREGROUND, 0, WindowSignal::Foreground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, WindowSignal::Resized},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, WindowSignal::None},
    };
    // The windowEvent field matters only in the SDL_WINDOWEVENT rows and is 0 in the others. The
    // last row expects None: losing the focus alone does not stop the game.
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        EXPECT_EQ(events.Translate(e, input), c.expected) << "event " << c.type << "/" << int(c.windowEvent);
    }
}

}  // namespace
}  // namespace spn
