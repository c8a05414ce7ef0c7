#include "Runtime/Platform/GameControllers.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Platform/SensorInput.h"

void GameControllers::ReportAggregatedJoystickButton(int joystick, int button, bool pressed)
{
    VANTO_ASSERT(button < kControllerButtonCount);
    char name[64];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    SetJoystickButton(KeyCodeFromName(name), pressed);
    m_Keys[button].pressed |= pressed;
}

void GameControllers::ReportButton(int joystick, int button, const ControllerButton& state)
{
    ReportAggregatedJoystickButton(joystick, button, state.pressed);
    SetJoystickAxis(joystick, button, state.value != 0.0f ? 1.0f : 0.0f);
}

void GameControllers::OnPausePressed(int index)
{
    if (index >= 0 && index < 4)
        m_Paused[index] = !m_Paused[index];
}

void GameControllers::Update(const std::vector<GameControllerReading>& controllers)
{
    if (!m_KeysNamed)
    {
        for (int k = 0; k < kControllerButtonCount; ++k)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "joystick button %d", k);
            m_Keys[k].keyCode = KeyCodeFromName(name);
        }
        m_KeysNamed = true;
    }
    for (AggregatedKey& key : m_Keys)
        key.pressed = false;

    for (size_t i = 0; i < controllers.size(); ++i)
    {
        const GameControllerReading& c = controllers[i];
        const int j = static_cast<int>(i) + 1;
        const bool extended = c.profile == GameControllerReading::kExtendedGamepad;
        if (extended)
        {
            SetJoystickAxis(j, 0, c.leftStick.x);
            SetJoystickAxis(j, 1, -c.leftStick.y);
            SetJoystickAxis(j, 2, c.rightStick.x);
            SetJoystickAxis(j, 3, -c.rightStick.y);
        }
        else
        {
            SetJoystickAxis(j, 0, c.dpad.x);
            SetJoystickAxis(j, 1, -c.dpad.y);
        }
        ReportButton(j, 4, c.up);
        ReportButton(j, 5, c.right);
        ReportButton(j, 6, c.down);
        ReportButton(j, 7, c.left);
        ReportButton(j, 8, c.leftShoulder);
        ReportButton(j, 9, c.rightShoulder);
        if (extended)
        {
            ReportButton(j, 10, c.leftTrigger);
            ReportButton(j, 11, c.rightTrigger);
        }
        ReportButton(j, 12, c.buttonY);
        ReportButton(j, 13, c.buttonB);
        ReportButton(j, 14, c.buttonA);
        ReportButton(j, 15, c.buttonX);
        if (c.hasMotion)
        {
            const float motion[13] = {
                c.gravity.x,          c.gravity.y,      c.gravity.z,      c.userAcceleration.x, c.userAcceleration.y,
                c.userAcceleration.z, c.rotationRate.x, c.rotationRate.y, c.rotationRate.z,     c.attitude.x,
                c.attitude.y,         c.attitude.z,     c.attitude.w};
            for (int a = 0; a < 13; ++a)
                SetJoystickAxis(j, 15 + a, motion[a]);
        }
        const bool paused = i < 4 && m_Paused[i];
        ReportAggregatedJoystickButton(j, 0, paused);
        if (i < 4)
            m_Paused[i] = false;
    }

    for (const AggregatedKey& key : m_Keys)
        SetJoystickButton(key.keyCode, key.pressed);
}

void GameControllers::FormatName(const GameControllerReading* c, int index, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    if (c == nullptr)
    {
        std::snprintf(buffer, size, "%s", "unknown");
        return;
    }
    const char* kind = c->profile == GameControllerReading::kExtendedGamepad ? "extended" : "basic";
    const char* connection = std::strstr(c->vendorName.c_str(), "Forwarded") != nullptr ? "unknown"
                             : c->attached                                              ? "wired"
                                                                                        : "wireless";
    std::snprintf(buffer, size, "[%s,%s] joystick %d by %s", kind, connection, index + 1, c->vendorName.c_str());
}
