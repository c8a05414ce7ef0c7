// The war-effort window with the war overview, its card template (title, condition tree pieces, action
// row template), the cooldown and running-action indicators, the HUD button that toggles the window,
// and the war action result window, in the main canvas.

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Modules/PeaceDecayModule.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PlayerPanelBase.h"
#include "Game/UI/Foundation/TooltipContent.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Map/MapModeShortcut.h"
#include "Game/UI/Nation/NationFigureLabels.h"
#include "Game/UI/War/WarActionResultWindow.h"
#include "Game/UI/War/WarActionRow.h"
#include "Game/UI/War/WarBalanceBar.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarConditionMarkers.h"
#include "Game/UI/War/WarEffortBatchIcon.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Game/UI/War/WarOverviewPanel.h"
#include "Game/UI/War/WarSideCard.h"
#include "Game/UI/War/WarTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
constexpr const char* kWarWearinessKey = "war.effort.weariness";

// A Panel that ignores the pointer, so an icon or background drawn over something tappable doesn't
// swallow the tap. Parts that must take the pointer are made with Panel or Tip instead.
VantoEngine::UI::Image* Picture(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                VantoEngine::Color colour, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* image = Panel(name, parent, rect, colour, sprite);
    image->set_raycastTarget(false);
    return image;
}

// Built with Panel and not Picture, because a tooltip area has to receive the pointer. The content
// component is returned empty for the caller to store in a field.
TooltipContent* Tip(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Color colour,
                    VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* area = Panel(name, parent, rect, colour, sprite);
    return area->get_gameObject()->AddComponent<TooltipContent>();
}

// The sprites of the condition tree: the first two mark the state of a group or a leaf, the last
// two tell the card's "and" connector from its "or" connector.
struct ConditionSprites
{
    VantoEngine::Sprite* holds;
    VantoEngine::Sprite* fails;
    VantoEngine::Sprite* both;
    VantoEngine::Sprite* either;
};

// The run button: white while usable, grey while not, its caption to the right of a bare end.
VantoEngine::UI::Button* RunButton(VantoEngine::Transform* parent, VantoEngine::Rect rect, WarActionRow* row,
                                   VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button = PushButton("Run", parent, rect, Theme::kUsableColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // This is a copy of the button's colours, so the edits take effect at set_colors. States not
    // named here, such as pressed, keep what PushButton gave them.
    VantoEngine::UI::StateColors colours = button->get_colors();
    colours.set_normalColor(Theme::kUsableColour);
    colours.set_highlightedColor(Theme::kUsableColour);
    colours.set_disabledColor(Theme::kUnusableColour);
    button->set_colors(colours);
    Bind(button, row, "OnClickRun");
    // The caption starts after the bare end and gives up the same width, so it stops at the
    // button's right edge: with a bare end of 20 on a button 100 wide it covers 20 to 100. The
    // button must be wider than its bare end.
    VantoEngine::UI::Text* caption =
        KeyedCaption(button->get_transform(),
                     {Theme::kWarRunBareWidth, 0.0f, rect.get_width() - Theme::kWarRunBareWidth, rect.get_height()},
                     Keys::kWarActionRunKey);
    caption->set_color(Theme::kRunCaptionColour);
    return button;
}

// Lays out one action row with fixed x positions, from the icon at 6 to the resistance tip that
// ends at 460, and puts the run button against the right edge. A wider label has to push along the
// columns after it.
WarActionRow* RowTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kWarRowWidth;
    const float height = Theme::kWarRowHeight;
    VantoEngine::UI::Image* background =
        Picture("ActionRow", parent, {0.0f, 0.0f, width, height}, Theme::kButtonColour, sprite);
    VantoEngine::Transform* inside = background->get_transform();
    auto* row = background->get_gameObject()->AddComponent<WarActionRow>();
    row->iconImage = Picture("Icon", inside, {6.0f, 6.0f, 32.0f, 32.0f}, Theme::kTextColour, sprite);
    // Rectangles are measured from the bottom left, so the name at 22 to 42 stands above the
    // description at 2 to 22.
    row->nameLabel = InertLabel("Name", inside, {44.0f, 22.0f, 200.0f, 20.0f});
    row->descriptionLabel = InertLabel("Description", inside, {44.0f, 2.0f, 200.0f, 20.0f});
    row->chanceLabel = InertLabel("Chance", inside, {250.0f, 12.0f, 60.0f, 20.0f});
    // The tip covers 312 to 328, between the chance label's end at 310 and the value's start at
    // 334.
    row->chanceTooltip = Tip("ChanceTip", inside, {312.0f, 14.0f, 16.0f, 16.0f}, Theme::kTextColour, sprite);
    row->valueLabel = InertLabel("Value", inside, {334.0f, 12.0f, 50.0f, 20.0f});
    row->costLabel = InertLabel("Cost", inside, {388.0f, 12.0f, 50.0f, 20.0f});
    row->normalColour = Theme::kTextColour;
    row->shortColour = Theme::kCostShortColour;
    row->resistanceTooltip =
        Tip("ResistanceTip", inside, {444.0f, 14.0f, 16.0f, 16.0f}, Theme::kToggleOnColour, sprite);
    // Placed from the right edge and centred in the height: a button 28 high in a row 44 high sits
    // at 8. The row width must leave the button's left edge beyond 460, or it covers the
    // resistance tip.
    row->runButton = RunButton(inside,
                               {width - 8.0f - Theme::kWarRunWidth, (height - Theme::kWarRunHeight) / 2.0f,
                                Theme::kWarRunWidth, Theme::kWarRunHeight},
                               row, sprite);
    // Switched off itself, besides hanging under a sleeping parent, so moving it under a live
    // parent doesn't show it.
    background->get_gameObject()->SetActive(false);
    return row;
}

