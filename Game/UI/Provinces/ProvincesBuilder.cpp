// The windows that let the player pick on the map: the province choice, the nation picker and the
// province release window, each a bar at the bottom centre of the main canvas that leaves the map free
// for the clicks.

#include <iterator>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "Game/UI/Provinces/ProvincePickerWindow.h"
#include "Game/UI/Provinces/ProvinceReleaseWindow.h"
#include "Game/UI/Provinces/ProvincesBuilder.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "Packages/WidgetKit/KitBoxCollider.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// What is left of the bar beside two buttons: 400 - 2 * (96 + 8) - 16 = 176. A text starts at 8
// and so ends at 184, 8 short of the left button at 192.
constexpr float kPickTextWidth = Theme::kPickBarWidth - 2.0f * (Theme::kPickButtonWidth + 8.0f) - 16.0f;
// The bars keep to the screen's bottom middle, leaving the map above them free for the clicks.
constexpr Anchors kBottomMiddle{Keep::Centre, Keep::Start};

// The text starts out empty, for the window to fill. `y` is in the bar's own pixels, measured
// upwards from its bottom edge.
VantoEngine::UI::Text* PickText(const char* name, VantoEngine::Transform* bar, float y)
{
    VantoEngine::UI::Text* text = Label(name, bar, {8.0f, y, kPickTextWidth, 32.0f}, "");
    text->set_color(Theme::kTextColour);
    return text;
}

// `index` counts from the right end: 0 lies at x = 296 and 1 at x = 192. The click's method is
// passed as a name, so the compiler does not notice when that method is renamed on the target.
VantoEngine::UI::Button* PickButton(const char* name, const char* captionKey, VantoEngine::Transform* bar, int index,
                                    VantoEngine::Object* target, const char* method, VantoEngine::Sprite* sprite)
{
    return CaptionedButton(name, captionKey, bar, Theme::PickButtonRect(index), target, method, sprite);
}

// A window root with its hidden root object over the whole canvas and the bar inside it.
template <class Window>
VantoEngine::Transform* PickBar(Window*& window, const char* name, VantoEngine::Transform* canvas,
                                VantoEngine::Sprite* sprite)
{
    // `window` is an output, and the returned transform is the bar's, so callers place texts and
    // buttons in the bar's pixels. Only the root is switched off at the end, not the window's own
    // object, which carries the component.
    window = WindowRoot<Window>(name, canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::UI::Image* bar =
        WindowPanel(root->get_transform(), Theme::PickBarRect(), Theme::kWindowColour, sprite, kBottomMiddle);
    root->SetActive(false);
    window->root = root;
    return bar->get_transform();
}
} // namespace

// The first two windows share PickBar and appear by switching their root on. The release window is
// put together separately because it fades and has its content on an object of its own.
void ProvincesBuilder::BuildMapPickWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    ProvinceChoiceWindow* choice = nullptr;
    VantoEngine::Transform* choiceBar = PickBar(choice, "ProvinceChoiceWindow", canvas, sprite);
    // The title's row runs from 88 - 40 = 48 to 80 and the province's from 8 to 40, so the two
    // don't overlap.
    choice->titleText = PickText("Title", choiceBar, Theme::kPickBarHeight - 40.0f);
    choice->provinceText = PickText("Province", choiceBar, 8.0f);
    choice->confirmButton =
        PickButton("Confirm", "map.pick.confirm", choiceBar, 1, choice, "Confirm", sprite)->get_gameObject();
    // The window keeps no reference to this button, since its click goes straight to Hide.
    PickButton("Close", "map.pick.close", choiceBar, 0, choice, "Hide", sprite);
    choice->kind0TitleKey = scriptrt::StringNew(Keys::kProvinceChoiceTitleKeys[0]);
    choice->kind1TitleKey = scriptrt::StringNew(Keys::kProvinceChoiceTitleKeys[1]);
    choice->kind2TitleKey = scriptrt::StringNew(Keys::kProvinceChoiceTitleKeys[2]);
    // Ties the three fields to the table of keys: adding or removing a key stops the build here
    // until the assignments above match again.
    static_assert(std::size(Keys::kProvinceChoiceTitleKeys) == 3);

    ProvincePickerWindow* picker = nullptr;
    VantoEngine::Transform* pickerBar = PickBar(picker, "ProvincePickerWindow", canvas, sprite);
    picker->confirmButton =
        PickButton("Confirm", "map.pick.confirm", pickerBar, 1, picker, "Confirm", sprite)->get_gameObject();
    PickButton("Close", "map.pick.close", pickerBar, 0, picker, "Hide", sprite);

    // The kit window: its panel fades in and out through the panel tween.
    auto* release = WindowRoot<ProvinceReleaseWindow>("ProvinceReleaseWindow", canvas);
    VantoEngine::UI::Image* panelImage =
        EdgedPanel(release->get_transform(), Theme::PickBarRect(), Theme::kWindowColour, sprite);
    // EdgedPanel is given no anchors, so the same rectangle is placed a second time with them.
    // Without this the bar would not be told to keep to the bottom middle.
    PlaceAnchored(panelImage->get_gameObject(), Theme::PickBarRect(), kBottomMiddle);
    release->panel = panelImage->get_gameObject();
    // The panel starts out transparent, whereas the other two windows start with their root
    // switched off.
    release->panel->AddComponent<VantoEngine::CanvasGroup>()->set_alpha(0.0f);
    release->panelTween = release->panel->AddComponent<WidgetKit::KitTween>();
    release->panelTween->duration = Theme::kPickFadeSeconds;
    // The window learns from this event that a fade has ended.
    Bind(release->panelTween->onFinished, release, "OnTweenFinished");
    release->panel->AddComponent<WidgetKit::KitBoxCollider>();
    // The texts and buttons get a parent of their own, which gives the window a handle on them
    // apart from the fading panel. It fills the panel, so the bar's rectangles hold inside it
    // unchanged.
    VantoEngine::GameObject* content = RectObject("Content", release->panel->get_transform());
    Stretch(content);
    release->contentObject = content;
    VantoEngine::Transform* inside = content->get_transform();
    VantoEngine::UI::Text* cost = PickText("Cost", inside, 8.0f);
    // The kit label joins the plain text on the same object, and the window is given the label.
    release->costLabel = cost->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
    release->textKey = scriptrt::StringNew(Keys::kProvinceReleaseCostKey);
    release->confirmObject =
        PickButton("Confirm", "map.pick.confirm", inside, 1, release, "Confirm", sprite)->get_gameObject();
    PickButton("Cancel", "map.pick.cancel", inside, 0, release, "Cancel", sprite);
}
} // namespace Game::Authoring
