#pragma once

// The one window that shows the hover tooltips of the kit's screens: it fades in beside the pointer
// (up and to the right, kept inside the screen), hides when the pointer has moved more than
// kHideDistance pixels from where it opened, and shows a new holder's text only after the current
// text has faded out. States: 0 hidden, 1 fading in, 2 shown, 3 fading out.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace WidgetKit
{
class KitLabel;
class KitTween;
class KitWidget;
} // namespace WidgetKit

namespace Game
{
class HoverTooltip;

class HoverTooltipWindow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HoverTooltipWindow)
public:
    static constexpr int32_t kHidden = 0;
    static constexpr int32_t kShowing = 1;
    static constexpr int32_t kShown = 2;
    static constexpr int32_t kHiding = 3;
    // Pixels the pointer may move from where the window opened before it hides.
    static constexpr float kHideDistance = 100.0f;
    // Pixels added to the label's size on each axis.
    static constexpr float kPadding = 8.0f;

    // Scene data: the tween's object is the window's root; its finished notification calls
    // OnTweenFinished.
    WidgetKit::KitTween* tween = nullptr;
    WidgetKit::KitLabel* label = nullptr;
    WidgetKit::KitWidget* background = nullptr;
    // State.
    int32_t state = kHidden;
    bool pendingShow = false;
    scriptrt::String* pendingText = nullptr;
    VantoEngine::Vector3 shownAt{};

    static HoverTooltipWindow* instance;
    static HoverTooltip* owner;

    void Awake() { instance = this; }
    void Start();
    void Update();

    static void Show(HoverTooltip* holder, scriptrt::String* text);
    // Only the owner's text, and only while it is fully shown.
    static void UpdateText(HoverTooltip* holder, scriptrt::String* text);
    static void Hide();
    static HoverTooltipWindow* GetInstance() { return instance; }
    static HoverTooltip* GetOwner() { return owner; }

    void ShowText(scriptrt::String* text);
    void HideWindow();
    void HideIfShown();
    void OnTweenFinished();
    // The window root's place for the current pointer and label.
    void PlaceAtPointer();
    scriptrt::String* GetLabelText();
    void SetLabelText(scriptrt::String* text);
    int32_t GetState() const { return state; }
};
} // namespace Game