// Template for a nested group of conditions. The picture, the layout and the marker share one
// object, so what is placed under a group is lined up side by side with a spacing of 4.
WarConditionGroupMarker* GroupTemplate(VantoEngine::Transform* parent, const ConditionSprites& sprites)
{
    const float size = Theme::kWarConditionSize;
    VantoEngine::UI::Image* image =
        Picture("Group", parent, {0.0f, 0.0f, size, size}, Theme::kTextColour, sprites.holds);
    auto* layout = image->get_gameObject()->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    layout->set_spacing(4.0f);
    auto* group = image->get_gameObject()->AddComponent<WarConditionGroupMarker>();
    // The picture starts with the "holds" sprite; the marker gets both sprites so that it can show
    // either state.
    group->holdsSprite = sprites.holds;
    group->failsSprite = sprites.fails;
    image->get_gameObject()->SetActive(false);
    return group;
}

// Template for a single condition, six condition sizes wide: one for the icon and the rest for its
// text. The picture starts with the "fails" sprite, unlike the group's.
WarConditionMarker* LeafTemplate(VantoEngine::Transform* parent, const ConditionSprites& sprites)
{
    const float size = Theme::kWarConditionSize;
    VantoEngine::GameObject* object = RectObject("Leaf", parent);
    Place(object, {0.0f, 0.0f, 6.0f * size, size});
    auto* leaf = object->AddComponent<WarConditionMarker>();
    leaf->image = Picture("Icon", object->get_transform(), {0.0f, 0.0f, size, size}, Theme::kTextColour, sprites.fails);
    // The 4 added to the start is taken off the width, so the text ends with the leaf: at size 20
    // it runs from 24 to 120.
    leaf->label = InertLabel("Text", object->get_transform(), {size + 4.0f, 0.0f, 5.0f * size - 4.0f, size});
    leaf->holdsSprite = sprites.holds;
    leaf->failsSprite = sprites.fails;
    object->SetActive(false);
    return leaf;
}

