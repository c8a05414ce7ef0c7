// The integration window (in the main canvas): the program panel at the top left (the missing
// requirements or the costs and start while the leadership is inactive; income, upkeep, share and stop
// while it is active), the candidate list under it, the leader list at the right; the row, slot and chip
// prefabs asleep beside the root. And the HUD's buttons of the bloc window and the integration window.

#include "Game/Data/AvailabilityFilter.h"
#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocCandidateRow.h"
#include "Game/UI/Blocs/BlocCandidateTooltip.h"
#include "Game/UI/Blocs/BlocIncomeLabel.h"
#include "Game/UI/Blocs/BlocMembershipMarker.h"
#include "Game/UI/Blocs/BlocScoreTooltip.h"
#include "Game/UI/Blocs/BlocScreenButtons.h"
#include "Game/UI/Blocs/BlocStepCostIndicator.h"
#include "Game/UI/Blocs/BlocsBuilder.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "Game/UI/Blocs/IntegrationCandidateList.h"
#include "Game/UI/Blocs/IntegrationLeaderList.h"
#include "Game/UI/Blocs/IntegrationWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
using Theme::kIntegrationColumnWidth;
using Theme::kIntegrationRowHeight;

// A filled image starts empty and draws the share of its rectangle that fillAmount gives, from one
// side to the other. The row's code then sets one number and the rectangle stays as built: 0.25 on
// a bar 96 wide draws 24. The bar takes no pointer input, so a press on it reaches the row behind.
VantoEngine::UI::Image* IntegrationBar(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                       VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* fill = Panel(name, parent, rect, Theme::kBlocFillColour, sprite);
    fill->set_type(VantoEngine::UI::ImageType::Filled);
    fill->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    fill->set_fillAmount(0.0f);
    fill->set_raycastTarget(false);
    return fill;
}

// For figures that carry no tooltip. The labels whose objects get a tooltip component are made
// with ValueText directly, without this switch, because the pointer has to be able to hit those.
VantoEngine::UI::Text* IntegrationValue(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = ValueText(name, parent, rect);
    text->set_raycastTarget(false);
    return text;
}

