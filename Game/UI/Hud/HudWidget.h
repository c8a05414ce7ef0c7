#pragma once

// The HUD's widgets: an anchor is a place on the HUD canvas that names the kind of widget made there; the
// HUD makes each from its kind's prefab when it starts, and a widget's Init takes the HUD (and the HUD
// slot it fills, when it names one). The HUD refreshes its widgets each frame, and a widget the shown-
// nation widgets it holds. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GameHud;
class ShownNationWidget;

class HudWidgetAnchor : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HudWidgetAnchor)
public:
    // Scene data: the index of the widget's prefab among the HUD's.
    int32_t widgetKind = 0;
};

class HudWidget : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HudWidget)
public:
    static constexpr int32_t kNoSlot = -1;

    // Scene data.
    bool startsHidden = false;
    // 0, 1 or 2: the HUD's widget slot A, B or C it fills; any other value none.
    int32_t slot = kNoSlot;
    // State.
    GameHud* hud = nullptr;
    scriptrt::TypedArray<ShownNationWidget*>* shownWidgets = nullptr;

    // Overrides call the base first.
    virtual void Init(GameHud* owner);
    virtual void Refresh();
    GameHud* GetHud() const { return hud; }
};
} // namespace Game
