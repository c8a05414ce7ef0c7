#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Utilities/HashString32.h"

class InputManager;

enum InputAxisType : int32_t
{
    kAxisKeyOrMouseButton = 0,
    kAxisMouseMovement = 1,
    kAxisJoystick = 2,
};

// A named virtual axis that turns keys, pointer movement or a joystick axis into a smoothed value
// between -1 and 1. Several axes may share a name.
class InputAxis
{
public:
    InputAxis() = default;
    explicit InputAxis(const char* name);
    virtual ~InputAxis() = default;

    // One frame's step over the manager's input state; dt is the frame's delta time.
    virtual void Update(const InputManager& input, float dt);
    // Moves the value toward 0 by gravity × dt without crossing 0.
    void ApplyGravity(float dt);

    const EngineString& GetName() const { return m_Name; }
    void SetName(const char* name);
    uint32_t GetNameHash() const { return m_NameHash; }
    float GetValue() const { return m_Value; }
    void SetValue(float value) { m_Value = value; }
    float GetRawValue() const { return m_RawValue; }

    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    EngineString descriptiveName;
    EngineString descriptiveNegativeName;
    int32_t positiveButton = 0;
    int32_t negativeButton = 0;
    int32_t altPositiveButton = 0;
    int32_t altNegativeButton = 0;
    int32_t joystickNumber = 0;
    int32_t type = kAxisKeyOrMouseButton;
    int32_t axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

private:
    EngineString m_Name;
    uint32_t m_NameHash = HashString32("");
    float m_Value = 0.0f;
    float m_RawValue = 0.0f;
};