// Template for the sign between two conditions. It starts with the plain sprite; the pictures for
// "and" and "or" are in the card's connectorSprites.
WarConditionConnector* ConnectorTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float size = Theme::kWarConditionSize;
    VantoEngine::UI::Image* image = Picture("Connector", parent, {0.0f, 0.0f, size, size}, Theme::kTextColour, sprite);
    auto* connector = image->get_gameObject()->AddComponent<WarConditionConnector>();
    connector->image = image;
    image->get_gameObject()->SetActive(false);
    return connector;
}

// The card's balance bar: the flags at both ends, the forces inside them and the fill's track between.
WarBalanceBar* BalanceBarOf(VantoEngine::Transform* card, VantoEngine::Rect area, VantoEngine::Sprite* sprite)
{
    // The group's own image, in the card's colour, takes the taps.
    VantoEngine::UI::Image* group = Panel("Balance", card, area, Theme::kWarCardColour, sprite);
    VantoEngine::Transform* at = group->get_transform();
    auto* bar = group->get_gameObject()->AddComponent<WarBalanceBar>();
    // This bar has force labels at both ends, so the flag for them is switched on with them.
    bar->showForces = true;
    const float height = Theme::kWarCardBalanceHeight;
    const float emblem = Theme::kWarCardEmblemWidth;
    const float forces = Theme::kWarCardForcesWidth;
    const float gap = Theme::kWarCardBalanceGap;
    // Flag and forces stand before the track with a gap after each: a flag of 30, forces of 40 and
    // a gap of 4 put the track at 78.
    const float trackX = emblem + forces + 2.0f * gap;
    VantoEngine::UI::Image* fillTrack = Picture("Track", at, {trackX, 0.0f, Theme::kWarCardBalanceWidth, height},
                                                Theme::kWarBalanceTrackColour, sprite);
    // A child of the track with the track's full size. The balance is shown by the fill amount and
    // not by resizing, so both keep the same rectangle.
    bar->fillBar = Picture("Fill", fillTrack->get_transform(), {0.0f, 0.0f, Theme::kWarCardBalanceWidth, height},
                           Theme::kWarBalanceFillColour, sprite);
    bar->fillBar->set_type(VantoEngine::UI::ImageType::Filled);
    bar->fillBar->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    // Half full, which draws two even sides until the bar gets an amount of its own.
    bar->fillBar->set_fillAmount(0.5f);
    bar->firstEmblem = Picture("FirstFlag", at, {0.0f, 4.0f, emblem, height - 8.0f}, Theme::kTextColour, sprite);
    bar->firstForces = InertLabel("FirstForces", at, {emblem + gap, 0.0f, forces, height});
    // The second side mirrors the first, forces before flag. With the same numbers and a track of
    // 100, the forces start at 182 and the flag at 226, ending at 256. The group's width constant
    // has to cover this sum: two flags, two forces, the track and four gaps.
    const float secondX = trackX + Theme::kWarCardBalanceWidth + gap;
    bar->secondForces = InertLabel("SecondForces", at, {secondX, 0.0f, forces, height});
    bar->secondEmblem =
        Picture("SecondFlag", at, {secondX + forces + gap, 4.0f, emblem, height - 8.0f}, Theme::kTextColour, sprite);
    auto* button = group->get_gameObject()->AddComponent<VantoEngine::UI::Button>();
    // The group's panel is the graphic that reacts to the tap; the flags, the track and the fill
    // are Pictures and let it through.
    button->set_targetGraphic(group);
    Bind(button, bar, "OnClick");
    return bar;
}

