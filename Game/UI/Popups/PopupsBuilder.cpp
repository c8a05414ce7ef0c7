// The popup window with its answers and option rows; the windows on the widget kit: the hover tooltip
// window and the scenario event popup, and the event report window beside them.

#include "Game/UI/Popups/PopupsBuilder.h"

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/ContentSizeLayout.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Popups/EventReportWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/PopupsTheme.h"
#include "Game/UI/Popups/ReportWindow.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Packages/WidgetKit/KitBoxCollider.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"
#include "UILibrary/Masking/RectMask2D.h"
#include <initializer_list>

namespace Game::Authoring
{
namespace
{
// An object placed from the bottom of a parent of the given height, held at the same distance from its
// top when the parent's height changes.
void KeptToTop(VantoEngine::GameObject* gameObject, float parentHeight)
{
    VantoEngine::RectTransform* at = RectOf(gameObject);
    const VantoEngine::Vector2 position = at->get_anchoredPosition();
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_anchoredPosition({position.x, position.y - parentHeight});
}
} // namespace

namespace
{
WidgetKit::KitLabel* KitText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    return text->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
}

VantoEngine::UI::Button* AnswerButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                      PopupWindow* popup, const char* method)
{
    VantoEngine::UI::Button* button =
        PushButton(name, parent, {0.0f, 0.0f, Theme::kPopupCellWidth, Theme::kPopupCellHeight}, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(button, popup, method);
    return button;
}

// The two answers keep fixed captions; the extra button's caption is the message's own.
VantoEngine::UI::Button* CaptionedAnswerButton(const char* name, const char* captionKey, VantoEngine::Transform* parent,
                                               VantoEngine::Sprite* sprite, PopupWindow* popup, const char* method)
{
    VantoEngine::UI::Button* button = AnswerButton(name, parent, sprite, popup, method);
    ButtonCaption(button, captionKey);
    return button;
}
} // namespace

