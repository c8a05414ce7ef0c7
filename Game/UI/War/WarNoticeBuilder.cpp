// The war notice with its deployment panel and the unit amount window, in the main canvas.

#include <iterator>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/War/AllocationPreset.h"
#include "Game/UI/War/ModuleHostPanelButton.h"
#include "Game/UI/War/RequirementPanel.h"
#include "Game/UI/War/UnitAmountWindow.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/UnitItem.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarNoticeWindow.h"
#include "Game/UI/War/WarTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Sets the text colour in one place for the plain labels of the notice, the unit rows, the
// requirement lines and the amount window.
VantoEngine::UI::Text* NoticeLabel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    return text;
}

// The sprite goes on the button's own image, beside the colour PushButton gave it. The method is
// passed as a string, which the compiler can't check against the target's class, so a renamed
// method has to be renamed in the calls here too.
VantoEngine::UI::Button* NoticeButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                      VantoEngine::Object* target, const char* method, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button = PushButton(name, parent, rect, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(button, target, method);
    return button;
}

// The notice's and the amount window's preset button: the name of the preset its press applies (the window
// sets it) centred over it.
VantoEngine::UI::Text* PresetButton(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Object* window,
                                    const char* method, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button = TextButton("Preset", parent, rect, Theme::kButtonColour, sprite, "");
    Bind(button, window, method);
    // The label is returned, not the button, since it is what the window writes the preset's name
    // to; the true lets the search find it even while it is asleep.
    return button->GetComponentInChildren<VantoEngine::UI::Text>(true);
}

// A row object holding its value label, so that hiding the row hides the label with it.
VantoEngine::UI::Text* RequirementRow(const char* name, VantoEngine::Transform* parent, float y)
{
    VantoEngine::GameObject* row = RectObject(name, parent);
    // The row takes the left half of the notice less a margin of 16 on each side: with a notice
    // 800 wide it runs from 16 to 384. The label's rect is relative to the row, so it starts at 0.
    Place(row, {16.0f, y, Theme::kNoticeWidth / 2.0f - 32.0f, Theme::kNoticeRowHeight});
    return NoticeLabel("Value", row->get_transform(),
                       {0.0f, 0.0f, Theme::kNoticeWidth / 2.0f - 32.0f, Theme::kNoticeRowHeight});
}

// The template every unit type's row is cloned from: name, count, and the button over the row.
UnitItem* UnitRowPrototype(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    // The row is itself the button, and its parts are children lying over it. UnitItem gets
    // pointers to them, so a part added here also has to be stored in the item if the item is to
    // change it.
    VantoEngine::UI::Button* button = PushButton(
        "UnitRow", parent, {0.0f, 0.0f, Theme::kUnitRowWidth, Theme::kNoticeRowHeight}, Theme::kButtonColour);
    VantoEngine::GameObject* row = button->get_gameObject();
    auto* state = button->GetComponent<VantoEngine::UI::Image>();
    state->set_sprite(sprite);
    auto* item = row->AddComponent<UnitItem>();
    item->button = button;
    item->stateImage = state;
    // Both states share one sprite here, so swapping them shows no difference by itself.
    item->enabledSprite = sprite;
    item->disabledSprite = sprite;
    item->tooltipSuffixKey = scriptrt::StringNew(Keys::kUnitTooltipSuffixKey);
    item->alertLineKey = scriptrt::StringNew(Keys::kUnitAlertLineKey);
    const float half = Theme::kUnitRowWidth / 2.0f;
    const float icon = Theme::kUnitIconSize;
    // Centres the icon in the square: with a row 40 high and an icon of 32 the margin is 4 all
    // round.
    const float iconMargin = (Theme::kNoticeRowHeight - icon) / 2.0f;
    // The square round the icon opens the player's detail of the type; the rest of the row the amount window.
    const float square = Theme::kNoticeRowHeight;
    // A child of the row and in front of it, so a press on the square goes to this button and not
    // to the row's.
    VantoEngine::UI::Button* detail =
        PushButton("Detail", row->get_transform(), {0.0f, 0.0f, square, square}, Theme::kButtonColour);
    detail->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    item->detailButton = detail->get_gameObject()->AddComponent<ModuleHostPanelButton>();
    Bind(detail, item->detailButton, "OnClick");
    item->iconImage =
        Panel("Icon", detail->get_transform(), {iconMargin, iconMargin, icon, icon}, Theme::kTextColour, sprite);
    // The icon would otherwise take the presses meant for the button under it.
    item->iconImage->set_raycastTarget(false);
    // Made after the icon and with the same parent, so it is drawn over the icon. It starts asleep
    // and is handed to the detail button as its marker object; like the icon it lets presses
    // through.
    VantoEngine::UI::Image* cover =
        Panel("Cover", detail->get_transform(), {0.0f, 0.0f, square, square}, Theme::kUnitRowDisabledColour, sprite);
    cover->set_raycastTarget(false);
    item->detailButton->markerObject = Asleep(cover->get_gameObject());
    // Two margins and the icon add up to the row's height, so the name starts just where the
    // square ends. With a row of 400 by 40 and a free column of 50, the name runs from 40 to 150,
    // the free count from 150 to 200, the count from 200 to 300 and the pending count from 300 to
    // 400.
    const float nameLeft = 2.0f * iconMargin + icon;
    item->nameText = NoticeLabel("Name", row->get_transform(),
                                 {nameLeft, 0.0f, half - Theme::kUnitFreeWidth - nameLeft, Theme::kNoticeRowHeight});
    item->freeText = NoticeLabel("Free", row->get_transform(),
                                 {half - Theme::kUnitFreeWidth, 0.0f, Theme::kUnitFreeWidth, Theme::kNoticeRowHeight});
    item->countText = NoticeLabel("Count", row->get_transform(), {half, 0.0f, half / 2.0f, Theme::kNoticeRowHeight});
    item->pendingText =
        NoticeLabel("Pending", row->get_transform(), {half * 1.5f, 0.0f, half / 2.0f, Theme::kNoticeRowHeight});
    // The text's own object, so that the pending count can be hidden without touching the rest of
    // the row.
    item->pendingObject = item->pendingText->get_gameObject();
    Bind(button, item, "OnClick");
    // The template itself is not to be seen. Its clones start asleep as well, so whoever makes one
    // has to wake it.
    row->SetActive(false);
    return item;
}