// Builds the card of one war side, from the top down: flag, title and balance bar, then the row of
// conditions, then the column of actions. The templates for its rows and markers hang inside it
// and are handed over as its prefab fields.
WarSideCard* CardTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite, const ConditionSprites& sprites)
{
    const float width = Theme::kWarCardWidth;
    const float height = Theme::kWarCardHeight;
    const float line = Theme::kWarCardLine;
    VantoEngine::UI::Image* background =
        Picture("WarSideCard", parent, {0.0f, 0.0f, width, height}, Theme::kWarCardColour, sprite);
    VantoEngine::Transform* inside = background->get_transform();
    auto* card = background->get_gameObject()->AddComponent<WarSideCard>();
    card->flagImage = Picture("Flag", inside, {8.0f, height - 8.0f - 24.0f, 40.0f, 24.0f}, Theme::kTextColour, sprite);
    // Worked out first because the title takes what is left. In a card 500 wide with a balance
    // group of 200 this is 292, and the title runs from 56 to 284, leaving 8 before the bar.
    const float balanceX = width - 8.0f - Theme::kWarCardBalanceGroupWidth;
    card->titleLabel = InertLabel("Title", inside, {56.0f, height - 8.0f - line, balanceX - 64.0f, line});
    card->balanceBar = BalanceBarOf(inside,
                                    {balanceX, height - 8.0f - Theme::kWarCardBalanceHeight,
                                     Theme::kWarCardBalanceGroupWidth, Theme::kWarCardBalanceHeight},
                                    sprite);
    VantoEngine::GameObject* conditions = RectObject("Conditions", inside);
    Place(conditions, {8.0f, height - 16.0f - 2.0f * line, width - 16.0f, Theme::kWarConditionSize});
    conditions->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>()->set_spacing(4.0f);
    card->conditionArea = conditions;
    // The height leaves out the three lines and margins above it: with the same numbers the column
    // runs from 8 to 112, clear of the conditions at 136. Its cell is exactly one action row.
    card->actionsArea = Column("Actions", inside, {10.0f, 8.0f, Theme::kWarRowWidth, height - 24.0f - 3.0f * line},
                               {Theme::kWarRowWidth, Theme::kWarRowHeight});
    // One sleeping parent holds the four templates, apart from the live areas where the card's
    // conditions and actions go.
    VantoEngine::Transform* templates = Asleep(RectObject("Templates", inside))->get_transform();
    card->rowPrefab = RowTemplate(templates, sprite);
    card->groupPrefab = GroupTemplate(templates, sprites);
    card->leafPrefab = LeafTemplate(templates, sprites);
    card->connectorPrefab = ConnectorTemplate(templates, sprite);
    // The list isn't created here, so the card must already own one when its component is added.
    // An operator without an entry here has no sprite on the card.
    card->connectorSprites->Add(WarConnectorSprite::New(ConditionToken::kAnd, sprites.both));
    card->connectorSprites->Add(WarConnectorSprite::New(ConditionToken::kOr, sprites.either));
    background->get_gameObject()->SetActive(false);
    return card;
}

// An indicator in the card list's place: its text over its bar, hidden.
VantoEngine::GameObject* Indicator(const char* name, VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                   VantoEngine::UI::Text** label, VantoEngine::UI::Slider** bar)
{
    // Both indicators use this rectangle, so showing them together would draw one over the other.
    // In a window 600 high it covers 440 to 520, inside the card column's 64 to 536. The created
    // label and bar are written through the two pointers, straight into the overview's fields.
    VantoEngine::GameObject* object = RectObject(name, parent);
    Place(object, {20.0f, Theme::kWarEffortHeight - 160.0f, Theme::kWarCardWidth, 80.0f});
    *label = InertLabel("Text", object->get_transform(), {0.0f, 40.0f, Theme::kWarCardWidth, Theme::kWarCardLine});
    *bar = Bar(object->get_transform(), {0.0f, 8.0f, Theme::kWarCardWidth, 16.0f}, sprite, nullptr);
    object->SetActive(false);
    return object;
}

