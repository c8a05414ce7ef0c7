#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

// Game controllers as the engine's input state: every controller's sticks, pads, buttons and
// motion are read once per frame into joystick axes and keys. Main thread only.

struct ControllerButton
{
    bool pressed = false;
    float value = 0.0f; // analog, 0..1
};

// What a connected controller reports this frame. Stick and pad y grow upwards.
struct GameControllerReading
{
    enum Profile : int32_t
    {
        kBasicGamepad = 0,
        kExtendedGamepad = 1,
    };
    int32_t profile = kExtendedGamepad;
    bool attached = false; // wired to the device
    EngineString vendorName;
    Vector2f leftStick;
    Vector2f rightStick;
    Vector2f dpad;
    ControllerButton up, right, down, left;
    ControllerButton leftShoulder, rightShoulder, leftTrigger, rightTrigger;
    ControllerButton buttonY, buttonB, buttonA, buttonX;
    bool hasMotion = false;
    Vector3f gravity;
    Vector3f userAcceleration;
    Vector3f rotationRate;
    Quaternionf attitude;
};

// Controller button numbers 0..16.
inline constexpr int kControllerButtonCount = 17;

class GameControllers
{
public:
    // Reads the controllers of this frame, in list order (joystick number = index + 1), into the
    // input manager's joystick axes and keys, then reports the 17 "joystick button k" keys that
    // combine every controller.
    void Update(const std::vector<GameControllerReading>& controllers);
    // The pause handler of the controller at `index`: each press toggles its flag (indices 0..3).
    void OnPausePressed(int index);
    // "[kind,connection] joystick N by vendor", cut to the buffer; "unknown" without controllers.
    static void FormatName(const GameControllerReading* controller, int index, char* buffer, size_t size);

private:
    void ReportAggregatedJoystickButton(int joystick, int button, bool pressed);
    void ReportButton(int joystick, int button, const ControllerButton& state);

    struct AggregatedKey
    {
        int keyCode = 0;
        bool pressed = false;
    };
    AggregatedKey m_Keys[kControllerButtonCount];
    bool m_KeysNamed = false;
    bool m_Paused[4] = {};
};
