// The province label's nation parts over the built map with the HUD, map modes switched through the
// HUD's mode strip: the badge an unowned flagged province shows, the war panel and its bloc rule, the
// indicator column (wars rebound and hidden, destroyed off the capital, first-phase operations pooled,
// the column's offsets), the owner's name shown or hidden with the province name kept, one relayout per
// changed name, and an offer made by the model shown on the capital and taken by a tap.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Map/MapModeBadge.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Map/LabelIndicators.h"
#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Map/OfferMarker.h"
#include "Game/UI/Map/OperationIndicator.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/Map/WarIndicator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Time.h"

namespace provincelabeltests
{
using Game::LabelIndicators;
using Game::MapModeController;
using Game::ProvinceMarker;

// The helpers offer two ways to refresh a label. TapMode goes through the HUD's button, so the
// mode switch itself refreshes the map, while Relabel calls the label directly, for wars,
// operations or a capital changed after the mode was set. The data helpers change only the model,
// so a test must do one or the other before it reads a label.
class ProvinceLabelTest : public mapviewtestsupport::HookedMapViewTest
{
protected:
    // Tests that need another nation here set both the province's owner and that nation's capital
    // view to (2, 3).
    ProvinceMarker* Capital() const { return Label(2, 3); }
    // The mode's number is part of the button's path: mode 3 taps "HudCanvas/MapModes/Mode3".
    void TapMode(int32_t mode) { m_Driver->Tap(("HudCanvas/MapModes/Mode" + std::to_string(mode)).c_str()); }

    // The war joins only the list of `nation`; the enemy's own list is left alone. Each call adds
    // one more war, so three calls on one nation give it three indicators.
    Game::War* WarAgainst(Game::Nation* nation, const char* enemyName)
    {
        Game::War* war = Game::War::New();
        war->SetAttacker(nation);
        war->SetDefender(Nation(enemyName));
        nation->GetWars().push_back(war);
        return war;
    }

    // A bloc of the two nations led by `leader`.
    static Game::Bloc* BlocOf(Game::Nation* leader, Game::Nation* member)
    {
        Game::Bloc* bloc = Game::Bloc::New();
        bloc->AddMember(leader, true);
        bloc->AddMember(member, true);
        bloc->SetLeader(leader);
        // The link is set in both directions: the bloc knows its members and leader, and each
        // nation points back at the bloc.
        leader->SetBloc(bloc);
        member->SetBloc(bloc);
        return bloc;
    }

