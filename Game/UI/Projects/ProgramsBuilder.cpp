// The programs window (a scrolled column of program items over a masked viewport, the item prototype
// asleep beside the root), the task-completed window, the category window's Programs page with its
// attention marker, and the options row that switches the programs off and on.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/IconRow.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Projects/ProgramSwitch.h"
#include "Game/UI/Projects/ProgramsWindow.h"
#include "Game/UI/Projects/ProjectsBuilder.h"
#include "Game/UI/Projects/ProjectsTheme.h"
#include "Game/UI/Projects/TaskCompletedWindow.h"
#include "Packages/TextMesh/MeshTextUI.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Masking/RectMask2D.h"

namespace Game::Authoring
{
namespace
{
using Theme::kProgramLineHeight;

// Held by the parent's top left corner, `top` below its top edge: the item's blocks stay in place when a
// locked program's item is shorter.
void TopLeft(VantoEngine::GameObject* object, float x, float top, float width, float height)
{
    VantoEngine::RectTransform* rect = RectOf(object);
    rect->set_anchorMin({0.0f, 1.0f});
    rect->set_anchorMax({0.0f, 1.0f});
    rect->set_pivot({0.0f, 1.0f});
    // Y grows upward, so a distance below the top edge becomes negative: a top of 8 gives -8.
    rect->set_anchoredPosition({x, -top});
    // Both anchors lie on one point, so this is the real size and not a difference from the
    // parent's size.
    rect->set_sizeDelta({width, height});
}

// The rect given to ValueText matters for its size only, as TopLeft then replaces the placement.
// The MeshTextUI joins the Text on the same object, and it is the MeshTextUI that callers keep.
Packages::TextMesh::MeshTextUI* RichLabel(const char* name, VantoEngine::Transform* parent, float x, float top,
                                          float width, float height)
{
    VantoEngine::UI::Text* text = ValueText(name, parent, {0.0f, 0.0f, width, height});
    text->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // Keeps the label from catching pointer hits meant for what lies beneath it.
    text->set_raycastTarget(false);
    TopLeft(text->get_gameObject(), x, top, width, height);
    return text->get_gameObject()->AddComponent<Packages::TextMesh::MeshTextUI>();
}

VantoEngine::UI::Image* TopPanel(const char* name, VantoEngine::Transform* parent, float x, float top, float width,
                                 float height, VantoEngine::Color colour, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* image = Panel(name, parent, {0.0f, 0.0f, width, height}, colour, sprite);
    TopLeft(image->get_gameObject(), x, top, width, height);
    return image;
}

// Builds one panel with two stretched blocks in the same place, the task's details and a waiting
// line. TaskView gets references to both, and the details are the block left awake.
TaskView* TaskBlock(VantoEngine::Transform* item, float width, float top, VantoEngine::Sprite* sprite,
                    ProgramListItem* owner)
{
    const float line = kProgramLineHeight;
    // Takes what is left of the item below `top`, less a margin of 8. The four text lines inside
    // need 4 + 4 * line, so a larger line height calls for a taller item as well.
    const float height = Theme::kProgramItemHeight - top - 8.0f;
    VantoEngine::UI::Image* back =
        TopPanel("Task", item, 8.0f, top, width - 16.0f, height, Theme::kProgramTaskColour, sprite);
    auto* view = back->get_gameObject()->AddComponent<TaskView>();
    VantoEngine::Transform* at = back->get_transform();
    VantoEngine::GameObject* shown = RectObject("TaskBlock", at);
    Stretch(shown);
    VantoEngine::Transform* block = shown->get_transform();
    // The panel loses 8 on each side of the item and the text another 8 on each side of the panel:
    // a width of 600 gives a panel of 584 and 568 for the text.
    const float inner = width - 32.0f;
    view->nameLabel = RichLabel("Name", block, 8.0f, 4.0f, inner, line);
    view->descriptionLabel = RichLabel("Description", block, 8.0f, 4.0f + line, inner, 2.0f * line);
    // Reward, penalty and the drop button share the fourth line. With an inner width of 568 the
    // two labels take 142 each, at 8 and 150, and leave the right half to the button.
    view->rewardLabel = RichLabel("Reward", block, 8.0f, 4.0f + 3.0f * line, inner / 4.0f, line);
    view->penaltyLabel = RichLabel("Penalty", block, 8.0f + inner / 4.0f, 4.0f + 3.0f * line, inner / 4.0f, line);
    // The click goes to the owning list item, not to the TaskView, so DropTask has to be a method
    // registered on ProgramListItem.
    VantoEngine::UI::Button* drop =
        CaptionedButton("Drop", Keys::kProgramDropTitleKey, block, {0.0f, 0.0f, Theme::kReportButtonWidth, line}, owner,
                        "DropTask", sprite);
    // Aligned right: the button ends at inner + 8, which is 8 short of the panel's edge.
    TopLeft(drop->get_gameObject(), inner - Theme::kReportButtonWidth + 8.0f, 4.0f + 3.0f * line,
            Theme::kReportButtonWidth, line);
    view->taskBlock = shown;
    VantoEngine::GameObject* waiting = RectObject("WaitingBlock", at);
    Stretch(waiting);
    VantoEngine::UI::Text* waitingText = ValueText("Waiting", waiting->get_transform(), {0.0f, 0.0f, inner, line});
    TopLeft(waitingText->get_gameObject(), 8.0f, 4.0f, inner, line);
    view->waitingLabel = waitingText;
    view->waitingBlock = waiting;
    // Overlaps the task block, so it sleeps until it is needed.
    waiting->SetActive(false);
    return view;
}

// Builds the item that the list uses as its prefab. Blocks are stacked from the top edge by
// offsets derived from the line height and icon size, so a change to either moves everything
// below. The component's fields are filled along the way, and the item ends up asleep.
ProgramListItem* ProgramItemPrototype(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float line = kProgramLineHeight;
    const float icon = Theme::kProgramIconSize;
    VantoEngine::UI::Image* back =
        Panel("ProgramItem", parent, {0.0f, 0.0f, width, Theme::kProgramItemHeight}, Theme::kProgramItemColour, sprite);
    TopLeft(back->get_gameObject(), 0.0f, 0.0f, width, Theme::kProgramItemHeight);
    auto* item = back->get_gameObject()->AddComponent<ProgramListItem>();
    VantoEngine::Transform* at = back->get_transform();
    item->background = back;
    item->lockedAlpha = Theme::kProgramLockedAlpha;
    item->unlockedAlpha = 1.0f;
    item->lockedHeight = Theme::kProgramLockedHeight;
    item->itemHeight = Theme::kProgramItemHeight;
    item->icon = TopPanel("Icon", at, 8.0f, 8.0f, icon, icon, Theme::kTextColour, IconSprite(Icon::Star));
    const float textX = 16.0f + icon;
    // Leaves 48 on the right for the state image, 32 wide with 8 on either side. With a width of
    // 600 and an icon of 64, text runs from 80 to 552 and the image from 560 to 592.
    const float textWidth = width - textX - 48.0f;

    VantoEngine::GameObject* titleObject = RectObject("Title", at);
    TopLeft(titleObject, textX, 8.0f, textWidth, line);
    auto* title = titleObject->AddComponent<ProgramTitle>();
    // Shortened by two line heights to make room for the two marks. With a text width of 472 and a
    // line of 24, the label is 424 wide and the marks start at 424 and 448, each 16 square.
    title->label = ValueText("Label", titleObject->get_transform(), {0.0f, 0.0f, textWidth - 2.0f * line, line});
    title->label->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::Sprite* star = IconSprite(Icon::Star);
    VantoEngine::Sprite* disc = IconSprite(Icon::Disc);
    title->firstImage = Panel("MarkA", titleObject->get_transform(),
                              {textWidth - 2.0f * line, 4.0f, line - 8.0f, line - 8.0f}, Theme::kTextColour, disc);
    title->secondImage = Panel("MarkB", titleObject->get_transform(),
                               {textWidth - line, 4.0f, line - 8.0f, line - 8.0f}, Theme::kTextColour, disc);
    // Both marks were built with the disc, so the prototype starts out in the look of the "other"
    // sprites.
    title->activeFirstSprite = star;
    title->otherFirstSprite = disc;
    title->activeSecondSprite = star;
    title->otherSecondSprite = disc;
    item->title = title;
    item->stateImage = TopPanel("State", at, width - 40.0f, 8.0f, 32.0f, 32.0f, Theme::kTextColour, disc);
    item->activeSprite = star;
    item->stoppedSprite = disc;
    item->description = RichLabel("Description", at, textX, 8.0f + line, textWidth, 2.0f * line);

    // The description ends at 8 + 3 * line, so the bar starts 8 below it: 88 for a line of 24.
    const float barTop = 16.0f + 3.0f * line;
    TopPanel("Bar", at, textX, barTop, textWidth - 64.0f, Theme::kProgramBarHeight, Theme::kProgramBarColour, sprite);
    // Has exactly the bar's rectangle and is created after it, so it draws on top. The horizontal
    // fill then shows progress by covering part of the bar without any resizing.
    VantoEngine::UI::Image* fill = TopPanel("Fill", at, textX, barTop, textWidth - 64.0f, Theme::kProgramBarHeight,
                                            Theme::kProgramFillColour, sprite);
    fill->set_type(VantoEngine::UI::ImageType::Filled);
    fill->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    item->progressFill = fill;
    // The bar is 64 narrower than the text and this label is 56 wide, which leaves a gap of 8
    // between them and ends the label level with the text.
    item->progressLabel = RichLabel("Progress", at, textX + textWidth - 56.0f, barTop - 4.0f, 56.0f, line);
    // The effects' icons, in a row under the program's own icon and beside its bar.
    const float effect = Theme::kProgramEffectIconSize;
    VantoEngine::GameObject* effects = RectObject("EffectIcons", at);
    // textX - 16 equals the icon size, so the row is as wide as the program's icon above it.
    TopLeft(effects, 8.0f, 16.0f + icon, textX - 16.0f, effect);
    auto* layout = effects->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    layout->set_spacing(2.0f);
    // With both controls off, the layout only positions the icons and each keeps its own size.
    layout->set_controlChildrenWidth(false);
    layout->set_controlChildrenHeight(false);
    auto* effectRow = effects->AddComponent<EffectIconRow>();
    // Parented to the item and not to the row, so the sleeping pattern is not one of the children
    // the layout arranges.
    effectRow->imagePrefab = Panel("EffectIcon", at, {0.0f, 0.0f, effect, effect}, Theme::kTextColour, sprite);
    effectRow->imagePrefab->set_raycastTarget(false);
    effectRow->imagePrefab->get_gameObject()->SetActive(false);
    item->effectIcons = effectRow;

    VantoEngine::UI::Text* locked = KeyedCaption(at, {0.0f, 0.0f, textWidth, line}, Keys::kProgramLockedKey);
    // Starts 4 above the button row and overlaps it. The two are held as separate blocks so that
    // each can be shown without the other.
    TopLeft(locked->get_gameObject(), textX, barTop + 24.0f, textWidth, line);
    item->lockedBlock = locked->get_gameObject();

    const float rowTop = barTop + 28.0f;
    VantoEngine::GameObject* buttons = RectObject("Buttons", at);
    TopLeft(buttons, 8.0f, rowTop, width - 16.0f, 36.0f);
    item->buttonBlock = RectOf(buttons);
    VantoEngine::UI::Button* action = PushButton("Action", buttons->get_transform(),
                                                 {0.0f, 0.0f, Theme::kReportButtonWidth, 32.0f}, Theme::kTextColour);
    action->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::UI::Text* caption =
        InertLabel("Caption", action->get_transform(), {0.0f, 0.0f, Theme::kReportButtonWidth, 32.0f});
    caption->set_color(Theme::kRunCaptionColour);
    // A height of 32 set 2 down centres the button in the row's 36.
    TopLeft(action->get_gameObject(), 0.0f, 2.0f, Theme::kReportButtonWidth, 32.0f);
    auto* button = action->get_gameObject()->AddComponent<ProgramActionButton>();
    button->captionLabel = caption;
    button->button = action;
    button->countdownLabel = ValueText("Countdown", buttons->get_transform(), {0.0f, 0.0f, 160.0f, 32.0f});
    TopLeft(button->countdownLabel->get_gameObject(), Theme::kReportButtonWidth + 8.0f, 2.0f, 160.0f, 32.0f);
    // The handler sits on the button's own object, so the click reaches ProgramActionButton
    // directly and not the list item.
    Bind(action, button, "OnClick");
    item->actionButton = button;
    // A strip 6 wide down the left edge. It has the locked item's height, so it also fits when the
    // item is shortened.
    VantoEngine::UI::Image* stopped =
        TopPanel("Stopped", at, 0.0f, 0.0f, 6.0f, Theme::kProgramLockedHeight, Theme::kCostShortColour, sprite);
    stopped->set_raycastTarget(false);
    item->stoppedBlock = stopped->get_gameObject();
    // The button row is 36 high, so the task panel starts 4 below it. With a line of 24 that is
    // 156 from the top, and the item has to be at least 264 high (96 + 7 * line) for the task's
    // lines to fit.
    item->task = TaskBlock(at, width, rowTop + 40.0f, sprite, item);
    // Inactive in its own right and not just through a sleeping parent, so moving it out from
    // under that parent would not show it.
    back->get_gameObject()->SetActive(false);
    return item;
}
} // namespace

// The window, its scroll area and its list are separate components tied together here: the scroll
// area and the list share one content rect, and the window holds the list.
void ProjectsBuilder::BuildProgramsWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ProgramsWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = 16.0f;
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<ProgramsWindow>("ProgramsWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    // Rects passed to these helpers are measured from the bottom, unlike TopLeft's. The extra 40
    // taken off the width keeps the title clear of the close button.
    KeyedCaption(panel, {margin, height - 40.0f, width - 2.0f * margin - 40.0f, 32.0f}, Keys::kProgramsTitleKey);
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");
    const float inner = width - 2.0f * margin;
    VantoEngine::GameObject* viewport = RectObject("List", panel);
    // Stops 56 below the panel's top, which is 16 below the title. A height of 700 gives a
    // viewport from 16 to 644 and a title from 660.
    Place(viewport, {margin, margin, inner, height - 56.0f - margin});
    // Clips the items that are scrolled beyond the viewport, where they would otherwise draw over
    // the title and the frame.
    viewport->AddComponent<VantoEngine::UI::RectMask2D>();
    VantoEngine::GameObject* content = RectObject("Content", viewport->get_transform());
    // Hung from the top left corner, so a change in its height extends or shortens it at the
    // bottom and the first item stays in place.
    TopLeft(content, 0.0f, 0.0f, inner, height - 56.0f - margin);
    auto* scroll = viewport->AddComponent<VantoEngine::UI::ScrollRect>();
    scroll->set_content(RectOf(content));
    scroll->set_horizontal(false);
    // The list sits on the window's object, awake from the start, so that it follows the pack's changes
    // while the window is closed.
    auto* list = window->get_gameObject()->AddComponent<ProgramList>();
    list->content = RectOf(content);
    list->paddingTop = Theme::kProgramListPadding;
    list->paddingBottom = Theme::kProgramListPadding;
    list->spacing = Theme::kProgramItemGap;
    // Kept outside the content, so the prototype is never among the children being scrolled.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", window->get_transform()));
    list->itemPrefab = ProgramItemPrototype(templates->get_transform(), inner, sprite);
    window->list = list;
}

// The size is fixed, so all blocks are placed by offsets from the window's height, measured from
// the bottom, with no need for TopLeft.
void ProjectsBuilder::BuildTaskCompletedWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::TaskCompletedRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = 16.0f;
    const float line = kProgramLineHeight;
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<TaskCompletedWindow>("TaskCompletedWindow", canvas, area, Theme::kPopupColour, sprite, &panel);
    // Answered by its button alone: its close brings the next waiting task.
    window->closesOnEscape = false;
    KeyedCaption(panel, {margin, height - 40.0f, width - 2.0f * margin, 32.0f}, Keys::kTaskCompletedTitleKey);
    const float inner = width - 2.0f * margin;
    // Reads `panel` by reference, so it can only be called after WindowWithRoot has set it.
    const auto rich = [&](const char* name, VantoEngine::Rect rect)
    {
        VantoEngine::UI::Text* text = ValueText(name, panel, rect);
        return text->get_gameObject()->AddComponent<Packages::TextMesh::MeshTextUI>();
    };
    window->taskNameLabel = rich("Name", {margin, height - 72.0f, inner, line});
    // There are 56 units between this rect's bottom and the name's, so a line height above 28
    // would push the two description lines into the name.
    window->descriptionLabel = rich("Description", {margin, height - 128.0f, inner, 2.0f * line});
    window->rewardLabel = rich("Reward", {margin, height - 160.0f, inner, line});
    window->programIcon = Panel("ProgramIcon", panel, {margin, height - 200.0f, 32.0f, 32.0f}, Theme::kTextColour,
                                IconSprite(Icon::Star));
    window->programTooltip = window->programIcon->get_gameObject()->AddComponent<TooltipText>();
    // Centred by halving the leftover width: a window of 400 and a button of 160 put it at 120.
    // CloseAndNext, not a plain hide, is bound here because closing moves on to the next task.
    CaptionedButton(
        "Close", Keys::kTaskCompletedCloseKey, panel,
        {(width - Theme::kReportButtonWidth) / 2.0f, margin, Theme::kReportButtonWidth, Theme::kReportButtonHeight},
        window, "CloseAndNext", sprite);
}