// Builds one sleeping template and wires its children into the fields of BlocCandidateRow, which
// the candidate list then uses for its rows. Positions count from the row's lower left corner.
// From the left come the flag, the name, the score, the three bars, the pips and, measured from
// the right edge, the four buttons. A change to one width has to be carried through the fixed
// offsets after it.
BlocCandidateRow* CandidateRowPrefab(VantoEngine::Transform* beside, VantoEngine::Sprite* sprite)
{
    const float width = kIntegrationColumnWidth;
    const float height = kIntegrationRowHeight;
    VantoEngine::GameObject* object =
        Panel("CandidateRow", beside, {0.0f, 0.0f, width, height}, Theme::kButtonColour, sprite)->get_gameObject();
    // Put to sleep before the row component is added, so that the template is never active with a
    // row on it.
    object->SetActive(false);
    auto* row = object->AddComponent<BlocCandidateRow>();
    VantoEngine::Transform* at = object->get_transform();
    row->flagImage = Panel("Flag", at, {4.0f, 4.0f, height - 8.0f, height - 8.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    row->flagImage->set_raycastTarget(false);
    // The name carries the candidate view's tooltip, the score the breakdown's.
    row->nameLabel = ValueText("Name", at, {height, 0.0f, 120.0f, height});
    row->candidateChild = row->nameLabel->get_gameObject()->AddComponent<BlocCandidateTooltip>();
    row->scoreLabel = ValueText("Score", at, {height + 124.0f, 0.0f, 48.0f, height});
    row->detailChild = row->scoreLabel->get_gameObject()->AddComponent<BlocScoreTooltip>();
    // The three bars share one column and must not cover each other: breakdown takes 6 to 14 from
    // the bottom, economy 16 to 20, progress 24 to 34. They end at height + 272, four units before
    // the pips.
    row->progressBar = IntegrationBar("Progress", at, {height + 176.0f, 24.0f, 96.0f, 10.0f}, sprite);
    row->breakdownBar = IntegrationBar("Breakdown", at, {height + 176.0f, 6.0f, 96.0f, 8.0f}, sprite);
    row->economyBar = IntegrationBar("Economy", at, {height + 176.0f, 16.0f, 96.0f, 4.0f}, sprite);
    // A column of square cells, two units apart, which the row fills with copies of the pip below
    // according to the candidate's level. It is inset by 4 at the top and the bottom, like the
    // flag and the buttons.
    VantoEngine::GameObject* pips =
        Column("Pips", at, {height + 276.0f, 4.0f, Theme::kIntegrationPipSize, height - 8.0f},
               {Theme::kIntegrationPipSize, Theme::kIntegrationPipSize}, 2.0f);
    row->pipContent = pips->get_transform();
    // The pip template is a child of the row and not of the column, so that it takes no cell there
    // and is not laid out with the real pips. It sleeps like the row template does.
    VantoEngine::UI::Image* pip = Panel("Pip", at, {0.0f, 0.0f, Theme::kIntegrationPipSize, Theme::kIntegrationPipSize},
                                        Theme::kIntegrationPipColour, sprite);
    pip->set_raycastTarget(false);
    pip->get_gameObject()->SetActive(false);
    row->pipPrefab = pip->get_gameObject();
    const float button = height - 8.0f;
    // Room for four square buttons, each followed by a gap of 4. With a row height of 40 a button
    // is 32 wide, so they start at width - 144, - 108, - 72 and - 36, and the last ends 4 short of
    // the edge. A fifth button needs the factor raised as well.
    float x = width - 4.0f * (button + 4.0f);
    // The click is bound by method name, so a rename of OnClickRaise in the row class has to be
    // repeated here. The child names matter too: the tests find the buttons by them.
    VantoEngine::UI::Button* raise = CaptionedButton("Raise", Keys::kIntegrationRaiseKey, at, {x, 4.0f, button, button},
                                                     row, "OnClickRaise", sprite);
    // Raise and remove are kept as objects because the row hides them, for example on the player's
    // own nation. Their places are fixed, so a hidden one leaves a gap and the others do not move.
    row->raiseControl = raise->get_gameObject();
    // The indicator sits on the raise button's own object, so it sleeps whenever that control is
    // hidden. Its target is the button's background image.
    row->stepCostChild = row->raiseControl->AddComponent<BlocStepCostIndicator>();
    row->stepCostChild->target = raise->GetComponent<VantoEngine::UI::Image>();
    x += button + 4.0f;
    CaptionedButton("Lower", Keys::kIntegrationLowerKey, at, {x, 4.0f, button, button}, row, "OnClickLower", sprite);
    x += button + 4.0f;
    row->removeControl = CaptionedButton("Remove", Keys::kIntegrationRemoveKey, at, {x, 4.0f, button, button}, row,
                                         "OnClickRemove", sprite)
                             ->get_gameObject();
    x += button + 4.0f;
    CaptionedButton("GoTo", Keys::kIntegrationGoToKey, at, {x, 4.0f, button, button}, row, "OnClickGoTo", sprite);
    // A strip along the left edge, shown on rows of nations other than the player's. It is 4 wide
    // because the flag starts at 4, so the two do not overlap.
    VantoEngine::UI::Image* marker =
        Panel("NotPlayer", at, {0.0f, 0.0f, 4.0f, height}, Theme::kIntegrationMarkerColour, sprite);
    marker->set_raycastTarget(false);
    row->notPlayerMarker = marker->get_gameObject();
    return row;
}

// The whole row is one button with two groups laid over the same area: what a free slot shows and
// what a cooling slot shows. Both are left switched on here; the slot's own code decides which is
// seen, and with a pick cost of 0 neither is.
IntegrationSlotButton* SlotButtonPrefab(VantoEngine::Transform* beside, VantoEngine::Sprite* sprite)
{
    const float width = kIntegrationColumnWidth;
    const float height = kIntegrationRowHeight;
    VantoEngine::UI::Button* button =
        PushButton("SlotButton", beside, {0.0f, 0.0f, width, height}, Theme::kWindowColour);
    // PushButton takes no sprite, so the background gets it afterwards.
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::GameObject* object = button->get_gameObject();
    object->SetActive(false);
    auto* slot = object->AddComponent<IntegrationSlotButton>();
    // The click belongs to the row object and not to a group, so a tap still arrives while both
    // groups are hidden.
    Bind(button, slot, "OnClick");
    slot->enoughColour = Theme::kIntegrationEnoughColour;
    slot->shortColour = Theme::kIntegrationShortColour;
    VantoEngine::Transform* at = object->get_transform();
    VantoEngine::GameObject* ready = RectObject("Ready", at);
    Place(ready, {0.0f, 0.0f, width, height});
    KeyedCaption(ready->get_transform(), {8.0f, 0.0f, 120.0f, height}, Keys::kIntegrationSlotPickKey);
    slot->readyGroup = ready;
    // The caption ends at 128 and the value starts at 136, which leaves 8 between them. The
    // cooldown group repeats these offsets, so the text does not jump when a slot changes state.
    slot->progressLabel = IntegrationValue("Progress", ready->get_transform(), {136.0f, 0.0f, 120.0f, height});
    // On the caption's line, beside it.
    slot->progressLabel->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::GameObject* cooling = RectObject("Cooldown", at);
    Place(cooling, {0.0f, 0.0f, width, height});
    KeyedCaption(cooling->get_transform(), {8.0f, 0.0f, 120.0f, height}, Keys::kIntegrationSlotCooldownKey);
    slot->cooldownGroup = cooling;
    slot->cooldownLabel = IntegrationValue("Days", cooling->get_transform(), {136.0f, 0.0f, 120.0f, height});
    slot->cooldownLabel->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    return slot;
}

// A leader row has two lines: the leader's figures above, the player's answers to its courting below, so that
// the narrow right column never lays a button over a figure.
IntegrationLeaderRow* LeaderRowPrefab(VantoEngine::Transform* beside, VantoEngine::Sprite* sprite, float width)
{
    // The height of one of the two lines, not of the row. The upper line starts at the row height
    // less this. For a line of 40 in a row of 80, the buttons take 4 to 36 and the figures start
    // at 40. A row lower than two lines less 4 would push the figures into the buttons.
    const float line = kIntegrationRowHeight;
    VantoEngine::GameObject* object =
        Panel("LeaderRow", beside, {0.0f, 0.0f, width, Theme::kIntegrationLeaderRowHeight}, Theme::kButtonColour,
              sprite)
            ->get_gameObject();
    object->SetActive(false);
    auto* row = object->AddComponent<IntegrationLeaderRow>();
    VantoEngine::Transform* at = object->get_transform();
    const float top = Theme::kIntegrationLeaderRowHeight - line;
    row->flagImage = Panel("Flag", at, {4.0f, top + 4.0f, line - 8.0f, line - 8.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    row->nameLabel = ValueText("Name", at, {line, top, 96.0f, line});
    row->membersTooltip = row->nameLabel->get_gameObject()->AddComponent<IntegrationMembersTooltip>();
    row->shareLabel = IntegrationValue("Share", at, {line + 100.0f, top, 64.0f, line});
    // The attraction's number stands over its bar: the number takes 20 to 40 above the line's
    // foot, the bar 4 to 16. Both are 48 wide and end 4 before the markers.
    row->attractionLabel = IntegrationValue("Attraction", at, {line + 168.0f, top + 20.0f, 48.0f, 20.0f});
    row->attractionBar = IntegrationBar("AttractionBar", at, {line + 168.0f, top + 4.0f, 48.0f, 12.0f}, sprite);
    // The parent of the candidate mark, the opted out mark and the member share, so switching it
    // off hides all three at once. The two marks stand one above the other and can both be seen;
    // the share fills the remaining 22 of the 36 units.
    VantoEngine::GameObject* any = RectObject("Markers", at);
    Place(any, {line + 220.0f, top, 36.0f, line});
    row->anyMarker = any;
    row->candidateMarker =
        Panel("Candidate", any->get_transform(), {0.0f, 22.0f, 12.0f, 12.0f}, Theme::kIntegrationMarkerColour, sprite)
            ->get_gameObject();
    row->optedOutMarker =
        Panel("OptedOut", any->get_transform(), {0.0f, 6.0f, 12.0f, 12.0f}, Theme::kIntegrationShortColour, sprite)
            ->get_gameObject();
    VantoEngine::GameObject* memberShare = RectObject("MemberShare", any->get_transform());
    Place(memberShare, {14.0f, 0.0f, 22.0f, line});
    row->memberShareLabel = IntegrationValue("Value", memberShare->get_transform(), {0.0f, 0.0f, 22.0f, line});
    // The answers are measured from the right edge. With a line of 40 this is 32, and the two
    // opting buttons are 52 wide: OptOut runs from width - 148 to width - 96, OptIn from width -
    // 88 to width - 36, and GoTo from there to width - 4.
    const float button = line - 8.0f;
    CaptionedButton("OptOut", Keys::kIntegrationOptOutKey, at,
                    {width - 3.0f * (button + 4.0f) - 40.0f, 4.0f, button + 20.0f, button}, row, "OnClickOptOut",
                    sprite);
    CaptionedButton("OptIn", Keys::kIntegrationOptInKey, at,
                    {width - 2.0f * (button + 4.0f) - 16.0f, 4.0f, button + 20.0f, button}, row, "OnClickOptIn",
                    sprite);
    CaptionedButton("GoTo", Keys::kIntegrationGoToKey, at, {width - button - 4.0f, 4.0f, button, button}, row,
                    "OnClickGoTo", sprite);
    return row;
}

// Builds the groups that the panel's refresh switches between, all over the same area, and returns
// the component for the window to keep. Its candidateList is still null at that point; the caller
// sets it once the list exists.
IntegrationProgramPanel* ProgramPanel(IntegrationWindow* window, VantoEngine::Transform* panel, float top,
                                      VantoEngine::Sprite* sprite)
{
    const float width = kIntegrationColumnWidth;
    const float height = Theme::kIntegrationProgramHeight;
    VantoEngine::GameObject* object = RectObject("Program", panel);
    // A rectangle's y is its lower edge, so top - height puts the panel's upper edge at top.
    Place(object, {16.0f, top - height, width, height});
    auto* program = object->AddComponent<IntegrationProgramPanel>();
    VantoEngine::Transform* at = object->get_transform();

    // Idle is the parent of the requirements and of the costs with the start button, and those two
    // are alternatives. Hiding idle hides both whatever their own switches say, so a change of
    // state needs no more than idle and running to be swapped.
    VantoEngine::GameObject* idle = RectObject("Idle", at);
    Place(idle, {0.0f, 0.0f, width, height});
    program->idleGroup = idle;
    VantoEngine::GameObject* requirements = RectObject("Requirements", idle->get_transform());
    Place(requirements, {0.0f, 0.0f, width, height});
    program->requirementsGroup = requirements;
    KeyedCaption(requirements->get_transform(), {0.0f, height - 28.0f, width, 24.0f},
                 Keys::kIntegrationRequirementsKey);
    // The cells are as large as the chip template made below, width by 24, and the column ends 4
    // under the caption. A change to the chip's size belongs in both places.
    program->requirementsContent =
        Column("Chips", requirements->get_transform(), {0.0f, 0.0f, width, height - 32.0f}, {width, 24.0f}, 2.0f)
            ->get_transform();
    VantoEngine::GameObject* start = RectObject("Start", idle->get_transform());
    Place(start, {0.0f, 0.0f, width, height});
    program->startGroup = start;
    program->moneyCostLabel = CaptionedValue("MoneyCost", Keys::kIntegrationMoneyCostKey, start->get_transform(),
                                             {0.0f, height - 40.0f, width, 28.0f}, 160.0f);
    program->actionCostLabel = CaptionedValue("PointsCost", Keys::kIntegrationPointsCostKey, start->get_transform(),
                                              {0.0f, height - 72.0f, width, 28.0f}, 160.0f);
    // The button is bound to ConfirmStart, which asks first, and not to StartProgram. It is kept
    // in a field because the refresh makes it usable or grey; the stop button needs no field.
    VantoEngine::UI::Button* startButton =
        CaptionedButton("StartButton", Keys::kIntegrationStartKey, start->get_transform(), {0.0f, 8.0f, 160.0f, 40.0f},
                        program, "ConfirmStart", sprite);
    DarkCaption(startButton);
    program->startButton = startButton;

    VantoEngine::GameObject* running = RectObject("Running", at);
    Place(running, {0.0f, 0.0f, width, height});
    program->runningGroup = running;
    VantoEngine::Transform* on = running->get_transform();
    program->incomeLabel =
        CaptionedValue("Income", Keys::kIntegrationIncomeKey, on, {0.0f, height - 40.0f, width, 28.0f}, 160.0f);
    program->upkeepLabel =
        CaptionedValue("Upkeep", Keys::kIntegrationUpkeepKey, on, {0.0f, height - 72.0f, width, 28.0f}, 160.0f);
    program->shareLabel =
        CaptionedValue("Share", Keys::kIntegrationShareKey, on, {0.0f, height - 104.0f, width, 28.0f}, 160.0f);
    CaptionedButton("StopButton", Keys::kIntegrationStopKey, on, {0.0f, 8.0f, 160.0f, 40.0f}, program, "ConfirmStop",
                    sprite);
    // A child of the program object itself, outside idle and running, so switching those groups
    // does not hide it. It starts at 200 to stay clear of the 160 wide start and stop buttons on
    // the same line.
    program->bonusLabel =
        CaptionedValue("Bonus", Keys::kIntegrationBonusKey, at, {200.0f, 8.0f, 240.0f, 28.0f}, 120.0f);
    // The chip template hangs under the window and not in the chip column, where it would take a
    // cell.
    VantoEngine::UI::Text* chip = ValueText("RequirementChip", window->get_transform(), {0.0f, 0.0f, width, 24.0f});
    chip->get_gameObject()->SetActive(false);
    program->requirementChipPrefab = chip;
    return program;
}
} // namespace

// Builds in the order the references need: the window with its root panel, the program panel, the
// candidate list, then the leader list. Both columns hang from the same line under the title, and
// their rectangles count from the panel's lower left corner.
void BlocsBuilder::BuildIntegrationWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::IntegrationWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    VantoEngine::Transform* panel = nullptr;
    // The call also hands back the panel inside the root, the parent of the visible content. The
    // returned window component sits above the root, on the object that the templates use as their
    // parent.
    auto* window =
        WindowWithRoot<IntegrationWindow>("IntegrationWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");
    KeyedCaption(panel, {16.0f, height - 40.0f, width - 64.0f, 32.0f}, Keys::kIntegrationWindowTitleKey);
    VantoEngine::Transform* beside = window->get_transform();

    const float top = height - 48.0f;
    window->programPanel = ProgramPanel(window, panel, top, sprite);

    // The caption takes the 24 under listTop and the list ends 4 lower. With listTop at 300, the
    // caption runs from 276 to 300 and the list from 16 to 272.
    const float listTop = top - Theme::kIntegrationProgramHeight - 8.0f;
    KeyedCaption(panel, {16.0f, listTop - 24.0f, kIntegrationColumnWidth, 24.0f}, Keys::kIntegrationCandidatesKey);
    VantoEngine::GameObject* candidates =
        Column("Candidates", panel, {16.0f, 16.0f, kIntegrationColumnWidth, listTop - 44.0f},
               {kIntegrationColumnWidth, kIntegrationRowHeight}, 2.0f);
    // The list component and its rows' parent are the same object. Hiding that object, as happens
    // while the leadership is inactive, takes the rows and the slot buttons with it, while the
    // caption stays because it belongs to the panel.
    auto* list = candidates->AddComponent<IntegrationCandidateList>();
    list->content = candidates->get_transform();
    list->integrationWindow = window;
    list->rowPrefab = CandidateRowPrefab(beside, sprite);
    list->slotButtonPrefab = SlotButtonPrefab(beside, sprite);
    window->candidateList = list;
    window->programPanel->candidateList = list;

    // Margins of 16 at the left, between the columns and at the right. A window 1000 wide with a
    // column of 480 gives right = 512 and inner = 472.
    const float right = 16.0f + kIntegrationColumnWidth + 16.0f;
    const float inner = width - right - 16.0f;
    // The list starts below its title, not under it.
    KeyedCaption(panel, {right, top - 24.0f, inner, 24.0f}, Keys::kIntegrationLeadersKey);
    VantoEngine::GameObject* leaders =
        Column("Leaders", panel, {right, 16.0f, inner, top - 48.0f}, {inner, Theme::kIntegrationLeaderRowHeight}, 2.0f);
    auto* leaderList = leaders->AddComponent<IntegrationLeaderList>();
    leaderList->content = leaders->get_transform();
    leaderList->rowPrefab = LeaderRowPrefab(beside, sprite, inner);
    // The notice lies where the first leader row would begin, its upper edge level with the
    // list's. It belongs to the panel and not to the column, so it is no row and the list can
    // switch it by itself.
    VantoEngine::UI::Text* none =
        KeyedCaption(panel, {right, top - 56.0f, inner, 24.0f}, Keys::kIntegrationNoLeadersKey);
    // KeyedCaption takes no name, so the object is named afterwards.
    none->get_gameObject()->set_name(scriptrt::StringNew("NoLeaders"));
    leaderList->emptyNotice = none->get_gameObject();
    window->leaderList = leaderList;
}

// Makes both openers in one loop, then gives the bloc button its extras. The icon sprites made
// here are appended to the caller's list.
void BlocsBuilder::BuildBlocButtons(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                    std::vector<VantoEngine::Sprite*>& icons)
{
    // The place is the index handed to BlocButtonRect and also what marks the bloc button further
    // down. The method is bound by name on BlocScreenButtons.
    struct Opener
    {
        const char* name;
        const char* method;
        int32_t place;
        Icon icon;
    };
    for (const Opener& opener : {Opener{"BlocButton", "OpenBlocWindow", 3, Icon::Diplomacy},
                                 Opener{"IntegrationButton", "ToggleIntegrationWindow", 4, Icon::Weight}})
    {
        // The width alone is read, as the buttons are square. Each is first made at the origin in
        // its right size, and PlaceAnchored then puts it where it belongs.
        const VantoEngine::Rect place = Theme::BlocButtonRect(opener.place);
        const float size = place.get_width();
        VantoEngine::UI::Button* button =
            PushButton(opener.name, hudCanvas, {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
        PlaceAnchored(button->get_gameObject(), place, {Keep::End, Keep::End});
        button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
        auto* opens = button->get_gameObject()->AddComponent<BlocScreenButtons>();
        Bind(button, opens, opener.method);
        const float inset = Theme::kToggleIconInset;
        // emplace_back returns the element just added, so the sprite is stored in the list and
        // handed to the picture in one step. The inset applies on both sides: a size of 60 with an
        // inset of 10 leaves a picture of 40.
        VantoEngine::UI::Image* picture =
            Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
                  Theme::kTextColour, icons.emplace_back(IconSprite(opener.icon)));
        picture->set_raycastTarget(false);
        if (opener.place != 3)
            continue;
        // Offered in every scenario until the scene data lists some.
        opens->availability = AvailabilityFilter::New();
        // The bloc button carries the player's bloc income along its foot.
        VantoEngine::UI::Text* income =
            ValueText("Income", button->get_transform(), {0.0f, 0.0f, size, size * Theme::kBlocIncomeLabelShare});
        income->set_raycastTarget(false);
        // The component sits on the label's own object and is given that same text to write to.
        auto* shown = income->get_gameObject()->AddComponent<BlocIncomeLabel>();
        shown->label = income;
        // A mark in its top corner while the player's nation belongs to a bloc.
        const float mark = size * Theme::kBlocMemberMarkShare;
        // Size less mark on both axes puts it in the upper right corner: for a size of 60 and a
        // share of 0.25 it is 15 wide and starts at 45, 45.
        VantoEngine::UI::Image* member =
            Panel("MemberMark", button->get_transform(), {size - mark, size - mark, mark, mark},
                  Theme::kBlocMemberMarkColour, sprite);
        member->set_raycastTarget(false);
        // The component goes on the button and not on the mark, because it switches the mark off
        // and would fall asleep with it.
        button->get_gameObject()->AddComponent<BlocMembershipMarker>()->marker = member->get_gameObject();
    }
}
} // namespace Game::Authoring