// One line of the requirement panel, counted from its top; the panel's button takes the clicks.
RequirementPanelRow* RequirementLine(const char* name, const char* key, VantoEngine::Transform* panel, float width,
                                     int32_t line)
{
    VantoEngine::GameObject* row = RectObject(name, panel);
    const float y = Theme::kRequirementHeight - 4.0f - static_cast<float>(line + 1) * Theme::kRequirementRowHeight;
    Place(row, {8.0f, y, width - 16.0f, Theme::kRequirementRowHeight});
    VantoEngine::UI::Text* text =
        NoticeLabel("Value", row->get_transform(), {0.0f, 0.0f, width - 16.0f, Theme::kRequirementRowHeight});
    text->set_raycastTarget(false);
    return RequirementPanelRow::New(row, text, key);
}

// The shown side's requirement at the top of the deployment area; a click takes the side's action.
RequirementPanel* BuildRequirementPanel(VantoEngine::Transform* parent, float width, float top,
                                        UnitDeploymentPanel* deployment, VantoEngine::Sprite* sprite)
{
    // Placed by its lower edge, so that its upper edge meets the given top. The press is bound to
    // the deployment panel, not to the RequirementPanel added to the same object below.
    VantoEngine::UI::Button* button =
        NoticeButton("Requirement", parent, {0.0f, top - Theme::kRequirementHeight, width, Theme::kRequirementHeight},
                     deployment, "ShowRequirementResult", sprite);
    VantoEngine::GameObject* object = button->get_gameObject();
    auto* panel = object->AddComponent<RequirementPanel>();
    VantoEngine::Transform* transform = object->get_transform();
    panel->economyRow = RequirementLine("Economy", Keys::kRequirementEconomyKey, transform, width, 0);
    panel->stateRow = RequirementLine("State", Keys::kRequirementStateKey, transform, width, 1);
    panel->percentRow = RequirementLine("Percent", Keys::kRequirementPercentKey, transform, width, 2);
    panel->countRow = RequirementLine("Count", Keys::kRequirementCountKey, transform, width, 0);
    // Hidden as a whole with its rows until it is woken through the deployment panel's pointer to
    // it.
    object->SetActive(false);
    return panel;
}