    // Counts the indicators whose own object is active. The list's Count() also includes the
    // hidden ones kept for reuse, so the tests check the two numbers separately.
    static int ActiveWarIndicators(const LabelIndicators* indicators)
    {
        int active = 0;
        for (int32_t i = 0; i < indicators->GetWarIndicators()->Count(); ++i)
            active += (*indicators->GetWarIndicators())[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        return active;
    }
    // The same count for operations, where the list is the pool and may be longer than the number
    // in use.
    static int ActiveOperationIndicators(const LabelIndicators* indicators)
    {
        int active = 0;
        for (int32_t i = 0; i < indicators->GetOperationIndicators()->Count(); ++i)
            active += (*indicators->GetOperationIndicators())[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        return active;
    }
    // Measured against the parent, so neither the label's place on the map nor the camera enters
    // the offsets.
    static float LocalY(VantoEngine::GameObject* gameObject)
    {
        return gameObject->get_transform()->get_localPosition().y;
    }

    // The label shown again for the nation in the current mode, as the map modes' pass does.
    void Relabel(ProvinceMarker* label, Game::Nation* nation)
    {
        label->ShowProvince(label->GetProvinceView()->GetProvince(), nation, nullptr);
    }
};

TEST_F(ProvinceLabelTest, AnUnownedFlaggedProvinceShowsNoBadgeOfItsOwnModeButOneListingTheModeShows)
{
    BuildLabelledMap();
    ProvinceMarker* label = Label(0, 0);
    // The owner is removed and the flag set before any mode is tapped, so the pass that the tap
    // runs already sees both.
    View(0, 0)->GetProvince()->SetOwner(nullptr);
    View(0, 0)->GetProvince()->GetInfo()->markerFlag = true;
    // The list has no entry for mode 0: a mode's badge sits at index mode - 1.
    Game::MapModeBadge* political = (*label->badges)[MapModeController::Political - 1];
    Game::MapModeBadge* culture = (*label->badges)[MapModeController::Culture - 1];
    // The culture badge now lists Political as a further mode, which makes it the one candidate
    // that is not Political's own badge.
    culture->extraModes = scriptrt::List<int32_t>::New();
    culture->extraModes->Add(MapModeController::Political);

    // Passing through Culture first makes the Political tap a real change, whatever mode the map
    // was built in.
    TapMode(MapModeController::Culture);
    TapMode(MapModeController::Political);
    EXPECT_FALSE(political->get_gameObject()->get_activeSelf()) << "its own mode's badge stays hidden";
    EXPECT_TRUE(culture->get_gameObject()->get_activeSelf()) << "a badge listing the mode shows";
    EXPECT_EQ(culture, label->GetCurrentBadge());

    // The same mode again changes nothing.
    TapMode(MapModeController::Political);
    EXPECT_EQ(culture, label->GetCurrentBadge());
    EXPECT_FALSE(political->get_gameObject()->get_activeSelf());
    EXPECT_EQ(MapModeController::Political, label->GetMapMode());
}

// One war stays in place through all five cases; only the mode and the place in the bloc vary.
// Culture shows no panel even for a leader, and a plain member gets none even in the two war
// modes.
TEST_F(ProvinceLabelTest, TheWarPanelShowsInTheWarModesForANationAtWarUnlessItIsANonLeadingBlocMember)
{
    BuildLabelledMap();
    ProvinceMarker* label = Capital();
    WarAgainst(m_Owner, "Enemy");
    struct Case
    {
        int32_t mode;
        bool leads;
        bool panel;
    };
    for (const Case& test :
         {Case{MapModeController::Political, true, true}, Case{MapModeController::Relations, true, true},
          Case{MapModeController::Culture, true, false}, Case{MapModeController::Political, false, false},
          Case{MapModeController::Relations, false, false}})
    {
        Game::Nation* other = Nation("Ally");
        // `leads` swaps the arguments: true makes the owner the leader with the ally as member,
        // false the other way round.
        BlocOf(test.leads ? m_Owner : other, test.leads ? other : m_Owner);
        // A different mode is tapped first, since tapping the current one again changes nothing
        // and would leave the label as it was before the new bloc. A Political case goes Culture,
        // Political; the Culture case goes Political, Culture.
        TapMode(test.mode == MapModeController::Culture ? MapModeController::Political : MapModeController::Culture);
        TapMode(test.mode);
        EXPECT_EQ(test.panel, label->GetWarPanel()->get_activeSelf())
            << "mode " << test.mode << (test.leads ? ", leading" : ", a member");
        // Unlinked after each case, so the checks below the loop start with an owner in no bloc.
        m_Owner->SetBloc(nullptr);
    }
    // Without a bloc the war panel shows; without a war it does not.
    Relabel(label, m_Owner);
    // The last case left the map in Relations, a war mode, so the mode does not stand in the
    // panel's way here or in the check after the wars are cleared.
    EXPECT_TRUE(label->GetWarPanel()->get_activeSelf());
    m_Owner->GetWars().clear();
    Relabel(label, m_Owner);
    EXPECT_FALSE(label->GetWarPanel()->get_activeSelf());
}

TEST_F(ProvinceLabelTest, WarIndicatorsAreReboundAndHiddenAtTheCapitalAndDestroyedElsewhere)
{
    BuildLabelledMap();
    // The war mode is set while the owner has no war yet; the wars added below reach the label
    // only through Relabel.
    TapMode(MapModeController::Political);
    ProvinceMarker* label = Capital();
    LabelIndicators* indicators = label->GetIndicators();
    ASSERT_NE(nullptr, indicators);
    Game::War* first = WarAgainst(m_Owner, "A");
    WarAgainst(m_Owner, "B");
    WarAgainst(m_Owner, "C");
    Relabel(label, m_Owner);
    ASSERT_EQ(3, indicators->GetWarIndicators()->Count());
    EXPECT_EQ(3, ActiveWarIndicators(indicators));
    EXPECT_TRUE(indicators->get_gameObject()->get_activeSelf());

    // The third war is kept rather than the first, so the first indicator has to change its war.
    // Had the first been kept, the check would pass without any rebinding.
    Game::War* kept = m_Owner->GetWars()[2];
    m_Owner->GetWars().clear();
    m_Owner->GetWars().push_back(kept);
    Game::WarIndicator* reused = (*indicators->GetWarIndicators())[0];
    Relabel(label, m_Owner);
    ASSERT_EQ(3, indicators->GetWarIndicators()->Count()) << "hidden, not destroyed";
    EXPECT_EQ(reused, (*indicators->GetWarIndicators())[0]);
    EXPECT_EQ(kept, reused->GetWar()) << "the first is rebound";
    EXPECT_NE(first, reused->GetWar());
    // Three indicators in the list, one war: one stays active and two are hidden.
    EXPECT_EQ(1, ActiveWarIndicators(indicators));

    // Another capital: the label of the former one destroys its indicators.
    m_Owner->SetCapitalView(View(0, 0));
    // (2, 3) is no longer the capital, so its label empties the list within this call.
    Relabel(label, m_Owner);
    EXPECT_EQ(0, indicators->GetWarIndicators()->Count());
    // Destroyed objects go at the end of a frame, so one is played before the indicator is tested
    // for being gone.
    m_Driver->Frame();
    EXPECT_FALSE(VantoEngine::IsAlive(reused)) << "destroyed";

    // Outside the war modes the column hides.
    m_Owner->SetCapitalView(View(2, 3));
    TapMode(MapModeController::Culture);
    EXPECT_FALSE(indicators->get_gameObject()->get_activeSelf());
}

TEST_F(ProvinceLabelTest, OnlyThePlayersFirstPhaseOperationsAgainstTheNationGetPooledIndicators)
{
    BuildLabelledMap();
    Game::Nation* target = Nation("Target");
    // Here the label must belong to a nation other than the player, since it shows the player's
    // operations against the nation it names.
    View(2, 3)->GetProvince()->SetOwner(target);
    target->SetCapitalView(View(2, 3));
    // Awake, the player has its modules (the item module among them).
    m_Owner->get_gameObject()->SetActive(true);
    Game::NationItemModule* items = Game::NationItemModule::Of(m_Owner->GetItemModule());
    ASSERT_NE(nullptr, items);
    // Puts an order straight into the player's item module with its state set by hand, so the test
    // picks the phase without playing any time.
    auto order = [&](Game::Nation* against, Game::ItemOrderState state)
    {
        Game::ItemOrder* made = Game::ItemOrder::New(nullptr, m_Owner, against, nullptr);
        made->state = state;
        items->orders.push_back(made);
        return made;
    };
    // Of these four orders two count: the third is past its first phase and the fourth is aimed at
    // another nation. They are added before the mode is tapped, because the tap's pass is what
    // reads them.
    order(target, Game::ItemOrderState::Preparing);
    order(target, Game::ItemOrderState::Preparing);
    order(target, Game::ItemOrderState::Active);
    order(Nation("Elsewhere"), Game::ItemOrderState::Preparing);
    TapMode(MapModeController::Relations);
    ProvinceMarker* label = Capital();
    LabelIndicators* indicators = label->GetIndicators();
    EXPECT_EQ(2, indicators->GetUsedOperationIndicators());
    EXPECT_EQ(2, ActiveOperationIndicators(indicators));
    // The indicators follow the order of the module's list, so the first one holds the first
    // order.
    EXPECT_EQ(items->orders[0], (*indicators->GetOperationIndicators())[0]->GetOperation());

    // One of the two counted orders moves on, so the active indicators fall from 2 to 1 while the
    // pool stays at 2.
    items->orders[1]->state = Game::ItemOrderState::Active;
    Relabel(label, target);
    EXPECT_EQ(2, indicators->GetOperationIndicators()->Count()) << "pooled: kept";
    EXPECT_EQ(1, ActiveOperationIndicators(indicators));
}

TEST_F(ProvinceLabelTest, TheColumnStacksTheAnchorTheOfferMarkerAndTheIndicatorsAtTheirOffsets)
{
    BuildLabelledMap();
    // Added before the tap, so that the column has a war indicator to measure below.
    WarAgainst(m_Owner, "A");
    TapMode(MapModeController::Political);
    ProvinceMarker* label = Capital();
    label->ShowOffer(Game::EventOffer::New(m_Owner, 5, nullptr, nullptr, nullptr));
    label->offerMarker->SetShown(true);
    VantoEngine::GameObject* anchor = label->offerAnchor->get_gameObject();
    VantoEngine::GameObject* marker = label->offerMarker->get_gameObject();
    LabelIndicators* indicators = label->GetIndicators();
    struct Case
    {
        bool nameShown;
        float anchorY, markerY, nextY;
    };
    // In both rows the parts stand 18 units apart: -12, 6, 24 without the name and 0, 18, 36 with
    // it. Showing the name moves the whole column by 12 and leaves the spacing alone.
    for (const Case& test : {Case{false, -12.0f, 6.0f, 24.0f}, Case{true, 0.0f, 18.0f, 36.0f}})
    {
        label->SetNameShown(test.nameShown);
        // Asserted before the offsets, so that a hidden marker is not taken for a wrong position.
        ASSERT_TRUE(marker->get_activeSelf());
        // Arrange is called directly after the name changes, so the offsets read next belong to
        // this row's name state.
        indicators->Arrange(label->nameRoot, anchor, marker);
        EXPECT_FLOAT_EQ(test.anchorY, LocalY(anchor)) << test.nameShown;
        EXPECT_FLOAT_EQ(test.markerY, LocalY(marker)) << test.nameShown;
        EXPECT_FLOAT_EQ(test.nextY, LocalY((*indicators->GetWarIndicators())[0]->get_gameObject())) << test.nameShown;
    }
}

// Played frames grow a shown offer's marker from nothing to its size, where it stays; showing it again
// replays the growth.
TEST_F(ProvinceLabelTest, AShownOfferMarkerGrowsToItsSizeAndDoesSoAgainAtTheNextShowing)
{
    BuildLabelledMap();
    ProvinceMarker* label = Capital();
    label->ShowOffer(Game::EventOffer::New(m_Owner, 5, nullptr, nullptr, nullptr));
    label->offerMarker->SetShown(true);
    VantoEngine::Transform* marker = label->offerMarker->get_transform();
    // Size and duration come from the theme, so the test follows a change of either value.
    const float size = Game::Authoring::Theme::kIndicatorSize;
    const float pop = Game::Authoring::Theme::kOfferPopSeconds;
    // Plays frames until the engine's clock has moved by `seconds`, so no frame length is assumed;
    // it can overshoot by part of a frame. The limit of 1000 frames ends the loop if the clock
    // stands still.
    const auto playFor = [&](float seconds)
    {
        const float from = VantoEngine::Time::get_time();
        for (int frame = 0; frame < 1000 && VantoEngine::Time::get_time() - from < seconds; ++frame)
            m_Driver->Frame();
    };
    m_Driver->Frame();
    const VantoEngine::Vector3 early = marker->get_localScale();
    EXPECT_LT(early.x, size) << "growing, not yet whole";
    EXPECT_FLOAT_EQ(early.x, early.y);
    EXPECT_FLOAT_EQ(1.0f, early.z) << "its depth (the collider's) whole from the start";
    // Half the duration on top of the first frame: larger than at the start, still below full
    // size.
    playFor(pop * 0.5f);
    const float midway = marker->get_localScale().x;
    EXPECT_GT(midway, early.x);
    EXPECT_LT(midway, size);
    // With the half already played this passes one and a half durations, so the growth must be
    // over; the further duration after it shows that the size does not go on changing.
    playFor(pop);
    EXPECT_FLOAT_EQ(size, marker->get_localScale().x);
    EXPECT_FLOAT_EQ(size, marker->get_localScale().y);
    playFor(pop);
    EXPECT_FLOAT_EQ(size, marker->get_localScale().x) << "held";

    // A frame is played while the marker is hidden, so the next showing is a change from hidden to
    // shown.
    label->offerMarker->SetShown(false);
    m_Driver->Frame();
    label->offerMarker->SetShown(true);
    m_Driver->Frame();
    EXPECT_LT(marker->get_localScale().x, size) << "grown again";
}

TEST_F(ProvinceLabelTest, ApplyLabelWithoutTheNationHidesTheNameButTakesTheProvinceName)
{
    BuildLabelledMap();
    ProvinceMarker* label = Label(1, 1);
    // Both calls below get the same info, so only the flag can account for the name's root coming
    // back.
    Game::ProvinceInfo* info = View(1, 1)->GetProvince()->GetInfo();
    info->displayName = scriptrt::StringNew("Lowmark");
    MapModeController::ApplyLabel(label, false, m_Owner, info);
    EXPECT_FALSE(label->IsNameShown());
    EXPECT_FALSE(label->nameRoot->get_activeSelf());
    EXPECT_EQ("Lowmark", scriptrt::StringToUTF8(label->GetProvinceName()));
    MapModeController::ApplyLabel(label, true, m_Owner, info);
    EXPECT_TRUE(label->nameRoot->get_activeSelf());
    MapModeController::ApplyLabel(nullptr, true, m_Owner, info); // nothing without a label
}

TEST_F(ProvinceLabelTest, TheSameNameTwiceStartsOneRelayout)
{
    BuildLabelledMap();
    ProvinceMarker* label = Label(1, 1);
    m_Driver->Frame();
    // The count is compared with this value and not with zero, since building the map may already
    // have laid the label out.
    const int32_t before = label->GetRelayouts();
    // The driver's frames do not update markers: their update is stepped here, as the engine's pass would.
    for (int i = 0; i < 2; ++i)
    {
        // A new string object on each pass with the same characters, so the label has to compare
        // the text. Comparing the objects would count two relayouts.
        label->SetSecondText(scriptrt::StringNew("Other Name"));
        label->Update();
        m_Driver->Frame();
    }
    EXPECT_EQ(before + 1, label->GetRelayouts());
}

TEST_F(ProvinceLabelTest, AnOfferMadeByTheModelShowsOnTheCapitalInItsModesAndATapTakesItOnce)
{
    BuildLabelledMap();
    Game::Nation* target = Nation("Target");
    View(2, 3)->GetProvince()->SetOwner(target);
    target->SetCapitalView(View(2, 3));
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Events")));
    auto* events = holder->AddComponent<Game::ScenarioEventManager>();
    m_Session->SetEventManager(events);
    Game::EventMarkerManager* offers = events->GetMarkerManager();
    ASSERT_NE(nullptr, offers);
    // Political is the one mode added here; the test uses Culture as a mode in which the offers
    // stay hidden.
    offers->GetModes()->Add(MapModeController::Political);
    Game::ScenarioEventDefinition* event = Game::ScenarioEventDefinition::New();
    event->eventKey = scriptrt::StringNew("offered");
    event->AddStage(Game::EventStage::New());

    // The offer is made while Culture is on, which separates two things: the label holds the offer
    // at once, but its marker waits for a mode of the offers.
    TapMode(MapModeController::Culture);
    offers->AddOffer(target, event, event);
    ProvinceMarker* label = Capital();
    Game::OfferMarker* marker = label->GetOfferMarker();
    ASSERT_NE(nullptr, marker->GetOffer()) << "the model's offer reaches the capital's label";
    EXPECT_FALSE(marker->get_gameObject()->get_activeSelf()) << "not a mode of the offers";
    TapMode(MapModeController::Political);
    ASSERT_TRUE(marker->get_gameObject()->get_activeSelf());

    // The camera moves first and the screen point is worked out after it, because the point holds
    // only for the camera's current place.
    LookAt(marker->get_transform()->get_position());
    const VantoEngine::Vector2 point = ScreenPoint(marker->get_transform()->get_position());
    m_Driver->TapAt(point);
    EXPECT_TRUE(offers->GetOffers().empty()) << "taken";
    EXPECT_EQ(nullptr, marker->GetOffer());
    EXPECT_FALSE(marker->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(event->used) << "the event opened";
    EXPECT_EQ(target, (*event->targets)[0]->nation);

    // The flag is cleared by hand, so a second opening would set it again and be seen. The camera
    // has not been moved by the test since, so the same point is tapped.
    event->used = false;
    m_Driver->TapAt(point);
    EXPECT_FALSE(event->used) << "a second tap opens nothing";
}
} // namespace provincelabeltests
