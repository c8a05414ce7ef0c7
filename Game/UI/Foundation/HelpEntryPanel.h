#pragma once

// The panel of help entries: one live instance, its height kept at the screen's height less a margin
// (scaled on phones by the display settings' touch and second scales), checked each frame and changed only
// when the screen height changed. With touch input it switches itself off and never resizes. Screens show
// an entry by its name. As it starts it binds each entry to the screen its own link opens: the first
// ScreenLink among the entry's children (inactive ones too) as the scene's link registry knows it. Main
// thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class RectTransform;
} // namespace VantoEngine

namespace Game
{
class GameWindowBase;
class ScreenLink;
class ScreenLinkRegistry;

// One help entry: its name, the window it belongs to, its object shown on request, and the registered link
// of the screen it tells about (none until bound).
class HelpEntry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HelpEntry)
public:
    scriptrt::String* entryName = nullptr;
    GameWindowBase* owner = nullptr;
    ScreenLink* boundLink = nullptr;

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
    ScreenLinkRegistry* links = nullptr; // none: the scene's registry
    // State.
    int32_t lastScreenHeight = 0;

    static HelpEntryPanel* GetInstance();
    void Awake();
    void Start() { BindEntries(); }
    void OnDestroy();
    void Update();
    // Each entry with a link among its children is bound to that link as the registry holds it; nothing
    // without a registry.
    void BindEntries();
    // The height for the given screen height, once per change of it.
    void FitTo(int32_t screenHeight);
    void SetOwner(GameWindowBase* window);
    void AddEntries(scriptrt::List<HelpEntry*>* added);
    // The first entry of the name shown; nothing when none has it.
    void Show(scriptrt::String* name);
};
} // namespace Game