// The window hangs directly under the canvas, not under the panel that opens it, so it is neither
// placed by that panel nor hidden with it. Everything seen of it lies under one Root child.
UnitAmountWindow* BuildAmountWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<UnitAmountWindow>("UnitAmountWindow", canvas);
    window->titleKey = scriptrt::StringNew(Keys::kUnitAmountTitleKey);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::AmountDialogRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kAmountWidth;

    const VantoEngine::Rect track = Theme::AmountSliderRect();
    VantoEngine::UI::Image* background = Panel("Slider", panel, track, Theme::kSliderTrackColour, sprite);
    // The area spans the whole track and gives the fill its frame, so the fill can reach from one
    // end of the track to the other.
    VantoEngine::GameObject* fillArea = RectObject("FillArea", background->get_transform());
    Stretch(fillArea);
    // The fill has no size of its own: the slider gets its rect through set_fill and stretches it
    // with the value.
    VantoEngine::UI::Image* fill =
        Panel("Fill", fillArea->get_transform(), {0.0f, 0.0f, 0.0f, 0.0f}, Theme::kSliderFillColour, sprite);
    // Presses and drags on the filled part have to reach the track behind it, which is the
    // slider's target graphic.
    fill->set_raycastTarget(false);
    auto* slider = background->get_gameObject()->AddComponent<VantoEngine::UI::Slider>();
    slider->set_targetGraphic(background);
    slider->set_fill(RectOf(fill->get_gameObject()));
    Bind(slider->get_valueChanged(), window, "OnSliderChanged");
    window->slider = slider;

    window->valueText = NoticeLabel("Value", panel, {16.0f, 112.0f, width / 2.0f - 16.0f, 32.0f});
    window->lockedText = NoticeLabel("Locked", panel, {width / 2.0f, 112.0f, width / 2.0f - 16.0f, 32.0f});
    // Three buttons share the width left by four gaps of 16. With a width of 400 each is 112 wide
    // and they start at 16, 144 and 272; the last ends at 384, again 16 from the edge.
    const float buttonWidth = (width - 64.0f) / 3.0f;
    window->presetLabel =
        PresetButton(panel, {16.0f, 16.0f, buttonWidth, Theme::kNoticeButtonHeight}, window, "ApplyPreset", sprite);
    CaptionedButton("Confirm", Keys::kUnitAmountConfirmKey, panel,
                    {32.0f + buttonWidth, 16.0f, buttonWidth, Theme::kNoticeButtonHeight}, window, "Confirm", sprite);
    CaptionedButton("Close", Keys::kWarWindowCloseKey, panel,
                    {48.0f + 2.0f * buttonWidth, 16.0f, buttonWidth, Theme::kNoticeButtonHeight}, window, "Hide",
                    sprite);
    // Only the Root child is put to sleep; the object carrying the window component is left as it
    // is, and the window gets the child through its root field.
    root->SetActive(false);
    window->root = root;
    return window;
}
} // namespace

// Fills the given rect from the top with the requirement panel, the unit rows and the button line.
// The canvas is needed only for the amount window: each call makes one of its own there, so two
// deployment panels don't share a window.
UnitDeploymentPanel* WarBuilder::BuildDeploymentPanel(const char* name, VantoEngine::Transform* parent,
                                                      VantoEngine::Rect rect, VantoEngine::Transform* canvas,
                                                      VantoEngine::Sprite* sprite)
{
    const float button = Theme::kNoticeButtonWidth;
    const float buttonHeight = Theme::kNoticeButtonHeight;
    VantoEngine::GameObject* deployment = RectObject(name, parent);
    Place(deployment, rect);
    auto* deploymentPanel = deployment->AddComponent<UnitDeploymentPanel>();
    // The unit rows one under the other from below the requirement panel down to the buttons.
    const float itemsBottom = buttonHeight + 8.0f;
    // The column fills what the other two leave. With a rect 500 high, a requirement panel of 100
    // and buttons of 40 it starts at 48 and is 348 high, so it ends at 396, 4 below the
    // requirement panel.
    deploymentPanel->itemParent = Column(
        "Items", deployment->get_transform(),
        {0.0f, itemsBottom, Theme::kUnitRowWidth, rect.get_height() - Theme::kRequirementHeight - 4.0f - itemsBottom},
        {Theme::kUnitRowWidth, Theme::kNoticeRowHeight});
    // A child of the deployment panel and not of the column, so the sleeping template is never one
    // of the column's rows.
    deploymentPanel->itemPrototype = UnitRowPrototype(deployment->get_transform(), sprite);
    deploymentPanel->placementAnchor = RectOf(deployment);
    // The button sits in an object of its own, so that hiding this object takes the button away
    // without touching the rows or the requirement panel.
    VantoEngine::GameObject* playerOnly = RectObject("PlayerOnly", deployment->get_transform());
    Place(playerOnly, {0.0f, 0.0f, button, buttonHeight});
    CaptionedButton("CommitAll", Keys::kUnitCommitAllKey, playerOnly->get_transform(),
                    {0.0f, 0.0f, button, buttonHeight}, deploymentPanel, "CommitAll", sprite);
    deploymentPanel->playerOnlyObject = playerOnly;
    // The top passed is the rect's height, as the new panel is placed in the deployment object's
    // own space and not in the parent's.
    deploymentPanel->requirementPanel = BuildRequirementPanel(deployment->get_transform(), rect.get_width(),
                                                              rect.get_height(), deploymentPanel, sprite);
    deploymentPanel->amountWindow = BuildAmountWindow(canvas, sprite);
    return deploymentPanel;
}