// Builds the war overview that fills the panel: the column for the cards, the two hidden
// indicators and the sleeping card template. The condition sprites used here are also appended to
// the caller's icons.
WarOverviewPanel* BuildOverview(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                std::vector<VantoEngine::Sprite*>& icons)
{
    VantoEngine::GameObject* object = RectObject("Overview", parent);
    Stretch(object);
    auto* overview = object->AddComponent<WarOverviewPanel>();
    const float height = Theme::kWarEffortHeight;
    // Leaves 64 free at the top for the title line and 64 at the bottom for the close button.
    VantoEngine::GameObject* cards =
        Column("Cards", object->get_transform(), {20.0f, 64.0f, Theme::kWarCardWidth, height - 128.0f},
               {Theme::kWarCardWidth, Theme::kWarCardHeight + 8.0f});
    // Makes the first card stand at the top and the later ones follow below it.
    cards->GetComponent<VantoEngine::UI::GridLayoutGroup>()->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    overview->cardContainer = cards->get_transform();
    overview->cooldownIndicator =
        Indicator("Cooldown", object->get_transform(), sprite, &overview->cooldownLabel, &overview->cooldownBar);
    overview->actionIndicator =
        Indicator("Running", object->get_transform(), sprite, &overview->actionLabel, &overview->actionBar);
    // The order follows the struct's fields: holds, fails, both, either. A swap here compiles and
    // shows the wrong state.
    const ConditionSprites sprites{IconSprite(Icon::Play), IconSprite(Icon::Pause), IconSprite(Icon::Fast),
                                   IconSprite(Icon::Weight)};
    // A sprite added to the struct has to be added to this list as well, or the caller doesn't
    // learn of it.
    icons.insert(icons.end(), {sprites.holds, sprites.fails, sprites.both, sprites.either});
    overview->cardPrefab =
        CardTemplate(Asleep(RectObject("Templates", object->get_transform()))->get_transform(), sprite, sprites);
    return overview;
}

// One line of an effect list: icon, text and value.
WarEffectView* EffectView(VantoEngine::Transform* parent, int index, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kWarResultWidth / 2.0f - 24.0f;
    const float line = Theme::kWarEffectLine;
    VantoEngine::GameObject* object = RectObject(("Effect" + std::to_string(index)).c_str(), parent);
    Place(object, {0.0f, (Theme::kWarEffectViews - 1 - index) * line, width, line});
    auto* view = object->AddComponent<WarEffectView>();
    view->image =
        Picture("Icon", object->get_transform(), {0.0f, 2.0f, line - 4.0f, line - 4.0f}, Theme::kTextColour, sprite);
    // Stops 4 before the value column: in a view 200 wide with a line of 24, the text covers 24 to
    // 144 and the value 148 to 200.
    view->label = InertLabel("Text", object->get_transform(), {line, 0.0f, width - line - 56.0f, line});
    view->valueLabel = InertLabel("Value", object->get_transform(), {width - 52.0f, 0.0f, 52.0f, line});
    return view;
}

// Builds one column of effect lines with a fixed number of views. The list pointer is taken by
// reference, so the window's own field receives the new list, and its order is the lines' order
// from top to bottom.
VantoEngine::GameObject* EffectList(const char* name, VantoEngine::Transform* parent, float x,
                                    scriptrt::List<WarEffectView*>*& views, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* list = RectObject(name, parent);
    Place(list, {x, 72.0f, Theme::kWarResultWidth / 2.0f - 24.0f, Theme::kWarEffectViews * Theme::kWarEffectLine});
    views = scriptrt::List<WarEffectView*>::New();
    for (int i = 0; i < Theme::kWarEffectViews; ++i)
        views->Add(EffectView(list->get_transform(), i, sprite));
    return list;
}
} // namespace

