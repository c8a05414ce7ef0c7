#pragma once

// The panel of help entries: one live instance, its height kept at the screen's height less a margin
// (scaled on phones by the display settings' touch and second scales), checked each frame and changed only
// when the screen height changed. With touch input it switches itself off and never resizes. Screens show
// an entry by its name. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class RectTransform;
} // namespace VantoEngine

namespace Game
{
class GameWindowBase;

// One help entry: its name, the window it belongs to, and its object shown on request.
class HelpEntry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HelpEntry)
public:
    scriptrt::String* entryName = nullptr;
    GameWindowBase* owner = nullptr;

    void Show();
};

class HelpEntryPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HelpEntryPanel)
public:
    // Scene data.
    int32_t margin = 300;
    VantoEngine::RectTransform* rectangle = nullptr; // none: this object's
    scriptrt::List<HelpEntry*>* entries = nullptr;
    // State.
    int32_t lastScreenHeight = 0;

    static HelpEntryPanel* GetInstance();
    void Awake();
    void OnDestroy();
    void Update();
    // The height for the given screen height, once per change of it.
    void FitTo(int32_t screenHeight);
    void SetOwner(GameWindowBase* window);
    void AddEntries(scriptrt::List<HelpEntry*>* added);
    // The first entry of the name shown; nothing when none has it.
    void Show(scriptrt::String* name);
};
} // namespace Game