void ProjectsBuilder::BuildProgramsContent(VantoEngine::Transform* content, VantoEngine::Rect area,
                                           VantoEngine::Sprite* sprite)
{
    const float line = kProgramLineHeight;
    const float top = area.get_yMax() - line;
    VantoEngine::GameObject* holder = RectObject("Programs", content);
    // The offsets cancel out, so the holder's top edge meets the area's. For a yMax of 500, a line
    // of 24 and a button height of 40, it starts at 428 and is 72 high.
    Place(holder, {area.get_x(), top - 8.0f - Theme::kNoticeButtonHeight, 2.0f * Theme::kNoticeButtonWidth,
                   line + 8.0f + Theme::kNoticeButtonHeight});
    // Sits on the holder, so the button and its marker disappear together when the feature is
    // unavailable.
    holder->AddComponent<UnavailableHider>();
    // Created without a target because its handler is a component on the button itself, which can
    // only be added once the button exists. The Bind that follows makes the connection.
    VantoEngine::UI::Button* open = CaptionedButton(
        "OpenPrograms", Keys::kProgramsOpenKey, holder->get_transform(),
        {0.0f, 0.0f, 2.0f * Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight}, nullptr, nullptr, sprite);
    Bind(open, open->get_gameObject()->AddComponent<ProgramsButton>(), "OnClick");
    const float marker = Theme::kProgramsMarkerSize;
    // Fits into the button's top right corner: with a button of 240 by 40 and a marker of 16, it
    // starts at 224 and 24.
    VantoEngine::UI::Image* mark =
        Panel("Attention", open->get_transform(),
              {2.0f * Theme::kNoticeButtonWidth - marker, Theme::kNoticeButtonHeight - marker, marker, marker},
              Theme::kHintMarkerColour, sprite);
    // The marker covers part of the button, and without this a click on it would not land on the
    // button.
    mark->set_raycastTarget(false);
    auto* blinker = mark->get_gameObject()->AddComponent<ProgramsAttentionBlinker>();
    blinker->blinkGraphic = mark;
    blinker->blinkColour = Theme::kHintMarkerColour;
    // Fully transparent at first, so nothing shows before blinking starts. The visible colour is
    // kept in blinkColour.
    mark->set_color({0.0f, 0.0f, 0.0f, 0.0f});
}