void WarBuilder::BuildWarEffortWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite,
                                      std::vector<VantoEngine::Sprite*>& icons)
{
    auto* window = WindowRoot<WarEffortWindow>("WarEffortWindow", canvas);
    // The window's content hangs under this child, so it can be hidden while the object with the
    // window component stays as it is.
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::WarEffortWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kWarEffortWidth;
    const float height = Theme::kWarEffortHeight;
    const float weariness = Theme::kWarWearinessWidth;
    // Ends 16 before the weariness row: with a whole width of 900 and a weariness width of 160,
    // the title covers 16 to 708 and the row 724 to 884. These use the whole width, side column
    // included, unlike the close button below.
    KeyedCaption(panel, {16.0f, height - 44.0f, Theme::kWarEffortWholeWidth - 48.0f - weariness, 32.0f},
                 Keys::kWarEffortTitleKey);
    // The player's war weariness (the kind-5 module) at the title's right.
    VantoEngine::GameObject* wearinessRow = RectObject("Weariness", panel);
    Place(wearinessRow, {Theme::kWarEffortWholeWidth - 16.0f - weariness, height - 44.0f, weariness, 32.0f});
    KeyedCaption(wearinessRow->get_transform(), {0.0f, 0.0f, weariness / 2.0f, 32.0f}, kWarWearinessKey);
    auto* wearinessLabel = wearinessRow->AddComponent<ModuleValueLabel>();
    // Selects the module whose value the label shows; the caption is static text in the row's left
    // half.
    wearinessLabel->moduleKind = PeaceDecayModule::kKind;
    wearinessLabel->label =
        InertLabel("Value", wearinessRow->get_transform(), {weariness / 2.0f, 0.0f, weariness / 2.0f, 32.0f});
    // The list has to exist before the overview is added, and the side column's builder receives
    // the window with it in place.
    window->panels = scriptrt::List<PlayerPanelBase*>::New();
    window->panels->Add(BuildOverview(panel, sprite, icons));
    WarBuilder::BuildWarEffortSide(window, panel, sprite);
    // At the overview's bottom right: the side column reaches down to the window's edge.
    VantoEngine::UI::Button* close = CaptionedButton(
        "Close", Keys::kWarWindowCloseKey, panel,
        {width - 16.0f - Theme::kNoticeButtonWidth, 16.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight},
        nullptr, nullptr, sprite);
    // Bound after the button exists, because the handler is a component on the button's own
    // object. That is why the button is created with no target and no method.
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    // Hidden last, once its content is built, and then given to the window as the part that it
    // shows and hides.
    root->SetActive(false);
    window->root = root;
}

void WarBuilder::BuildWarEffortButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    // Takes its rectangle from the theme, as the anchoring below does, so both have to be given
    // the same one. The click handler is again a component of the button itself, bound afterwards.
    VantoEngine::UI::Button* button = CaptionedButton("WarEffort", Keys::kWarEffortOpenKey, hudCanvas,
                                                      Theme::WarEffortButtonRect(), nullptr, nullptr, sprite);
    // In the row of the category tabs, at the screen's top left.
    PlaceAnchored(button->get_gameObject(), Theme::WarEffortButtonRect(), {Keep::Start, Keep::End});
    Bind(button, button->get_gameObject()->AddComponent<WarEffortButton>(), "OnClick");
}

// Builds the template of a batch icon: a button with the icon at the left, the text beside it and
// a progress bar along the bottom. Unlike the card's templates it is returned active, so hiding it
// is left to the caller.
WarEffortBatchIcon* WarBuilder::BuildBatchIconTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float size = Theme::kBatchIconSize;
    VantoEngine::UI::Button* button =
        PushButton("BatchIcon", parent, {0.0f, 0.0f, Theme::kBatchIconWidth, size}, Theme::kButtonColour);
    VantoEngine::GameObject* object = button->get_gameObject();
    object->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // Has to be on the icon's own object: OnShortcut looks for it there and ignores the tap when
    // it finds none.
    object->AddComponent<MapModeShortcut>();
    auto* icon = object->AddComponent<WarEffortBatchIcon>();
    // The text under this key needs {0} for the units and {1} for the date, the order in which the
    // icon's Setup fills them.
    icon->kindKey = scriptrt::StringNew(Keys::kWarEffortBatchIconKey);
    icon->iconImage =
        Panel("Icon", object->get_transform(), {2.0f, 2.0f, size - 4.0f, size - 4.0f}, Theme::kTextColour, sprite);
    // Lets a tap on the icon through to the button's image; the progress bar below does the same.
    icon->iconImage->set_raycastTarget(false);
    icon->progressImage =
        Panel("Progress", object->get_transform(), {0.0f, 0.0f, Theme::kBatchIconWidth, Theme::kBatchProgressHeight},
              Theme::kBatchProgressColour, sprite);
    icon->progressImage->set_raycastTarget(false);
    // The bar keeps its full width and its fill amount follows the batch: two days into a batch of
    // five it is 0.4.
    icon->progressImage->set_type(VantoEngine::UI::ImageType::Filled);
    icon->progressImage->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    icon->progressImage->set_fillAmount(0.0f);
    // Stands on top of the progress bar and takes the remaining height: with a size of 40 and a
    // bar of 4 it covers 4 to 40.
    icon->textLabel = InertLabel("Text", object->get_transform(),
                                 {size + 4.0f, Theme::kBatchProgressHeight, Theme::kBatchIconTextWidth - 8.0f,
                                  size - Theme::kBatchProgressHeight});
    // Bound to OnShortcut and not to Click, so the map-mode check comes first. The name must match
    // the one that the icon's class registers, since the compiler doesn't check it.
    Bind(button, icon, "OnShortcut");
    return icon;
}