void WarBuilder::BuildWarNoticeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<WarNoticeWindow>("WarNoticeWindow", canvas);
    // It waits behind a popup that is up, as the declaration's message is when its answer opens the front.
    window->queueMode = 1;
    // It must be answered: Escape leaves it up, or its front would wait unstarted with nothing to ask again.
    window->closesOnEscape = false;
    // The scene carries the title key: a saved scene gives an unset one back empty, not missing.
    window->titleKey = scriptrt::StringNew(Keys::kWarNoticeTitleKey);
    // Keys and fractions are paired by index. The loop runs over the fractions, so the key table
    // needs at least as many entries; a fraction added alone would read past its end.
    window->presets = scriptrt::List<AllocationPreset*>::New();
    for (size_t i = 0; i < std::size(Theme::kNoticePresetFractions); ++i)
        window->presets->Add(AllocationPreset::New(Keys::kWarNoticePresetKeys[i], Theme::kNoticePresetFractions[i]));
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::NoticeRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kNoticeWidth;
    const float height = Theme::kNoticeHeight;
    const float button = Theme::kNoticeButtonWidth;
    const float buttonHeight = Theme::kNoticeButtonHeight;

    // Measured from the notice's upper edge: the title, 32 high, leaves 12 above it, and the
    // preset and details buttons start 44 lower down.
    window->titleLabel = NoticeLabel("Title", panel, {16.0f, height - 44.0f, width - 32.0f, 32.0f});
    window->presetLabel =
        PresetButton(panel, {16.0f, height - 88.0f, button, buttonHeight}, window, "ApplyCurrentPreset", sprite);
    CaptionedButton("Details", Keys::kWarNoticeDetailsKey, panel,
                    {32.0f + button, height - 88.0f, button, buttonHeight}, window, "ShowDetails", sprite);

    VantoEngine::GameObject* details = RectObject("Details", panel);
    // The left half between the button lines. With a height of 560 it runs from 64 to 464, and the
    // upper buttons start at 472, so 8 stay free between them.
    Place(details, {0.0f, 64.0f, width / 2.0f, height - 160.0f});
    VantoEngine::Transform* area = details->get_transform();
    // Relative to the details area, the first row ending flush with its upper edge. With the area
    // 400 high and rows of 32, the rows lie at 368, 336, 304 and 272.
    const float top = height - 160.0f - Theme::kNoticeRowHeight;
    window->countLabel = NoticeLabel("Count", area, {16.0f, top, width / 2.0f - 32.0f, Theme::kNoticeRowHeight});
    window->firstRequirementLabel = RequirementRow("FirstRequirement", area, top - Theme::kNoticeRowHeight);
    window->secondRequirementLabel = RequirementRow("SecondRequirement", area, top - 2.0f * Theme::kNoticeRowHeight);
    window->preparationLabel =
        NoticeLabel("Preparation", area,
                    {16.0f, top - 3.0f * Theme::kNoticeRowHeight, width / 2.0f - 32.0f, Theme::kNoticeRowHeight});
    // The details start hidden, and the window reaches them through detailsObject. The rows inside
    // stay awake themselves, so waking this one object shows them together.
    details->SetActive(false);
    window->detailsObject = details;

    // The same band of height as the details but in the right half, so showing or hiding the
    // details moves nothing here.
    window->deploymentPanel = BuildDeploymentPanel(
        "Deployment", panel, {width / 2.0f, 64.0f, width / 2.0f - 16.0f, height - 160.0f}, canvas, sprite);

    // Accept and Decline are placed from the right edge with 16 between them: in a notice 800 wide
    // with buttons of 150, Accept runs from 468 to 618 and Decline from 634 to 784.
    window->acceptButton =
        CaptionedButton("Accept", Keys::kWarNoticeAcceptKey, panel,
                        {width - 32.0f - 2.0f * button, 16.0f, button, buttonHeight}, window, "Accept", sprite);
    DarkCaption(window->acceptButton);
    CaptionedButton("Decline", Keys::kWarNoticeDeclineKey, panel, {width - 16.0f - button, 16.0f, button, buttonHeight},
                    window, "Decline", sprite);
    // As wide as Accept and straight above it, with 8 between the two: Accept ends at 16 plus the
    // button height, and the hint starts at 24 plus it.
    VantoEngine::UI::Text* hint =
        NoticeLabel("AcceptHint", panel, {width - 32.0f - 2.0f * button, 24.0f + buttonHeight, button, buttonHeight});
    // The hint only tells something, so it must not catch presses meant for what lies behind it.
    hint->set_raycastTarget(false);
    window->acceptHint = hint->get_gameObject();
    window->acceptHint->SetActive(false);
    // Put to sleep last, when its parts are built and bound, so the notice is not seen before it
    // is opened.
    root->SetActive(false);
    window->root = root;
}
} // namespace Game::Authoring
