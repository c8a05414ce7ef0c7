#pragma once

// Marks a widget for the tutorial by its id: while the current guide's shown page lists the id, the
// highlight is on. Its initialisation, run by every window at wake, subscribes to the session's
// tutorial manager (once, however often it runs) and does nothing without one; switched off, it never
// marks again.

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

    void Init();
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

    TutorialManager* manager = nullptr;
    bool highlighted = false;
    bool switchedOff = false;
};
} // namespace Game