// Builds the result window from the top down: title with success mark, action, the two nations,
// the percentage and, in two columns, the effects. Offsets are taken from the window's height, but
// the effect lists stand on a fixed 72.
void WarBuilder::BuildWarActionResultWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<WarActionResultWindow>("WarActionResultWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::WarResultWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kWarResultWidth;
    const float height = Theme::kWarResultHeight;
    const float line = Theme::kWarEffectLine;
    window->titleLabel = InertLabel("Title", panel, {56.0f, height - 16.0f - line, width - 72.0f, line});
    // The window keeps the object and not the image, so that the whole mark can be switched on or
    // off. It lies between 16 and the title at 56, so a line height above 40 would run into the
    // title.
    window->successMark =
        Picture("SuccessMark", panel, {16.0f, height - 16.0f - line, line, line}, Theme::kSuccessMarkColour, sprite)
            ->get_gameObject();
    window->actionIcon =
        Picture("ActionIcon", panel, {16.0f, height - 64.0f - line, 40.0f, 40.0f}, Theme::kTextColour, sprite);
    window->actionNameLabel = InertLabel("ActionName", panel, {64.0f, height - 56.0f - line, width - 80.0f, line});
    const float nationsY = height - 112.0f - line;
    window->actorFlag = Picture("ActorFlag", panel, {16.0f, nationsY, 40.0f, 24.0f}, Theme::kTextColour, sprite);
    window->actorName = InertLabel("ActorName", panel, {64.0f, nationsY, width / 2.0f - 72.0f, line});
    // The target repeats the actor's layout in the right half: at width 480 the actor's name ends
    // at 232, the target's flag starts at 248 and its name ends at 464, 16 from the edge.
    window->targetFlag =
        Picture("TargetFlag", panel, {width / 2.0f + 8.0f, nationsY, 40.0f, 24.0f}, Theme::kTextColour, sprite);
    window->targetName = InertLabel("TargetName", panel, {width / 2.0f + 56.0f, nationsY, width / 2.0f - 72.0f, line});
    window->percentLabel = InertLabel("Percent", panel, {16.0f, nationsY - 40.0f, width - 32.0f, line});
    window->firstEffects = EffectList("FirstEffects", panel, 16.0f, window->firstEffectViews, sprite);
    window->secondEffects = EffectList("SecondEffects", panel, width / 2.0f + 8.0f, window->secondEffectViews, sprite);
    // Here the handler is the window itself, which already exists, so the button is bound as it is
    // created.
    CaptionedButton(
        "GoTo", Keys::kWarResultGoToKey, panel,
        {width - 16.0f - Theme::kNoticeButtonWidth, 16.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight},
        window, "OnClickGoTo", sprite);
    root->SetActive(false);
    window->root = root;
}
} // namespace Game::Authoring