PopupWindow* PopupsBuilder::BuildPopupWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::PopupRect();
    VantoEngine::Transform* panel = nullptr;
    auto* popup = WindowWithRoot<PopupWindow>("PopupWindow", canvas, area, Theme::kPopupColour, sprite, &panel);
    const float width = Theme::kPopupWidth;
    const float height = Theme::kPopupHeight;
    popup->titleLabel = Label("Title", panel, {16.0f, height - 48.0f, width - 32.0f, 32.0f}, "");
    popup->textArea = RectObject("TextArea", panel);
    const float textBottom = Theme::PopupChipRect().get_yMax() + 8.0f;
    const float textHeight = height - 56.0f - textBottom;
    Place(popup->textArea, {16.0f, textBottom, width - 32.0f, textHeight});
    popup->textLabel = Label("Text", popup->textArea->get_transform(), {0, 0, width - 32.0f, textHeight}, "");
    popup->pictureArea = RectObject("PictureArea", panel);
    Place(popup->pictureArea, {width - 96.0f, height - 112.0f, 80.0f, 64.0f});
    popup->picture =
        Panel("Picture", popup->pictureArea->get_transform(), {0, 0, 80.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    popup->titleObject = popup->titleLabel->get_gameObject();
    popup->entryChip = BuildItemChip(panel, Theme::PopupChipRect(), sprite);
    popup->optionsContainer = RectObject("OptionRows", panel);
    const VantoEngine::Rect rows = Theme::PopupOptionsRect();
    Place(popup->optionsContainer, rows);
    StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(popup->optionsContainer);
    popup->optionRowPrefab =
        BuildActionRow("OptionRow", panel, {0.0f, 0.0f, rows.get_width(), Theme::kPopupOptionRowHeight}, sprite);

    VantoEngine::GameObject* options = RectObject("Options", panel);
    // The answers stand on the panel's bottom margin, centred; the touch layout makes them taller, so their
    // area holds that height and they grow upward into it, never out of the panel.
    static_assert(Theme::kPopupAnswersHeight == Theme::kPopupCellHeight * PopupWindow::kTouchCellHeightFactor);
    Place(options, {16.0f, 12.0f, width - 32.0f, Theme::kPopupAnswersHeight});
    popup->optionGrid = options->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    popup->optionGrid->set_alignment(VantoEngine::UI::LayoutAlignment::LowerCenter);
    popup->optionGrid->set_cellSize({Theme::kPopupCellWidth, Theme::kPopupCellHeight});
    popup->optionGrid->set_spacing({16.0f, 0.0f});
    popup->firstAnswerButton =
        CaptionedAnswerButton("First", "popup.answer.first", options->get_transform(), sprite, popup, "ChooseFirst");
    popup->secondAnswerButton =
        CaptionedAnswerButton("Second", "popup.answer.second", options->get_transform(), sprite, popup, "ChooseSecond")
            ->get_gameObject();
    popup->extraButtonArea = RectObject("ExtraArea", options->get_transform());
    VantoEngine::UI::Button* extra =
        AnswerButton("Extra", popup->extraButtonArea->get_transform(), sprite, popup, "ChooseSecond");
    // It fills its cell, as the answers beside it fill theirs, so the touch layout makes it as tall as they are.
    Stretch(extra->get_gameObject());
    popup->extraButtonLabel =
        Label("Caption", extra->get_transform(), {0, 0, Theme::kPopupCellWidth, Theme::kPopupCellHeight}, "");
    Stretch(popup->extraButtonLabel->get_gameObject());
    popup->extraButtonLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    return popup;
}

void PopupsBuilder::BuildHoverTooltipWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<HoverTooltipWindow>("HoverTooltip", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Centre(root, Theme::kHoverLabelWidth, Theme::kHoverLabelHeight);
    window->tween = FadedPanel(root, window, Theme::kHoverFadeSeconds);
    VantoEngine::UI::Image* back = Panel("Background", root->get_transform(), {}, Theme::kHoverColour, sprite);
    Centre(back->get_gameObject(), Theme::kHoverLabelWidth, Theme::kHoverLabelHeight);
    window->background = back->get_gameObject()->AddComponent<WidgetKit::KitWidget>();
    window->background->border = {Theme::kHoverBorder, Theme::kHoverBorder, Theme::kHoverBorder, Theme::kHoverBorder};
    // The tooltip is shown to be read, never clicked: it takes no hits from the widgets under it.
    back->set_raycastTarget(false);

    window->label = KitText("Label", root->get_transform(), {});
    Centre(window->label->get_gameObject(), Theme::kHoverLabelWidth, Theme::kHoverLabelHeight);
    window->label->GetText()->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    window->label->GetText()->set_raycastTarget(false);
}

void PopupsBuilder::BuildEventReportWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::WindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    auto* window = WindowRoot<EventReportWindow>("EventReportWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), area, Theme::kWindowColour, sprite)->get_transform();
    root->SetActive(false);
    window->root = root;

    window->reportTitle = Label("Title", panel, {16.0f, height - 48.0f, width - 32.0f, 32.0f}, "");
    window->reportText = Label("Text", panel, {16.0f, 168.0f, width - 32.0f, height - 224.0f}, "");
    VantoEngine::UI::Text** labels[] = {&window->effectLabel1, &window->effectLabel2, &window->effectLabel3,
                                        &window->effectLabel4};
    const char* rows[] = {"Effect1", "Effect2", "Effect3", "Effect4"};
    for (int i = 0; i < 4; ++i)
    {
        VantoEngine::GameObject* row = RectObject(rows[i], panel);
        Place(row, {16.0f, 64.0f + static_cast<float>(3 - i) * Theme::kReportEffectHeight, width - 32.0f,
                    Theme::kReportEffectHeight});
        *labels[i] = Label("Value", row->get_transform(), {0.0f, 0.0f, width - 32.0f, Theme::kReportEffectHeight}, "");
    }
    VantoEngine::UI::Button* confirm = PushButton(
        "Confirm", panel,
        {(width - Theme::kReportButtonWidth) / 2.0f, 12.0f, Theme::kReportButtonWidth, Theme::kReportButtonHeight},
        Theme::kButtonColour);
    confirm->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(confirm, window, "Confirm");
}

void PopupsBuilder::BuildReportWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ReportWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kReportWindowMargin;
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<ReportWindow>("ReportWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    window->titleLabel = ValueText("Title", panel,
                                   {margin, height - margin - Theme::kReportTitleHeight,
                                    width - 2.0f * margin - Theme::kReportCloseRoom, Theme::kReportTitleHeight});
    window->bodyLabel = ValueText(
        "Body", panel, {margin, margin, width - 2.0f * margin, height - 3.0f * margin - Theme::kReportTitleHeight});
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");
}

