#pragma once

// Marks a widget for the tutorial by its id: the current guide's own list naming the id turns the
// highlight on, a page's list (announced only when not empty) turns it on or off. Its marker, when it has
// one, shows while highlighted and pulses in scale between 1.0 and 1.4 and back every two seconds. Its
// initialisation, run by every window at wake, subscribes to the session's tutorial manager (once,
// however often it runs) and does nothing without one; switched off, it never marks again.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class TutorialEntry;
class TutorialManager;
class TutorialPage;

class TutorialHighlight : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TutorialHighlight)
public:
    // Scene data.
    scriptrt::String* id = nullptr;
    VantoEngine::GameObject* marker = nullptr;

    static constexpr float kPulseGrowth = 0.4f;
    static constexpr float kPulsePeriodSeconds = 2.0f;

    void Init();
    // A highlight outside any window (a map ring button) meets the session's manager here, and takes up a
    // guide already running.
    void OnEnable();
    void Update();
    float GetPhase() const { return phase; }
    void SwitchOff();
    void OnDestroy();
    void SetId(scriptrt::String* value) { id = value; }
    scriptrt::String* GetId() const { return id; }
    bool IsHighlighted() const { return highlighted; }
    bool IsSwitchedOff() const { return switchedOff; }

    void OnGuideChanged(TutorialEntry* guide);
    void OnGuidePageChanged(TutorialPage* page);

private:
    void Leave();
    void SetMarker(bool value);

    TutorialManager* manager = nullptr;
    bool highlighted = false;
    bool switchedOff = false;
    float phase = 0.0f;
};
} // namespace Game
