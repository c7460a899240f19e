#pragma once
// Pointer and key state as the game reads it within one frame. The host (or a test) feeds events
// before the frame; "down" and "up" last for that one frame.
#include <set>

#include "engine/Math.h"

namespace eng {

enum class KeyCode { Escape, Home, Return, Backspace, Left, Right, Up, Down, W, A, S, D, Space, Tab, Shift };

class Input {
public:
    // Read by the game. Button 0 is the mouse or the first touch.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();  // screen pixels, origin top left, y down
    static int touchCount();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);

    // Fed by the host or a test.
    static void PointerDown(Vec2 screen);
    static void PointerMove(Vec2 screen);
    static void PointerUp(Vec2 screen);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // Desktop steering: keys that act as a joystick drag. Non-zero holds the primary pointer.
    static void SetKeyStick(Vec2 deflection);
    static Vec2 keyStick();
    // Whether the player has a keyboard: the host says so at start, and any key press shows it.
    static bool keyboardPresent();
    static void SetKeyboardPresent(bool present);
    // Mouse wheel notches turned this frame; positive away from the player.
    static void Wheel(float notches);
    static float mouseScrollDelta();

    // The real pointer alone, without the key stick; for the user interface.
    static bool pointerPressed();
    static bool pointerHeld();
    static bool pointerReleased();

    // Called by the scene at the end of each frame.
    static void EndFrame();
    static void ResetForTests();
};

}  // namespace eng