void PopupsBuilder::BuildScenarioEventPopup(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::EventPopupRect();
    const float width = area.get_width();
    const float height = area.get_height();
    auto* popup = WindowRoot<ScenarioEventPopup>("ScenarioEventPopup", canvas);
    VantoEngine::UI::Image* panelImage = EdgedPanel(popup->get_transform(), area, Theme::kWindowColour, sprite);
    popup->panel = panelImage->get_gameObject();
    // Held at the screen's middle whatever size the event gives it.
    VantoEngine::RectTransform* panelRect = RectOf(popup->panel);
    panelRect->set_anchorMin({0.5f, 0.5f});
    panelRect->set_anchorMax({0.5f, 0.5f});
    panelRect->set_pivot({0.5f, 0.5f});
    panelRect->set_anchoredPosition({0.0f, 0.0f});
    popup->panelTween = FadedPanel(popup->panel, popup, Theme::kEventFadeSeconds);
    popup->panel->AddComponent<WidgetKit::KitBoxCollider>();
    popup->colliderSize = {width, height, 1.0f};
    popup->narrowWidth = Theme::kEventPopupWidth;
    popup->wideWidth = Theme::kEventPopupWideWidth;
    popup->margin = Theme::kEventPopupScreenMargin;
    popup->chromeHeight = Theme::kEventPopupChromeHeight;
    VantoEngine::Transform* panel = popup->panel->get_transform();

    const float margin = Theme::kEventPopupMargin;
    const float headerWidth = Theme::kEventTargetFlagWidth + Theme::kEventTargetNameWidth + margin;
    popup->eventTitleLabel =
        KitText("Title", panel, {margin, height - 44.0f, width - 3.0f * margin - headerWidth, 32.0f});
    KeptToTop(popup->eventTitleLabel->get_gameObject(), height);
    // The target nation's flag and name at the title line's end, shown when it is not the player's.
    VantoEngine::GameObject* header = RectObject("Target", panel);
    Place(header, {width - margin - headerWidth, height - 44.0f, headerWidth, 32.0f});
    KeptToTop(header, height);
    popup->targetHeader = header;
    popup->targetFlag = Panel("Flag", header->get_transform(),
                              {0.0f, (32.0f - Theme::kEventTargetFlagHeight) / 2.0f, Theme::kEventTargetFlagWidth,
                               Theme::kEventTargetFlagHeight},
                              Theme::kUsableColour, sprite);
    popup->targetNameLabel =
        KitText("Name", header->get_transform(),
                {Theme::kEventTargetFlagWidth + margin, 0.0f, Theme::kEventTargetNameWidth, 32.0f});
    // The header is a button: it takes the camera to the nation.
    auto* focus = header->AddComponent<VantoEngine::UI::Button>();
    focus->set_targetGraphic(popup->targetFlag);
    Bind(focus, popup, "FocusTarget");
    header->SetActive(false);
    // The picture and the text side by side.
    const PictureRow body =
        PictureBesideText(panel, {margin, height - 156.0f, width - 2.0f * margin, 96.0f}, {128.0f, 96.0f}, margin);
    KeptToTop(body.textParent->get_gameObject(), height);
    popup->picture = body.picture;
    popup->textLabel = KitText("Text", body.textParent, {0.0f, 0.0f, width - 2.0f * margin, 96.0f});
    TakesTheRest(popup->textLabel->get_gameObject());

    // The grid sets its own local position from its parent's origin: that parent stands on the panel's
    // margin, so the options keep it on every side. The parent is the options' view: it clips them, and
    // the popup moves them under it as its scroll bar moves.
    const float view = height - Theme::kEventPopupChromeHeight;
    VantoEngine::GameObject* optionArea = RectObject("OptionArea", panel);
    Place(optionArea, {margin, margin, Theme::kEventOptionWidth, view});
    optionArea->AddComponent<VantoEngine::UI::RectMask2D>();
    popup->optionView = RectOf(optionArea);
    VantoEngine::GameObject* options = RectObject("Options", optionArea->get_transform());
    Place(options, {0.0f, 0.0f, Theme::kEventOptionWidth, Theme::kEventOptionHeight});
    popup->grid = options->AddComponent<WidgetKit::KitGrid>();
    popup->grid->perLine = 1;
    popup->grid->cellWidth = Theme::kEventOptionWidth;
    popup->grid->cellHeight = Theme::kEventOptionHeight;
    options->AddComponent<WidgetKit::KitWidget>();
    popup->container = options->AddComponent<ContentSizeLayout>();
    popup->container->direction = ContentSizeLayout::kVertical;
    popup->container->minWidth = Theme::kEventOptionWidth;
    VantoEngine::GameObject* bar = VantoEngine::UI::ControlFactory::CreateScrollbar(FactoryResources(sprite));
    bar->set_name(scriptrt::StringNew("Scrollbar"));
    bar->get_transform()->SetParent(panel, false);
    // In the room the popup gains when it widens, right of the options.
    const float room = Theme::kEventPopupWideWidth - Theme::kEventPopupWidth;
    Place(bar, {margin + Theme::kEventOptionWidth + (room - Theme::kEventScrollbarWidth) / 2.0f, margin,
                Theme::kEventScrollbarWidth, view});
    popup->scrollbar = bar->GetComponent<VantoEngine::UI::Scrollbar>();
    popup->scrollbar->ChangeDirection(VantoEngine::UI::ScrollbarDirection::Upward, false);
    bar->SetActive(false);

    // The option template sleeps beside the panel; the popup copies it into the container.
    VantoEngine::UI::Button* button =
        PushButton("OptionItem", popup->get_transform(),
                   {0.0f, 0.0f, Theme::kEventOptionWidth, Theme::kEventOptionHeight}, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::GameObject* prototype = button->get_gameObject();
    RectOf(prototype)->set_pivot({0.0f, 1.0f});
    prototype->AddComponent<WidgetKit::KitWidget>();
    auto* item = prototype->AddComponent<ScenarioEventOptionItem>();
    const float half = Theme::kEventOptionWidth / 2.0f;
    item->label = KitText("Caption", prototype->get_transform(), {8.0f, 0.0f, half - 8.0f, Theme::kEventOptionHeight});
    // The outcome rows stack down the button's second half; their template sleeps beside them.
    const float rowWidth = half - 8.0f;
    item->rowParent = Column("Outcomes", prototype->get_transform(), {half, 0.0f, rowWidth, Theme::kEventOptionHeight},
                             {rowWidth, Theme::kEventOutcomeRowHeight})
                          ->get_transform();
    item->rowPrefab = BuildActionRow("OutcomeRow", prototype->get_transform(),
                                     {half, 0.0f, rowWidth, Theme::kEventOutcomeRowHeight}, sprite);
    // A tap anywhere on the option chooses it: the rows take none of it.
    item->rowPrefab->tooltipEnabled = false;
    for (VantoEngine::UI::Graphic* graphic :
         std::initializer_list<VantoEngine::UI::Graphic*>{item->rowPrefab->icon, item->rowPrefab->flagImage,
                                                          item->rowPrefab->titleText, item->rowPrefab->detailText})
        graphic->set_raycastTarget(false);
    // Read on the button's middle line, as the other windows' answers are.
    item->label->GetText()->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    Bind(button, item, "OnClick");
    prototype->SetActive(false);
    popup->optionPrefab = prototype;

    popup->RegisterWith(canvas->get_gameObject()->AddComponent<ScenarioEventPopupHolder>());
}
} // namespace Game::Authoring
