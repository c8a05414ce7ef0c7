#pragma once

// Keeps its control usable only while the current guide lets the player use it: on a guide's page that
// lists allowed keys, a control whose key is listed stays usable and shows its overlay and every other
// one locks; a guide's page without such a list locks them all; with no guide (none held, or a hint) every
// control is usable and no overlay shows. A map ring button locks through its own lock, so a tap on it
// still plays the denied sound; a plain button or toggle stops taking taps. Subscribes at wake and on
// enable (when the session's manager came later) and catches up with the held guide then.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Button;
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class MapActionButton;
class TutorialEntry;
class TutorialManager;

class GuidedElement : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GuidedElement)
public:
    enum Kind : int32_t
    {
        kNoControl = 0,
        kButton = 1,
        kToggle = 2,
        kActionButton = 3,
    };

    // Scene data.
    scriptrt::String* key = nullptr;
    VantoEngine::GameObject* overlay = nullptr;

    void Awake();
    void OnEnable();
    // A key given after the lock woke (as the builders do) is judged against the running guide at once.
    void SetKey(scriptrt::String* value);
    void OnDestroy();
    void OnTutorialChanged(TutorialEntry* topic);
    void Apply(bool value, bool overlayPermitted);
    void SetAllowed(bool value);

    int32_t GetKind() const { return kind; }
    bool IsAllowed() const { return allowed; }

private:
    void FindControl();
    void Subscribe();
    void SetOverlay(bool value);

    VantoEngine::UI::Button* button = nullptr;
    VantoEngine::UI::Toggle* toggle = nullptr;
    MapActionButton* actionButton = nullptr;
    TutorialManager* manager = nullptr;
    int32_t kind = kNoControl;
    bool allowed = true;
};
} // namespace Game
