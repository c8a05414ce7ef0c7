#pragma once

// The rate slider panel's small companions: a reader of a kit slider's value, the clock's pause as a
// button action, the designer's text settings of the panel, and a panel of four float properties.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace WidgetKit
{
class KitSlider;
} // namespace WidgetKit

namespace Game
{
class NotificationManager;

class SliderValueReader : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SliderValueReader)
public:
    // Scene data.
    WidgetKit::KitSlider* slider = nullptr;

    // The slider's value; 0 without one.
    float GetValue() const;
};

class PauseClockAction : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PauseClockAction)
public:
    // The current session's clock paused; nothing without a session or clock.
    static void PauseClock();
    // A button's click: the same.
    void OnClick() { PauseClock(); }
};

class TextPanelSettings : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TextPanelSettings)
public:
    // Scene data.
    scriptrt::List<scriptrt::String*>* textKeys = nullptr; // eleven
    bool enabled = true;
    float step = 0.05f;
    int32_t firstCount = 10;
    int32_t secondCount = 5;
    scriptrt::List<scriptrt::String*>* texts = nullptr;
    scriptrt::Dictionary<scriptrt::String*, scriptrt::String*>* textsByKey = nullptr;

    void Construct();
};

class FloatPropertiesPanel : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(FloatPropertiesPanel)
public:
    float first = 0.0f;
    float second = 0.0f;
    float third = 0.0f;
    float fourth = 0.0f;

    float GetFirst() const { return first; }
    void SetFirst(float value) { first = value; }
    float GetSecond() const { return second; }
    void SetSecond(float value) { second = value; }
    float GetThird() const { return third; }
    void SetThird(float value) { third = value; }
    float GetFourth() const { return fourth; }
    void SetFourth(float value) { fourth = value; }
    // The current session's notification manager, or none.
    static NotificationManager* GetNotifications();
};
} // namespace Game