// Neither the two text keys nor the feature bit is set here. The row's own defaults cover them:
// Awake supplies the keys, and the bit already names the programs feature, without which Refresh
// would do nothing.
void ProjectsBuilder::BuildProgramsSwitchRow(VantoEngine::Transform* panel, VantoEngine::Rect row,
                                             VantoEngine::Sprite* sprite)
{
    const float size = Theme::kProgramsSwitchSize;
    VantoEngine::GameObject* holder = RectObject("ProgramsSwitch", panel);
    // Wide enough for the square button, a gap of 12 and the caption, which therefore starts at
    // size + 12.
    Place(holder, {row.get_x(), row.get_y(), size + 12.0f + Theme::kProgramsSwitchCaptionWidth, size});
    auto* switchRow = holder->AddComponent<ContentPackSwitchRow>();
    VantoEngine::UI::Button* button =
        PushButton("Toggle", holder->get_transform(), {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(button, switchRow, "Toggle");
    // Taken off on both sides, so the mark stays centred: a size of 32 with an inset of 6 gives a
    // mark of 20.
    const float inset = Theme::kToggleIconInset;
    VantoEngine::UI::Image* mark =
        Panel("Off", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
              Theme::kProgramsSwitchMarkColour, sprite);
    mark->set_raycastTarget(false);
    // ShowIndicator switches this whole object on and off, so the mark's own colour never has to
    // change.
    switchRow->indicator = mark->get_gameObject();
    VantoEngine::UI::Text* label =
        ValueText("State", holder->get_transform(), {size + 12.0f, 0.0f, Theme::kProgramsSwitchCaptionWidth, size});
    label->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    switchRow->label = label;
}
} // namespace Game::Authoring
