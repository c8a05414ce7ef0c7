// The tutorial window on the widget kit, in the main canvas beside the screen registry that holds it.

#include "Game/UI/Tutorials/TutorialsBuilder.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Tutorials/TutorialWindow.h"
#include "Game/UI/Tutorials/TutorialsTheme.h"
#include "Packages/WidgetKit/KitBoxCollider.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Makes an empty Text in the theme's text colour and puts a KitLabel on the same object. The
// caller gets the KitLabel, so Text settings such as alignment have to go through its GetText().
WidgetKit::KitLabel* TutorialText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    return text->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
}

// Both page buttons share a row 12 above the panel's bottom edge and the same size, so only x
// differs between calls. The method is passed as a string, so the compiler won't notice if the
// window's method is renamed. It returns the button's object rather than the control, because that
// is what the window's fields hold.
VantoEngine::GameObject* PageButton(const char* name, const char* captionKey, VantoEngine::Transform* panel, float x,
                                    TutorialWindow* window, const char* method, VantoEngine::Sprite* sprite)
{
    return CaptionedButton(name, captionKey, panel,
                           {x, 12.0f, Theme::kTutorialButtonWidth, Theme::kTutorialButtonHeight}, window, method,
                           sprite)
        ->get_gameObject();
}
} // namespace

