// The popup window with its answers and option rows; the windows on the widget kit: the hover tooltip
// window and the scenario event popup, and the event report window beside them.

#include "Game/UI/Popups/PopupsBuilder.h"

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/ContentSizeLayout.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Foundation/IconRow.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Popups/EventReportWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/PopupsTheme.h"
#include "Game/UI/Popups/ReportWindow.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/Popups/ScenarioEventRows.h"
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
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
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
    // The position is measured from the parent's bottom edge, so taking parentHeight off it
    // restates it from the top edge: a y of height - 44 becomes -44, whatever the height is.
    // parentHeight must be the same height the object was placed with, or the object lands off by
    // the difference. The anchor is the left edge too, so a wider parent does not move it
    // sideways.
    VantoEngine::RectTransform* at = RectOf(gameObject);
    const VantoEngine::Vector2 position = at->get_anchoredPosition();
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_anchoredPosition({position.x, position.y - parentHeight});
}
} // namespace

namespace
{
// Hung from the parent's top left: x across, `top` down to the object's own top.
VantoEngine::GameObject* HungFromTop(const char* name, VantoEngine::Transform* parent, float x, float top, float width,
                                     float height)
{
    VantoEngine::GameObject* gameObject = RectObject(name, parent);
    VantoEngine::RectTransform* at = RectOf(gameObject);
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_pivot({0.0f, 1.0f});
    // `top` counts downward as a positive number while the engine's y grows upward, hence the
    // minus. With the pivot at the top left, a later change of height moves the bottom edge only,
    // which lets blocks built with height 0 be given their real height afterwards.
    at->set_anchoredPosition({x, -top});
    at->set_sizeDelta({width, height});
    return gameObject;
}

// A row's flag or icon at its start, vertically centred; it shows what it is given, untinted.
VantoEngine::UI::Image* RowIcon(VantoEngine::Transform* row, float rowHeight, VantoEngine::Sprite* sprite)
{
    // Half of the height left over goes below the icon: in a row of 30 an icon of 20 would stand
    // at 5. White as the tint leaves the sprite's own colours unchanged.
    VantoEngine::UI::Image* icon = Panel(
        "Icon", row,
        {0.0f, (rowHeight - Theme::kEventRowIconHeight) / 2.0f, Theme::kEventRowIconWidth, Theme::kEventRowIconHeight},
        {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // A press on the icon falls through to the graphic behind it, such as the relation row's clear
    // button face or the face that scrolls the details.
    icon->set_raycastTarget(false);
    return icon;
}

VantoEngine::UI::Text* RowText(const char* name, VantoEngine::Transform* row, float x, float width, float height)
{
    // Starts empty and fills the row's whole height, so the middle alignment centres it on the
    // row. It takes no hits, for the same reason as the icon. A caller that wants another
    // alignment sets it afterwards, as the relation row's value does.
    VantoEngine::UI::Text* text = Label(name, row, {x, 0.0f, width, height}, "");
    text->set_color(Theme::kTextColour);
    text->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    text->set_raycastTarget(false);
    return text;
}

// A subject layout's container under the block and its sleeping row template.
EventSubjectRow* SubjectLayout(const char* name, VantoEngine::Transform* details, VantoEngine::Sprite* sprite,
                               VantoEngine::GameObject** container)
{
    // Hands back two things: the container through the out parameter and the template's row
    // component as the result. The container starts with height 0 because the number of rows is
    // not known here.
    const float width = Theme::kEventOptionWidth;
    const float height = Theme::kEventSubjectRowHeight;
    *container = HungFromTop(name, details, 0.0f, 0.0f, width, 0.0f);
    VantoEngine::GameObject* prototype =
        HungFromTop("SubjectRow", (*container)->get_transform(), 0.0f, 0.0f, width, height);
    auto* row = prototype->AddComponent<EventSubjectRow>();
    row->icon = RowIcon(prototype->get_transform(), height, sprite);
    // The text starts 8 past the icon and its width is cut by the same textX, so it ends exactly
    // at the row's right edge.
    const float textX = Theme::kEventRowIconWidth + 8.0f;
    row->nameText = RowText("Name", prototype->get_transform(), textX, width - textX, height);
    // The template is switched off separately from its container, so showing the container does
    // not show the empty template among the copied rows.
    prototype->SetActive(false);
    (*container)->SetActive(false);
    return row;
}

// The block between the popup's text and its options: subjects, the player's levels, the detail rows.
void BuildEventDetails(ScenarioEventPopup* popup, VantoEngine::Transform* panel, VantoEngine::Sprite* sprite)
{
    // The block's top meets the top of the options' view as built. With a height of 500, a chrome
    // height of 200 and a margin of 16, the view is 300 tall and ends 316 above the panel's
    // bottom, which is 184 below its top, or 200 - 16.
    const float margin = Theme::kEventPopupMargin;
    const float width = Theme::kEventOptionWidth;
    VantoEngine::GameObject* details =
        HungFromTop("Details", panel, margin, Theme::kEventPopupChromeHeight - margin, width, 0.0f);
    // The mask clips the rows to the block, which is built with height 0: nothing in it can be
    // seen until the block is given a height.
    details->AddComponent<VantoEngine::UI::RectMask2D>();
    popup->details = RectOf(details);
    // A clear face behind the rows takes the drags that scroll a block taller than its view.
    VantoEngine::UI::Image* face = details->AddComponent<VantoEngine::UI::Image>();
    face->set_sprite(sprite);
    face->set_color({0.0f, 0.0f, 0.0f, 0.0f});
    VantoEngine::GameObject* content = HungFromTop("Content", details->get_transform(), 0.0f, 0.0f, width, 0.0f);
    popup->detailsContent = RectOf(content);
    // The scroll moves the content object under the fixed, masked block. It goes up and down only,
    // and the clamped movement stops it at the content's ends.
    auto* scroll = details->AddComponent<VantoEngine::UI::ScrollRect>();
    scroll->set_content(popup->detailsContent);
    scroll->set_horizontal(false);
    scroll->set_movement(VantoEngine::UI::ScrollMovement::Clamped);
    popup->detailsScroll = scroll;
    VantoEngine::Transform* at = content->get_transform();
    // The popup gets the same heights its templates are built with below, so rows it spaces by
    // these numbers neither overlap nor leave gaps. Change a height in the theme, not in one of
    // the two places.
    popup->subjectRowHeight = Theme::kEventSubjectRowHeight;
    popup->levelLineHeight = Theme::kEventLevelLineHeight;
    popup->detailRowHeight = Theme::kEventDetailRowHeight;

    // This section and the ones after it all hang at the content's top and start hidden. They
    // would lie over each other if shown without being moved down one below the other.
    popup->nationSubjectPrefab = SubjectLayout("NationSubjects", at, sprite, &popup->nationSubjectsObject);
    popup->recordSubjectPrefab = SubjectLayout("RecordSubjects", at, sprite, &popup->recordSubjectsObject);

    // The levels are three fixed lines, not copies of a template, so their container has its full
    // height from the start. With a line of 20 it is 60 tall and the lines hang at 0, 20 and 40.
    const float line = Theme::kEventLevelLineHeight;
    popup->levelsObject = HungFromTop("Levels", at, 0.0f, 0.0f, width, 3.0f * line);
    // The three arrays are read by the same index, so their order must agree: entry 0 of each
    // belongs to level A. The labels array holds the addresses of the popup's fields, and the loop
    // fills the fields through them.
    const char* keys[] = {Keys::kEventLevelAKey, Keys::kEventLevelBKey, Keys::kEventLevelCKey};
    LevelPairLabel** labels[] = {&popup->levelLabelA, &popup->levelLabelB, &popup->levelLabelC};
    const char* names[] = {"LevelA", "LevelB", "LevelC"};
    for (int i = 0; i < 3; ++i)
    {
        VantoEngine::GameObject* level = HungFromTop(names[i], popup->levelsObject->get_transform(), 0.0f,
                                                     static_cast<float>(i) * line, width, line);
        auto* label = level->AddComponent<LevelPairLabel>();
        // The key's text is stored as the label's format; the text shown stays empty at this
        // point.
        label->format = scriptrt::StringNew(keys[i]);
        label->label = RowText("Text", level->get_transform(), 0.0f, width, line);
        *labels[i] = label;
    }
    // Only the container sleeps. The three lines stay active inside it, so switching it on shows
    // them together.
    popup->levelsObject->SetActive(false);

    const float row = Theme::kEventDetailRowHeight;
    const float textX = Theme::kEventRowIconWidth + 8.0f;
    popup->relationsObject = HungFromTop("Relations", at, 0.0f, 0.0f, width, 0.0f);
    VantoEngine::GameObject* relation =
        HungFromTop("RelationRow", popup->relationsObject->get_transform(), 0.0f, 0.0f, width, row);
    // The whole row is the button that takes the camera to the nation; its own graphic is clear.
    VantoEngine::UI::Image* back = relation->AddComponent<VantoEngine::UI::Image>();
    // Alpha 0 hides the face, but it is still a raycast target and so takes taps over the whole
    // row. The flag and the two texts in front of it let taps through.
    back->set_color({1.0f, 1.0f, 1.0f, 0.0f});
    back->set_sprite(sprite);
    auto* relationRow = relation->AddComponent<NationRelationRow>();
    relationRow->flag = RowIcon(relation->get_transform(), row, sprite);
    // The name gives up the value's width, so the two never overlap. With a row of 300, textX of
    // 40 and a value width of 60, the name runs from 40 to 240 and the value from 240 to 300.
    relationRow->nameText =
        RowText("Name", relation->get_transform(), textX, width - textX - Theme::kEventRelationValueWidth, row);
    relationRow->valueText = RowText("Value", relation->get_transform(), width - Theme::kEventRelationValueWidth,
                                     Theme::kEventRelationValueWidth, row);
    // Replaces the left alignment RowText gave it, so the values of all rows end on the same right
    // edge.
    relationRow->valueText->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    auto* focus = relation->AddComponent<VantoEngine::UI::Button>();
    focus->set_targetGraphic(back);
    // The handler is given by its name as text, so a rename of the method must be repeated here.
    // The same holds for the other Bind calls.
    Bind(focus, relationRow, "OnClick");
    relation->SetActive(false);
    popup->relationRowPrefab = relationRow;
    popup->relationsObject->SetActive(false);

    popup->recordEffectsObject = HungFromTop("RecordEffects", at, 0.0f, 0.0f, width, 0.0f);
    VantoEngine::GameObject* effectRow =
        HungFromTop("RecordEffectRow", popup->recordEffectsObject->get_transform(), 0.0f, 0.0f, width, row);
    auto* recordRow = effectRow->AddComponent<RecordEffectRow>();
    recordRow->icon = RowIcon(effectRow->get_transform(), row, sprite);
    const float icon = Theme::kEventEffectIconSize;
    VantoEngine::GameObject* icons = RectObject("EffectIcons", effectRow->get_transform());
    // The strip of effect icons takes the rest of the row after the record's icon, is exactly one
    // icon tall and is centred like that icon.
    Place(icons, {textX, (row - icon) / 2.0f, width - textX, icon});
    auto* iconLayout = icons->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    iconLayout->set_spacing(2.0f);
    // The layout leaves its children's width and height alone, so each effect icon keeps the
    // square size of its template.
    iconLayout->set_controlChildrenWidth(false);
    iconLayout->set_controlChildrenHeight(false);
    recordRow->effects = icons->AddComponent<EffectIconRow>();
    // The icon template hangs from the row and not from the strip, so it is never one of the
    // strip's own children. Being inside the row, it is copied along with it.
    recordRow->effects->imagePrefab =
        Panel("EffectIcon", effectRow->get_transform(), {0.0f, 0.0f, icon, icon}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    recordRow->effects->imagePrefab->set_raycastTarget(false);
    recordRow->effects->imagePrefab->get_gameObject()->SetActive(false);
    effectRow->SetActive(false);
    popup->recordEffectRowPrefab = recordRow;
    popup->recordEffectsObject->SetActive(false);
}

WidgetKit::KitLabel* KitText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    // The kit label sits on the same object as the plain text it works with. Callers reach that
    // text through GetText() when they need its alignment or its raycast setting.
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    return text->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
}

VantoEngine::UI::Button* AnswerButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                      PopupWindow* popup, const char* method)
{
    // Built at the size of a grid cell and without a caption, because the extra button needs a
    // label the popup can rewrite while the other two take a fixed key.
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
    // The panel comes back through the last argument of WindowWithRoot, and everything below is
    // placed in it from its bottom left corner. The templates and areas are stored in the popup's
    // fields, which is how the window reaches them later.
    const VantoEngine::Rect area = Theme::PopupRect();
    VantoEngine::Transform* panel = nullptr;
    auto* popup = WindowWithRoot<PopupWindow>("PopupWindow", canvas, area, Theme::kPopupColour, sprite, &panel);
    const float width = Theme::kPopupWidth;
    const float height = Theme::kPopupHeight;
    popup->titleLabel = Label("Title", panel, {16.0f, height - 48.0f, width - 32.0f, 32.0f}, "");
    popup->textArea = RectObject("TextArea", panel);
    // The text fills the room between the chip and the title, 8 clear of each. With a height of
    // 400 and the chip's top at 100, it runs from 108 to 344, and the title starts at 352.
    const float textBottom = Theme::PopupChipRect().get_yMax() + 8.0f;
    const float textHeight = height - 56.0f - textBottom;
    Place(popup->textArea, {16.0f, textBottom, width - 32.0f, textHeight});
    popup->textLabel = Label("Text", popup->textArea->get_transform(), {0, 0, width - 32.0f, textHeight}, "");
    popup->pictureArea = RectObject("PictureArea", panel);
    // The picture keeps the 16 margin on the right (96 - 80), and its top edge, at height - 48,
    // meets the title's bottom edge.
    Place(popup->pictureArea, {width - 96.0f, height - 112.0f, 80.0f, 64.0f});
    popup->picture =
        Panel("Picture", popup->pictureArea->get_transform(), {0, 0, 80.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    popup->titleObject = popup->titleLabel->get_gameObject();
    popup->entryChip = BuildItemChip(panel, Theme::PopupChipRect(), sprite);
    popup->optionsContainer = RectObject("OptionRows", panel);
    const VantoEngine::Rect rows = Theme::PopupOptionsRect();
    Place(popup->optionsContainer, rows);
    StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(popup->optionsContainer);
    // The row template's parent is the panel, not the stack, so the stack does not count it as one
    // of its rows. It is as wide as the stack, so its copies fit.
    popup->optionRowPrefab =
        BuildActionRow("OptionRow", panel, {0.0f, 0.0f, rows.get_width(), Theme::kPopupOptionRowHeight}, sprite);

    VantoEngine::GameObject* options = RectObject("Options", panel);
    // The answers stand on the panel's bottom margin, centred; the touch layout makes them taller, so their
    // area holds that height and they grow upward into it, never out of the panel.
    static_assert(Theme::kPopupAnswersHeight == Theme::kPopupCellHeight * PopupWindow::kTouchCellHeightFactor);
    Place(options, {16.0f, 12.0f, width - 32.0f, Theme::kPopupAnswersHeight});
    popup->optionGrid = options->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    // Lower alignment keeps the row of answers on the area's bottom edge. If a cell were 40 and
    // the touch factor 1.5, the area would be 60 tall: the usual answers leave 20 free above them,
    // and the touch ones fill it.
    popup->optionGrid->set_alignment(VantoEngine::UI::LayoutAlignment::LowerCenter);
    popup->optionGrid->set_cellSize({Theme::kPopupCellWidth, Theme::kPopupCellHeight});
    popup->optionGrid->set_spacing({16.0f, 0.0f});
    // The first answer is kept as a button and the second as its game object, since the popup's
    // two fields differ in type.
    popup->firstAnswerButton =
        CaptionedAnswerButton("First", "popup.answer.first", options->get_transform(), sprite, popup, "ChooseFirst");
    popup->secondAnswerButton =
        CaptionedAnswerButton("Second", "popup.answer.second", options->get_transform(), sprite, popup, "ChooseSecond")
            ->get_gameObject();
    // The grid sizes its direct children only, and here that is the area, not the button inside
    // it.
    popup->extraButtonArea = RectObject("ExtraArea", options->get_transform());
    // The extra button is bound to ChooseSecond, the same handler as the second answer, so the
    // popup cannot tell the two apart by the method called.
    VantoEngine::UI::Button* extra =
        AnswerButton("Extra", popup->extraButtonArea->get_transform(), sprite, popup, "ChooseSecond");
    // It fills its cell, as the answers beside it fill theirs, so the touch layout makes it as tall as they are.
    Stretch(extra->get_gameObject());
    // Empty here: the caption comes with the message. The label is stretched too, so the text
    // stays centred when the button grows.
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
    // The root, the background and the label are given the same size around the same centre, so a
    // change to one of these sizes must be made to all three.
    Centre(root, Theme::kHoverLabelWidth, Theme::kHoverLabelHeight);
    window->tween = FadedPanel(root, window, Theme::kHoverFadeSeconds);
    // The empty rectangle is only a placeholder; the Centre call after it sets the real size and
    // place. The label below is created later than this panel and so is drawn over it.
    VantoEngine::UI::Image* back = Panel("Background", root->get_transform(), {}, Theme::kHoverColour, sprite);
    Centre(back->get_gameObject(), Theme::kHoverLabelWidth, Theme::kHoverLabelHeight);
    window->background = back->get_gameObject()->AddComponent<WidgetKit::KitWidget>();
    window->background->border = {Theme::kHoverBorder, Theme::kHoverBorder, Theme::kHoverBorder, Theme::kHoverBorder};
    // The tooltip is shown to be read, never clicked: it takes no hits from the widgets under it.
    back->set_raycastTarget(false);

    window->label = KitText("Label", root->get_transform(), {});
    Centre(window->label->get_gameObject(), Theme::kHoverLabelWidth, Theme::kHoverLabelHeight);
    window->label->GetText()->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    // The text needs this as well as the background: either of them alone would still catch the
    // pointer.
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
    // Only the root sleeps. The window component sits on the object above it and can switch the
    // root back on.
    root->SetActive(false);
    window->root = root;

    window->reportTitle = Label("Title", panel, {16.0f, height - 48.0f, width - 32.0f, 32.0f}, "");
    // The text ends at height - 56, 8 below the title, and starts at 168. The four effect rows
    // begin at 64, so each may be at most 26 tall, (168 - 64) / 4, before they run under the text.
    window->reportText = Label("Text", panel, {16.0f, 168.0f, width - 32.0f, height - 224.0f}, "");
    VantoEngine::UI::Text** labels[] = {&window->effectLabel1, &window->effectLabel2, &window->effectLabel3,
                                        &window->effectLabel4};
    const char* rows[] = {"Effect1", "Effect2", "Effect3", "Effect4"};
    for (int i = 0; i < 4; ++i)
    {
        VantoEngine::GameObject* row = RectObject(rows[i], panel);
        // Places count from the bottom, so the index is turned round to put the first effect on
        // top. With a row height of 24, Effect1 stands at 136 and Effect4 at 64.
        Place(row, {16.0f, 64.0f + static_cast<float>(3 - i) * Theme::kReportEffectHeight, width - 32.0f,
                    Theme::kReportEffectHeight});
        *labels[i] = Label("Value", row->get_transform(), {0.0f, 0.0f, width - 32.0f, Theme::kReportEffectHeight}, "");
    }
    // Centred across the panel, 12 above its bottom. It has to end below 64, where the lowest
    // effect row starts, so it can be at most 52 tall.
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
    // The title stops short of the right edge by kReportCloseRoom on top of the margin, which
    // keeps a long title from running under the close button in the corner.
    window->titleLabel = ValueText("Title", panel,
                                   {margin, height - margin - Theme::kReportTitleHeight,
                                    width - 2.0f * margin - Theme::kReportCloseRoom, Theme::kReportTitleHeight});
    // The three margins are the one below the body, the one between body and title, and the one
    // above the title. With a height of 400, a margin of 20 and a title of 32, the body runs from
    // 20 to 328 and the title from 348 to 380.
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
    // With both anchors and the pivot in the middle, a new size spreads evenly to all sides, and
    // the position stays zero. This overrides the place the area rectangle gave the panel.
    panelRect->set_anchorMin({0.5f, 0.5f});
    panelRect->set_anchorMax({0.5f, 0.5f});
    panelRect->set_pivot({0.5f, 0.5f});
    panelRect->set_anchoredPosition({0.0f, 0.0f});
    popup->panelTween = FadedPanel(popup->panel, popup, Theme::kEventFadeSeconds);
    popup->panel->AddComponent<WidgetKit::KitBoxCollider>();
    popup->colliderSize = {width, height, 1.0f};
    popup->narrowWidth = Theme::kEventPopupWidth;
    popup->wideWidth = Theme::kEventPopupWideWidth;
    // This is the margin to the screen's edge, not the inner kEventPopupMargin that the local
    // `margin` below holds.
    popup->margin = Theme::kEventPopupScreenMargin;
    popup->chromeHeight = Theme::kEventPopupChromeHeight;
    VantoEngine::Transform* panel = popup->panel->get_transform();

    const float margin = Theme::kEventPopupMargin;
    // The header holds the flag, a margin and the name. The title's width then leaves out three
    // margins: left, between title and header, and right. With a width of 600, a margin of 20 and
    // a header of 180, the title runs from 20 to 380 and the header from 400 to 580.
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
    // The header gets no graphic of its own here, so the flag is the one that shows the button's
    // state.
    focus->set_targetGraphic(popup->targetFlag);
    Bind(focus, popup, "FocusTarget");
    header->SetActive(false);
    // The picture and the text side by side.
    const PictureRow body =
        PictureBesideText(panel, {margin, height - 156.0f, width - 2.0f * margin, 96.0f}, {128.0f, 96.0f}, margin);
    // The row's y of height - 156 becomes -156: it covers 60 to 156 below the panel's top, 16
    // under the title line, however tall the event makes the panel.
    KeptToTop(body.textParent->get_gameObject(), height);
    popup->picture = body.picture;
    popup->textLabel = KitText("Text", body.textParent, {0.0f, 0.0f, width - 2.0f * margin, 96.0f});
    TakesTheRest(popup->textLabel->get_gameObject());
    // Built before the option area, so the options are drawn over the block wherever the two
    // overlap.
    BuildEventDetails(popup, panel, sprite);

    // The grid sets its own local position from its parent's origin: that parent stands on the panel's
    // margin, so the options keep it on every side. The parent is the options' view: it clips them, and
    // the popup moves them under it as its scroll bar moves.
    const float view = height - Theme::kEventPopupChromeHeight;
    VantoEngine::GameObject* optionArea = RectObject("OptionArea", panel);
    Place(optionArea, {margin, margin, Theme::kEventOptionWidth, view});
    optionArea->AddComponent<VantoEngine::UI::RectMask2D>();
    popup->optionView = RectOf(optionArea);
    VantoEngine::GameObject* options = RectObject("Options", optionArea->get_transform());
    // Starts one option tall at the view's bottom left.
    Place(options, {0.0f, 0.0f, Theme::kEventOptionWidth, Theme::kEventOptionHeight});
    popup->grid = options->AddComponent<WidgetKit::KitGrid>();
    // One cell per line makes the grid a single column, and the cell has the size of the option
    // template below. The minimum width keeps the container as wide as an option even when it is
    // empty.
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
    // The bar stands in the middle of the extra width. With 40 gained and a bar of 12, it starts
    // 14 past the options and leaves 14 on its other side. It is as tall as the options' view and
    // stands on the same margin.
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
    // The caption and the outcome rows share the button, each 8 short of its outer edge. With a
    // width of 400, the caption runs from 8 to 200 and the rows from 200 to 392.
    const float half = Theme::kEventOptionWidth / 2.0f;
    item->label = KitText("Caption", prototype->get_transform(), {8.0f, 0.0f, half - 8.0f, Theme::kEventOptionHeight});
    // The outcome rows stack down the button's second half; their template sleeps beside them.
    const float rowWidth = half - 8.0f;
    item->rowParent = Column("Outcomes", prototype->get_transform(), {half, 0.0f, rowWidth, Theme::kEventOptionHeight},
                             {rowWidth, Theme::kEventOutcomeRowHeight})
                          ->get_transform();
    // The row template belongs to the button and not to the column, so the column does not count
    // it, and each copied option brings its own along.
    item->rowPrefab = BuildActionRow("OutcomeRow", prototype->get_transform(),
                                     {half, 0.0f, rowWidth, Theme::kEventOutcomeRowHeight}, sprite);
    // A tap anywhere on the option chooses it: the rows take none of it.
    item->rowPrefab->tooltipEnabled = false;
    // The list's element type is spelled out because images and texts are different pointer types,
    // from which a plain braced list could not deduce a common one.
    for (VantoEngine::UI::Graphic* graphic :
         std::initializer_list<VantoEngine::UI::Graphic*>{item->rowPrefab->icon, item->rowPrefab->flagImage,
                                                          item->rowPrefab->titleText, item->rowPrefab->detailText})
        graphic->set_raycastTarget(false);
    // Read on the button's middle line, as the other windows' answers are.
    item->label->GetText()->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    Bind(button, item, "OnClick");
    prototype->SetActive(false);
    popup->optionPrefab = prototype;

    // Done last, when the popup's fields are filled. The holder on the canvas object is what the
    // scenario event hooks ask to open the popup and whether it is showing.
    popup->RegisterWith(canvas->get_gameObject()->AddComponent<ScenarioEventPopupHolder>());
}
} // namespace Game::Authoring
