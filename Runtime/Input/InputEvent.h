#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2f.h"

// One discrete input event of the immediate-mode GUI. A value type: copies duplicate the
// command-name text, which each record owns (string label) and frees on release.
struct InputEvent
{
    enum Type : int32_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kEmpty = 11, // a new record
        kUsed = 12,  // consumed by a control
    };

    int32_t type = kEmpty;
    Vector2f mousePosition;
    Vector2f delta;
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;
    int32_t displayIndex = 0;
    char* commandName = nullptr; // owned, null when none
    bool flag = false;

    // Type 11, every other field cleared, on the given display.
    explicit InputEvent(int32_t display);
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Replaces the command name with a copy of `name` (null clears it).
    void SetCommandName(const char* name);
};