// Positions are measured from the panel's bottom left corner with y going up, and most are derived
// from the window's width and height. The rows fit only while the height is above 184, or the text
// area has no height left, and the width is above 328, or the "seen" caption has no width left.
// Each control that the window drives later is stored in one of its fields here.
void TutorialsBuilder::BuildTutorialWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::WindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    auto* window = WindowRoot<TutorialWindow>("TutorialWindow", canvas);
    VantoEngine::UI::Image* panelImage = EdgedPanel(window->get_transform(), area, Theme::kWindowColour, sprite);
    window->panel = panelImage->get_gameObject();
    // A CanvasGroup's alpha covers everything below its object, so the whole window starts
    // invisible, whatever its children's own colours are.
    window->panel->AddComponent<VantoEngine::CanvasGroup>()->set_alpha(0.0f);
    window->panelTween = window->panel->AddComponent<WidgetKit::KitTween>();
    window->panelTween->duration = Theme::kTutorialFadeSeconds;
    Bind(window->panelTween->onFinished, window, "OnTweenFinished");
    window->panel->AddComponent<WidgetKit::KitBoxCollider>();
    VantoEngine::Transform* panel = window->panel->get_transform();

    // The title spans from height - 44 to height - 12 and stops 56 short of the right edge, which
    // leaves the corner free for the close button.
    window->titleLabel = TutorialText("Title", panel, {16.0f, height - 44.0f, width - 72.0f, 32.0f});
    // A guide that opens with its screen must be closable while the player is at it.
    CornerCloseButton(panel, {width, height}, sprite, window, "Close");
    // The page's picture with its text beside it, from below the title down to the "don't show" row over the
    // page buttons.
    const float toggleBottom = 24.0f + Theme::kTutorialButtonHeight;
    // With a button height of 36 and a toggle size of 28, the don't-show row starts at 12 + 36 +
    // 12 = 60, and the text starts at 60 + 28 + 8 = 96.
    const float textBottom = toggleBottom + Theme::kTutorialToggleSize + 8.0f;
    // The guide-or-hint switch has its row under the title.
    const float switchBottom = height - 52.0f - Theme::kTutorialToggleSize;
    // What remains between the switch row and the don't-show row, with a gap of 8 at each end:
    // (height - 80) - 8 - 96 = height - 184. The space for the switch row is kept even while that
    // row is hidden.
    const float textHeight = switchBottom - 8.0f - textBottom;
    // The row ends at width - 40, which leaves 8 before the scroll bar at width - 32. The text
    // must go under the returned textParent, not the panel. Its width is what the picture and the
    // 16 gap leave: width - 56 - 128 - 16 = width - 200.
    const PictureRow body = PictureBesideText(panel, {16.0f, textBottom, width - 56.0f, textHeight},
                                              {Theme::kTutorialPictureSize, Theme::kTutorialPictureSize}, 16.0f);
    window->pictureWidget = body.picture;
    window->textLabel =
        TutorialText("Text", body.textParent, {0.0f, 0.0f, width - 72.0f - Theme::kTutorialPictureSize, textHeight});
    TakesTheRest(window->textLabel->get_gameObject());
    VantoEngine::GameObject* bar = RectObject("ScrollBar", panel);
    Place(bar, {width - 32.0f, textBottom, 16.0f, textHeight});
    bar->AddComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    bar->AddComponent<VantoEngine::UI::Scrollbar>();
    window->scrollBar = bar->AddComponent<WidgetKit::KitScrollBar>();

    window->previousButton =
        PageButton("Previous", "tutorial.previous", panel, 16.0f, window, "ShowPreviousPage", sprite);
    window->nextButton = PageButton("Next", "tutorial.next", panel, width - 16.0f - Theme::kTutorialButtonWidth, window,
                                    "ShowNextPage", sprite);
    // Centred between the page buttons: Previous covers 16 to 112, and Next covers the last 112 up
    // to a margin of 16.
    window->pageLabel = TutorialText("Page", panel,
                                     {(width - Theme::kTutorialButtonWidth) / 2.0f, 12.0f, Theme::kTutorialButtonWidth,
                                      Theme::kTutorialButtonHeight});
    window->pageLabel->GetText()->set_alignment(VantoEngine::TextAnchor::MiddleCenter);

    const float toggle = Theme::kTutorialToggleSize;
    window->dontShowToggle = KitCheckBox("DontShow", panel, {16.0f, toggleBottom, toggle, toggle}, sprite);
    const float half = width / 2.0f;
    // The caption starts 8 right of the box, at 52, and ends at half - 16, so it stays clear of
    // the hint row, which begins at half.
    VantoEngine::UI::Text* dontShow =
        KeyedCaption(panel, {24.0f + toggle, toggleBottom, half - 40.0f - toggle, toggle}, "tutorial.dontShow");
    dontShow->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // KeyedCaption takes no object name, so the name is set afterwards. The same goes for the
    // other two captions.
    dontShow->get_gameObject()->set_name(scriptrt::StringNew("DontShowCaption"));
    Bind(window->dontShowToggle->onChange, window, "OnDontShowChanged");

    // A hint's own row, right of the don't-show box: its seen box and its close button.
    window->hintRow = RectObject("HintRow", panel);
    Place(window->hintRow, {half, toggleBottom, half - 16.0f, toggle});
    VantoEngine::Transform* hintRow = window->hintRow->get_transform();
    window->seenToggle = KitCheckBox("Seen", hintRow, {0.0f, 0.0f, toggle, toggle}, sprite);
    Bind(window->seenToggle->onChange, window, "OnSeenToggled");
    const float closeWidth = Theme::kTutorialButtonWidth;
    // Coordinates here are relative to the hint row. The caption runs from 36 to half - 128, and
    // the close button from half - 112 to the row's end at half - 16, so 16 stays free between
    // them.
    VantoEngine::UI::Text* seen =
        KeyedCaption(hintRow, {toggle + 8.0f, 0.0f, half - 40.0f - toggle - closeWidth, toggle}, "tutorial.seen");
    seen->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    seen->get_gameObject()->set_name(scriptrt::StringNew("SeenCaption"));
    CaptionedButton("CloseHint", "tutorial.closeHint", hintRow, {half - 16.0f - closeWidth, 0.0f, closeWidth, toggle},
                    window, "CloseHint", sprite);
    // Hiding the row's object hides its box, caption and button together. The row starts hidden,
    // as does the switch row below, and stays so until something activates it.
    window->hintRow->SetActive(false);

    window->switchRow = RectObject("SwitchRow", panel);
    Place(window->switchRow, {16.0f, switchBottom, width - 72.0f, toggle});
    window->switchToggle =
        KitCheckBox("Switch", window->switchRow->get_transform(), {0.0f, 0.0f, toggle, toggle}, sprite);
    // The starting value is set before the handler is bound, so setting it can't reach
    // OnSwitchChanged while the window is still being built.
    window->switchToggle->set_value(true);
    Bind(window->switchToggle->onChange, window, "OnSwitchChanged");
    VantoEngine::UI::Text* switchCaption = KeyedCaption(
        window->switchRow->get_transform(), {toggle + 8.0f, 0.0f, width - 80.0f - toggle, toggle}, "tutorial.switch");
    switchCaption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    switchCaption->get_gameObject()->set_name(scriptrt::StringNew("SwitchCaption"));
    window->switchRow->SetActive(false);

    // The registry sits on the canvas's own object, not on the window. Each call of this method
    // adds one, so build the window once per canvas.
    canvas->get_gameObject()->AddComponent<ScreenRegistry>();
}
} // namespace Game::Authoring
