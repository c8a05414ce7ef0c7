// The peace talks through the built HUD over the war tests' world: the player (n1) at war with n0, who
// also holds p4 and p5, opened from the war window's peace button; its tabs, term rows and the province
// pick tapped through the screen driver, the map's clicks raised as the camera's province events.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/ProvinceScoreRules.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/WarConductBehaviour.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/ScreenKeys.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Foundation/UiNavigator.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "Game/UI/Peace/PeaceOfferKindTab.h"
#include "Game/UI/Peace/PeaceTermItem.h"
#include "Game/UI/Peace/PeaceTheme.h"
#include "Game/UI/Peace/PeaceTotals.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Peace/ProvincePickWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Provinces/ProvinceListPanel.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarActionResultWindow.h"
#include "Game/UI/War/WarWindow.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace peacewindowtests
{
namespace Theme = Game::Authoring::Theme;
using Game::PeaceTerm;
using Game::PeaceTermItem;
using Game::PeaceTermSection;
using Game::PeaceWindow;
using Game::Province;
using Game::ProvincePickWindow;
using Game::WarSideRecord;
using screentestsupport::Utf8;
using wartests::War;
using wartests::WarFront;

constexpr const char* kWarPanel = "MainCanvas(Clone)/WarWindow/Root/Panel/";
constexpr const char* kPeacePanel = "MainCanvas(Clone)/PeaceWindow/Root/Panel/";
constexpr const char* kPickPanel = "MainCanvas(Clone)/ProvincePickWindow/Root/Panel/";

class PeaceWindowTest : public warhudtestsupport::WarHudTest
{
protected:
    // Five nations, n1 the player's; n0 also holds p4 and p5 (so its capital p1 is not its only
    // province) and n1 claims both; the player's war on n0 fights, with a disarm, a cession and a
    // release term, and both sides may propose.
    void StartTalks()
    {
        MakeWarWorld(5);
        for (const char* key : {"p4", "p5"})
        {
            Province* province = ProvinceOf(key);
            province->GetOwner()->TakeProvince(N(0), province, false, false, false, false);
            Claim(1, key);
        }
        StartHudOnWorld();
        Game::GameSession::GetCurrent()->SetWarManager(wars);
        camera = AddMapCamera(N(0));
        wars->battleTypes->Add(StillBattle());
        disarm = Term(PeaceTerm::kDisarm);
        cede = Term(PeaceTerm::kCession);
        release = Term(PeaceTerm::kRelease);
        war = wars->StartWar(N(1), N(0), false, true);
        front = FightingLink(war);
        own = war->GetAttackerSideRecord();
        enemy = war->GetDefenderSideRecord();
        ASSERT_EQ(N(1), own->GetOwnNation());
        MayProposeNow(war);
        m_Driver->Frames(2);
    }

    PeaceTerm* Term(int32_t type)
    {
        PeaceTerm* term = PeaceTerm::New(type, 0);
        term->receiverPoints = type == PeaceTerm::kDisarm ? 0 : 3;
        term->giverPoints = type == PeaceTerm::kDisarm ? 0 : -2;
        wars->peaceTerms->Add(term);
        return term;
    }

    void MayProposeNow(War* target)
    {
        target->GetAttackerSideRecord()->SetNextAvailableDay(wars->Today());
        target->GetDefenderSideRecord()->SetNextAvailableDay(wars->Today());
    }

    void Claim(int32_t nation, const char* key)
    {
        N(nation)->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(scriptrt::StringNew(key)));
    }

    Province* ProvinceOf(const char* key) const { return registry->FindProvince(scriptrt::StringNew(key)); }

    // The war window on the front, then its peace button.
    void OpenFromWarWindow()
    {
        WarWin()->ShowLink(front);
        m_Driver->Frames(2);
        m_Driver->Tap((std::string(kWarPanel) + "Peace").c_str());
        ASSERT_TRUE(Peace()->IsShown()) << "the peace button opens the talks";
    }

    void TapPeace(const char* part) { m_Driver->Tap((std::string(kPeacePanel) + part).c_str()); }
    void TapPick(const char* part) { m_Driver->Tap((std::string(kPickPanel) + part).c_str()); }
    void TapRow(PeaceTermSection* tab, const PeaceTerm* term) { m_Driver->Tap(Row(tab, term)->get_gameObject()); }

    // A click on the province on the map.
    void ClickOnMap(const char* key)
    {
        camera->ProvinceButtonClicked.Raise(ProvinceOf(key)->GetView(), false);
        m_Driver->Frame();
    }

    static PeaceTermItem* Row(PeaceTermSection* tab, const PeaceTerm* term)
    {
        for (int32_t i = 0; i < tab->GetTermRows()->Count(); ++i)
            if ((*tab->GetTermRows())[i]->GetTerm() == term)
                return (*tab->GetTermRows())[i];
        ADD_FAILURE() << "no row for the term";
        return nullptr;
    }

    PeaceWindow* Peace() const { return dynamic_cast<PeaceWindow*>(m_Hud.panels->GetPeaceWindow()); }
    ProvincePickWindow* Pick() const
    {
        return dynamic_cast<ProvincePickWindow*>(m_Hud.panels->GetProvincePickWindow());
    }
    Game::WarWindow* WarWin() const { return dynamic_cast<Game::WarWindow*>(m_Hud.panels->GetWarWindow()); }
    PeaceTermSection* Demands() const { return dynamic_cast<PeaceTermSection*>(Peace()->secondTab); }
    PeaceTermSection* Offers() const { return dynamic_cast<PeaceTermSection*>(Peace()->thirdTab); }
    int32_t BackdropCount() const { return m_Hud.panels->GetModalBackdrop()->GetOpenCount(); }
    static std::string Text(VantoEngine::UI::Text* label) { return Utf8(label->get_text()); }
    static bool Shown(VantoEngine::UI::Text* label)
    {
        return label->get_transform()->get_parent()->get_gameObject()->get_activeSelf();
    }
    static std::string Name(const Province* province) { return Utf8(province->GetName()); }

    static bool Holds(const Game::GameList<Province*>* list, const Province* province)
    {
        return list != nullptr && std::find(list->begin(), list->end(), province) != list->end();
    }
    static bool Lists(const WarSideRecord* record, int32_t page, const PeaceTerm* term)
    {
        const Game::GameList<PeaceTerm*>& terms = record->GetTerms(page);
        return std::find(terms.begin(), terms.end(), term) != terms.end();
    }

    Game::MapCameraController* camera = nullptr;
    War* war = nullptr;
    WarFront* front = nullptr;
    WarSideRecord* own = nullptr;
    WarSideRecord* enemy = nullptr;
    PeaceTerm* disarm = nullptr;
    PeaceTerm* cede = nullptr;
    PeaceTerm* release = nullptr;
};

// ---- Window ----

// The finger rests on the war window's Peace (its tooltip up) when it opens the talks: the button's
// tooltip goes with the war window, not over the talks.
TEST_F(PeaceWindowTest, ThePeaceTooltipGoesWithTheWarWindow)
{
    StartTalks();
    WarWin()->ShowLink(front);
    m_Driver->Frames(2);
    VantoEngine::GameObject* button = Game::Testing::ScreenDriver::Find((std::string(kWarPanel) + "Peace").c_str());
    const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(button);
    m_Driver->PressAt(centre);
    m_Driver->Frames(2);
    Game::TooltipPanel* tooltip = Game::TooltipPanel::GetInstance();
    ASSERT_TRUE(tooltip->IsShown());
    ASSERT_EQ(button, tooltip->GetAnchor());

    m_Driver->ReleaseAt(centre);
    m_Driver->Frame();
    ASSERT_TRUE(Peace()->IsShown());
    m_Driver->Frames(2);
    EXPECT_FALSE(tooltip->IsShown() && tooltip->GetAnchor() == button);
}

// Talks shown again while open (a second opening, or the enemy's proposal over the player's own) hold
// the backdrop once: the window's one close lowers it.
TEST_F(PeaceWindowTest, TalksShownTwiceHoldTheBackdropOnce)
{
    StartTalks();
    OpenFromWarWindow();
    wars->OpenPeaceTalks(war, N(1));
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsShown());
    EXPECT_EQ(1, BackdropCount());
    TapPeace("Reject");
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_EQ(0, BackdropCount());
    EXPECT_TRUE(WarWin()->IsShown()) << "the talks came from the war window";
}

TEST_F(PeaceWindowTest, ThePeaceButtonOpensTheTalksOverTheBackdropAndRejectGoesBackToTheWarWindow)
{
    StartTalks();
    OpenFromWarWindow();
    EXPECT_FALSE(WarWin()->IsShown()) << "the talks put the war window away";
    EXPECT_EQ(own, Peace()->GetNegotiation());
    EXPECT_FALSE(Peace()->IsViewingProposal());
    EXPECT_EQ(1, BackdropCount());
    EXPECT_EQ(WarSideRecord::kNoTerms, Peace()->GetPage()) << "a fresh opening starts on white peace";
    EXPECT_TRUE(Peace()->firstTab->IsSelected());
    EXPECT_FALSE(Demands()->IsSelected());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kPeaceOwnTitleKey)), Text(Peace()->titleLabel));
    EXPECT_EQ(std::string("n1"), Text(Peace()->ownerNameLabel));
    EXPECT_EQ(std::string("n0"), Text(Peace()->opponentNameLabel));

    TapPeace("Reject");
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_EQ(0, BackdropCount());
    ASSERT_TRUE(WarWin()->IsShown()) << "walking away from the talks returns to the war window";
    EXPECT_EQ(front, WarWin()->GetLink());
    EXPECT_EQ(WarSideRecord::kEditing, own->GetProposalState());
}

TEST_F(PeaceWindowTest, TheBalanceSeenFromTheRecordsSideFillsTheBarAndColoursItFromRedToGreen)
{
    StartTalks();
    OpenFromWarWindow();
    struct Case
    {
        int32_t balance;
        float ratio;
        const char* text;
    };
    for (const Case& c :
         {Case{-40, 0.3f, "-40%"}, Case{-100, 0.0f, "-100%"}, Case{100, 1.0f, "100%"}, Case{0, 0.5f, "0%"}})
    {
        front->SetBalance(c.balance);
        ASSERT_EQ(c.balance, war->GetBalanceFor(N(1))) << "the player leads the first side";
        Peace()->RefreshItems();
        EXPECT_FLOAT_EQ(c.ratio, Peace()->balanceBar->get_value()) << c.balance;
        EXPECT_EQ(c.text, Text(Peace()->balanceLabel)) << c.balance;
        const VantoEngine::Color expected =
            VantoEngine::Color::Lerp(Theme::kPeaceBalanceLowColour, Theme::kPeaceBalanceHighColour, c.ratio);
        const VantoEngine::Color shown = Peace()->balanceGraphic->get_color();
        EXPECT_FLOAT_EQ(expected.r, shown.r) << c.balance;
        EXPECT_FLOAT_EQ(expected.g, shown.g) << c.balance;
        EXPECT_FLOAT_EQ(expected.b, shown.b) << c.balance;
    }
}

TEST_F(PeaceWindowTest, AReceivedProposalIsReadOnlyAndMustBeAcceptedBelowMinusNinetyNine)
{
    StartTalks();
    enemy->SetState(WarSideRecord::kOpponentGives);
    enemy->ToggleTerm(disarm, WarSideRecord::kOpponentGives);
    enemy->Propose();
    ASSERT_EQ(WarSideRecord::kProposed, enemy->GetProposalState());
    Peace()->ShowProposal(enemy);
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsViewingProposal());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kPeaceProposalTitleKey)), Text(Peace()->titleLabel));
    EXPECT_TRUE(Demands()->IsSelected()) << "the proposal's own page";

    // The player's side (the first) at -100 must accept; at -99 it may reject.
    for (const auto& [balance, rejectable] : {std::pair{-100, false}, std::pair{-99, true}, std::pair{40, true}})
    {
        front->SetBalance(balance);
        Peace()->RefreshItems();
        EXPECT_EQ(rejectable, Peace()->rejectButton->get_interactable()) << balance;
    }

    TapPeace("Tabs/Offers");
    EXPECT_EQ(WarSideRecord::kOpponentGives, Peace()->GetPage()) << "a tab click changes no page of a proposal";
    EXPECT_TRUE(Demands()->IsSelected());
    TapRow(Demands(), disarm);
    EXPECT_TRUE(Lists(enemy, WarSideRecord::kOpponentGives, disarm)) << "nor does a term row";
    EXPECT_TRUE(Peace()->confirmButton->get_interactable()) << "a proposal with terms can be accepted";

    TapPeace("Confirm");
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_TRUE(enemy->WasAccepted());
    EXPECT_EQ(0, static_cast<int32_t>(std::count(wars->GetWars().begin(), wars->GetWars().end(), war)));
}

// A front in its stalemate forces a received proposal whatever its balance: the reject button is off and a
// tap on it leaves the proposal up; the front moving out of the stalemate frees it again.
TEST_F(PeaceWindowTest, AReceivedProposalMustBeAcceptedWhileTheFrontStandsInAStalemate)
{
    StartTalks();
    enemy->ToggleTerm(disarm, WarSideRecord::kOpponentGives);
    enemy->SetState(WarSideRecord::kOpponentGives);
    enemy->Propose();
    ASSERT_EQ(WarSideRecord::kProposed, enemy->GetProposalState());
    front->SetBalance(40);
    for (int32_t day = 0; day <= Game::WarFront::kStalemateDays; ++day)
        front->StepStalemate(day);
    ASSERT_TRUE(front->IsStalemate());
    Peace()->ShowProposal(enemy);
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsViewingProposal());
    EXPECT_FALSE(Peace()->rejectButton->get_interactable()) << "a lead of 40 in a stalemate";
    TapPeace("Reject");
    EXPECT_TRUE(Peace()->IsShown());
    EXPECT_EQ(WarSideRecord::kProposed, enemy->GetProposalState()) << "the tap rejects nothing";

    front->SetBalance(43);
    front->StepStalemate(Game::WarFront::kStalemateDays + 1);
    ASSERT_FALSE(front->IsStalemate());
    Peace()->RefreshItems();
    EXPECT_TRUE(Peace()->rejectButton->get_interactable());
}

// The computer-led enemy whose front has stood 180 days in its stalemate proposes a white peace to the
// player (on day 180, not on day 179); it arrives on the day step and, the stalemate holding, the player
// cannot reject it: his acceptance ends the war.
TEST_F(PeaceWindowTest, AComputerEnemyProposesAWhitePeaceOnDay180OfAStalemateAndThePlayerCannotRejectIt)
{
    StartTalks();
    auto* controller = static_cast<Game::NationController*>(
        Make(Game::NationController::StaticClass(), true, "Controller").GetInstance());
    controller->SetNation(N(0));
    auto* conduct = static_cast<Game::WarConductBehaviour*>(
        Make(Game::WarConductBehaviour::StaticClass(), true, "Conduct").GetInstance());
    conduct->Init(controller);
    front->SetBalance(0);
    constexpr int32_t kPeaceDay = Game::WarConductBehaviour::kStalematePeaceDays;
    for (int32_t day = 0; day < 400 && front->GetStalemateDays(wars->Today()) < kPeaceDay - 1; ++day)
        NextDay();
    ASSERT_EQ(kPeaceDay - 1, front->GetStalemateDays(wars->Today())) << "a still front";
    EXPECT_FALSE(conduct->EndStalemate(war, wars->Today()));
    EXPECT_EQ(WarSideRecord::kEditing, enemy->GetProposalState()) << "day 179";

    NextDay();
    ASSERT_EQ(kPeaceDay, front->GetStalemateDays(wars->Today()));
    ASSERT_TRUE(conduct->EndStalemate(war, wars->Today()));
    ASSERT_EQ(WarSideRecord::kProposed, enemy->GetProposalState());
    EXPECT_EQ(WarSideRecord::kNoTerms, enemy->GetState()) << "a white peace";
    NextDay();
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsShown()) << "the offer's day step shows it";
    ASSERT_TRUE(Peace()->IsViewingProposal());
    EXPECT_FALSE(Peace()->rejectButton->get_interactable());
    TapPeace("Reject");
    EXPECT_TRUE(Peace()->IsShown());
    EXPECT_EQ(WarSideRecord::kProposed, enemy->GetProposalState()) << "the tap rejects nothing";
    m_Driver->Key(Game::ScreenKeys::kEscape);
    m_Driver->Frames(2);
    EXPECT_TRUE(Peace()->IsShown()) << "Escape does not put it away unanswered";
    TapPeace("Confirm");
    EXPECT_TRUE(enemy->WasAccepted());
    EXPECT_EQ(0, static_cast<int32_t>(std::count(wars->GetWars().begin(), wars->GetWars().end(), war)));
}

// The enemy's white peace comes on a day step while the game runs at its fast speed: the talks hold the
// time bar off behind their backdrop, so they stop the clock themselves until answered (Escape does not
// put the offer away), and the refusal
// gives back the speed the offer found; talks shown over a stopped game leave it stopped.
TEST_F(PeaceWindowTest, TheEnemysOfferStopsTheClockUntilAnsweredAndGivesBackTheSpeedItFound)
{
    StartTalks();
    warClock->speeds->Add(Game::SpeedEntry::New("fast", 0.1f));
    constexpr int32_t kFast = 2;
    warClock->SetSpeed(kFast);
    enemy->SetState(WarSideRecord::kNoTerms);
    enemy->Propose();
    ASSERT_EQ(WarSideRecord::kProposed, enemy->GetProposalState());
    NextDay();
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsShown()) << "the offer's day step shows it";
    ASSERT_TRUE(Peace()->IsViewingProposal());
    EXPECT_TRUE(warClock->IsPaused()) << "no day passes under the offer";
    m_Driver->Key(Game::ScreenKeys::kEscape);
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsShown()) << "a refusable offer is answered too, never put away by Escape";
    EXPECT_EQ(WarSideRecord::kProposed, enemy->GetProposalState());
    TapPeace("Reject");
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_EQ(kFast, warClock->GetSpeedIndex());

    warClock->Pause();
    Peace()->ShowProposal(enemy);
    m_Driver->Frames(2);
    TapPeace("Reject");
    EXPECT_TRUE(warClock->IsPaused()) << "the talks found it stopped";
}

// War actions' outcomes that come while the enemy's offer waits for its answer stay out of its way: they
// show once the offer is answered, one after the other, and at once while no talks are up.
TEST_F(PeaceWindowTest, WarResultsWaitForTheOfferInFrontToBeAnsweredThenShowInTurn)
{
    StartTalks();
    auto* result = dynamic_cast<Game::WarActionResultWindow*>(m_Hud.panels->GetWarActionResultWindow());
    ASSERT_NE(nullptr, result);
    enemy->SetState(WarSideRecord::kNoTerms);
    enemy->Propose();
    Peace()->ShowProposal(enemy);
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsShown());
    for (const bool success : {true, false})
        Game::WarManager::Screens.showWarActionResult(nullptr, nullptr, 0, nullptr, success, nullptr, 0.5f);
    m_Driver->Frames(2);
    EXPECT_FALSE(result->IsShown()) << "the offer is answered first";
    EXPECT_EQ(2, result->GetWaitingCount());

    TapPeace("Reject");
    m_Driver->Frames(2);
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_EQ(1, result->GetWaitingCount());
    ASSERT_TRUE(result->IsShown()) << "the first outcome, once the offer is answered";
    EXPECT_TRUE(result->successMark->get_activeSelf());
    m_Driver->Tap("MainCanvas(Clone)/WarActionResultWindow/Root/Panel/GoTo");
    ASSERT_TRUE(m_Driver->RunUntil([result] { return result->IsShown(); }, 60, "the second outcome after the first"));
    EXPECT_FALSE(result->successMark->get_activeSelf());
    EXPECT_EQ(0, result->GetWaitingCount());
    result->Hide();

    Game::WarManager::Screens.showWarActionResult(nullptr, nullptr, 0, nullptr, true, nullptr, 0.5f);
    EXPECT_TRUE(result->IsShown()) << "no talks up: at once";
}

// Two outcomes that waited show in one window with one button: a double tap on the first one's button
// puts away the first only, and the second stays up until a tap of its own.
TEST_F(PeaceWindowTest, ADoubleTapOnAWaitedOutcomesButtonPutsAwayThatOutcomeOnly)
{
    StartTalks();
    auto* result = dynamic_cast<Game::WarActionResultWindow*>(m_Hud.panels->GetWarActionResultWindow());
    ASSERT_NE(nullptr, result);
    enemy->SetState(WarSideRecord::kNoTerms);
    enemy->Propose();
    Peace()->ShowProposal(enemy);
    m_Driver->Frames(2);
    for (const bool success : {true, false})
        Game::WarManager::Screens.showWarActionResult(nullptr, nullptr, 0, nullptr, success, nullptr, 0.5f);
    TapPeace("Reject");
    m_Driver->Frames(2);
    ASSERT_TRUE(result->IsShown());
    ASSERT_TRUE(result->successMark->get_activeSelf()) << "the first outcome";
    VantoEngine::GameObject* goTo =
        Game::Testing::ScreenDriver::Find("MainCanvas(Clone)/WarActionResultWindow/Root/Panel/GoTo");
    ASSERT_NE(nullptr, goTo);
    m_Driver->DoubleTapAt(Game::Testing::ScreenDriver::ScreenCentre(goTo));
    EXPECT_EQ(1, result->GetWaitingCount()) << "the double tap put away the first outcome only";
    ASSERT_TRUE(m_Driver->RunUntil([result] { return result->IsShown(); }, 60, "the second outcome"));
    EXPECT_FALSE(result->successMark->get_activeSelf());
    m_Driver->Frames(30);
    EXPECT_TRUE(result->IsShown()) << "the second outcome waits for a tap of its own";
    m_Driver->Tap(goTo);
    m_Driver->Frames(2);
    EXPECT_FALSE(result->IsShown()) << "a tap of its own puts it away";
}

TEST_F(PeaceWindowTest, TheOwnProposalWaitingShowsTheMarkerAndADisabledConfirmEvenPastItsCooldown)
{
    StartTalks();
    OpenFromWarWindow();
    EXPECT_FALSE(Peace()->waitingObject->get_activeSelf());
    EXPECT_TRUE(Peace()->confirmButton->get_interactable());

    own->SetNextAvailableDay(wars->Today() + 5);
    Peace()->RefreshItems();
    EXPECT_FALSE(Peace()->confirmButton->get_interactable()) << "the cooldown holds the proposal back";
    const std::string days = Utf8(
        Game::ScreenText::Fill(Game::ScreenText::Chars(Game::TextTable::LookUp(Game::Keys::kPeaceCooldownKey)), u"5"));
    EXPECT_EQ(days, Utf8(Peace()->confirmTooltip->text));

    own->SetNextAvailableDay(wars->Today());
    own->Propose();
    own->SetNextAvailableDay(wars->Today());
    ASSERT_TRUE(own->IsProposalDayReached());
    EXPECT_TRUE(own->IsLocked()) << "busy while the proposal is out";
    Peace()->RefreshItems();
    EXPECT_TRUE(Peace()->waitingObject->get_activeSelf());
    EXPECT_FALSE(Peace()->confirmButton->get_interactable());
    EXPECT_TRUE(Peace()->rejectButton->get_interactable()) << "the own talks can always be closed";
}

TEST_F(PeaceWindowTest, SwitchingTabsWhileEditingClearsTheChosenTermsAndProvinces)
{
    StartTalks();
    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    ASSERT_EQ(WarSideRecord::kOpponentGives, Peace()->GetPage());
    ASSERT_TRUE(Demands()->IsSelected());
    TapRow(Demands(), disarm);
    ASSERT_TRUE(Lists(own, WarSideRecord::kOpponentGives, disarm));
    EXPECT_TRUE(Row(Demands(), disarm)->toggle->get_value());
    TapRow(Demands(), cede);
    ClickOnMap("p4");
    TapPick("Done");
    ASSERT_TRUE(Holds(own->GetTermList(WarSideRecord::kOpponentGives, false), ProvinceOf("p4")));
    EXPECT_TRUE(Demands()->CanConfirm());

    TapPeace("Tabs/Offers");
    EXPECT_EQ(WarSideRecord::kSideGives, Peace()->GetPage());
    EXPECT_TRUE(Offers()->IsSelected());
    EXPECT_FALSE(Demands()->IsSelected());
    EXPECT_TRUE(Offers()->selectedLook->get_activeSelf());
    EXPECT_FALSE(Demands()->selectedLook->get_activeSelf());
    const VantoEngine::Color on = Offers()->highlight->get_color();
    const VantoEngine::Color off = Demands()->highlight->get_color();
    EXPECT_TRUE(on.r == 0.0f && on.g == 1.0f && on.b == 0.0f) << "the selected tab's highlight is green";
    EXPECT_TRUE(off.r == 1.0f && off.g == 1.0f && off.b == 1.0f) << "the others' white";
    EXPECT_TRUE(own->GetTerms(WarSideRecord::kOpponentGives).empty());
    EXPECT_TRUE(own->GetTermList(WarSideRecord::kOpponentGives, false)->empty());
    EXPECT_FLOAT_EQ(0.0f, own->GetTotalCost());
    EXPECT_EQ(0, own->GetCessionPoints(0));
    EXPECT_FALSE(Offers()->CanConfirm()) << "nothing chosen on the offers";
}

// The panel fits the selected tab: white peace's few lines make it short, the demands' rows tall, and
// every part keeps its place against the panel's top or foot: the title stays above the tabs, the tabs
// above the content, the buttons below it, all inside the panel (over the full backdrop).
TEST_F(PeaceWindowTest, ThePanelFitsTheSelectedTabAndKeepsItsPartsInsideInTheirOrder)
{
    StartTalks();
    OpenFromWarWindow();
    const auto panelRect = [&] { return Game::Testing::ScreenDriver::ScreenRect(Peace()->panel->get_gameObject()); };
    const auto rectOf = [&](const char* part)
    {
        VantoEngine::GameObject* found = Game::Testing::ScreenDriver::Find((std::string(kPeacePanel) + part).c_str());
        EXPECT_NE(nullptr, found) << part;
        return found != nullptr ? Game::Testing::ScreenDriver::ScreenRect(found) : VantoEngine::Rect{};
    };
    const auto expectInsideInOrder = [&](const char* page)
    {
        const VantoEngine::Rect panel = panelRect();
        const VantoEngine::Rect title = rectOf("Title");
        const VantoEngine::Rect tabs = rectOf("Tabs");
        const VantoEngine::Rect confirm = rectOf("Confirm");
        for (const VantoEngine::Rect& part : {title, tabs, confirm})
            EXPECT_TRUE(part.get_y() >= panel.get_y() - 0.5f && part.get_yMax() <= panel.get_yMax() + 0.5f)
                << page << ": a part outside the panel";
        EXPECT_GT(title.get_y(), tabs.get_yMax() - 0.5f) << page;
        EXPECT_GT(tabs.get_y(), confirm.get_yMax()) << page;
    };
    m_Driver->Frames(2);
    const float white = panelRect().get_height();
    expectInsideInOrder("white peace");
    TapPeace("Tabs/Demands");
    m_Driver->Frames(2);
    ASSERT_TRUE(Demands()->IsSelected());
    const float demands = panelRect().get_height();
    expectInsideInOrder("demands");
    int32_t rows = 0;
    VantoEngine::Transform* column = Demands()->termRowParent->get_transform();
    for (int32_t i = 0; i < column->get_childCount(); ++i)
        rows += column->GetChild(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
    ASSERT_GE(rows, 2) << "the war manager's terms";
    EXPECT_GT(demands, white + 0.5f * Theme::kPeaceTermRowHeight) << "the rows need more room than white peace";
    // Screen pixels per canvas unit.
    const float scale = panelRect().get_height() / Peace()->panel->get_sizeDelta().y;
    EXPECT_NEAR(Peace()->chromeHeight + static_cast<float>(rows) * Peace()->termRowStep,
                Peace()->panel->get_sizeDelta().y, 0.5f)
        << "the panel's height is its parts and its rows (screen scale " << scale << ")";
    EXPECT_LT(white, Theme::kPeaceWindowHeight * 0.75f * scale) << "white peace leaves no two thirds empty";
    TapPeace("Tabs/WhitePeace");
    m_Driver->Frames(2);
    EXPECT_NEAR(white, panelRect().get_height(), 0.5f) << "back to white peace, back to its size";
}

// Tabs tapped one after another, a tap a frame apart, leave the panel at the size the last tab alone gives,
// whichever tab was before it.
TEST_F(PeaceWindowTest, TabsSwitchedQuicklyLeaveThePanelAtTheLastTabsOwnSize)
{
    StartTalks();
    OpenFromWarWindow();
    const auto height = [&] { return Peace()->panel->get_sizeDelta().y; };
    std::vector<std::pair<std::string, float>> sizes;
    for (const char* tab : {"Tabs/WhitePeace", "Tabs/Demands", "Tabs/Offers"})
    {
        TapPeace(tab);
        m_Driver->Frames(3);
        sizes.push_back({tab, height()});
    }
    for (int round = 0; round < 3; ++round)
        for (const auto& [tab, expected] :
             std::vector<std::pair<std::string, float>>{sizes[2], sizes[0], sizes[1], sizes[0], sizes[2]})
        {
            TapPeace(tab.c_str());
            m_Driver->Frame();
            EXPECT_NEAR(expected, height(), 0.5f) << tab << " in round " << round;
        }
}

// ---- Tabs ----

TEST_F(PeaceWindowTest, TotalsHideWhenAllZeroAndShowOnlyTheirNonZeroRows)
{
    StartTalks();
    Game::PeaceTotals* totals = Demands()->totals;
    totals->SetTotals(0, 0, 0, 0);
    EXPECT_FALSE(totals->get_gameObject()->get_activeSelf());
    totals->SetTotals(0, 5, 0, 0);
    EXPECT_TRUE(totals->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Shown(totals->enemyAmountLabel));
    EXPECT_EQ("5", Text(totals->enemyAmountLabel));
    for (VantoEngine::UI::Text* label : {totals->ownAmountLabel, totals->ownPointsLabel, totals->enemyPointsLabel})
        EXPECT_FALSE(Shown(label));
}

TEST_F(PeaceWindowTest, AProvinceTermStartsAPickAndIsListedOnlyOnceAProvinceIsChosen)
{
    StartTalks();
    ASSERT_FALSE(warClock->IsPaused());
    OpenFromWarWindow();
    const int32_t mode = Game::MapModeController::GetCurrent()->GetMode();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    EXPECT_EQ(PeaceTermSection::kCessionPick, Demands()->GetPickMode());
    EXPECT_EQ(PeaceTermSection::kCessionMapMode, Game::MapModeController::GetCurrent()->GetMode());
    EXPECT_TRUE(Pick()->IsShown());
    EXPECT_FALSE(Peace()->IsShown()) << "the talks step aside for the map";
    EXPECT_EQ(0, BackdropCount()) << "the map takes clicks";
    EXPECT_TRUE(warClock->IsPaused());
    EXPECT_FALSE(Lists(own, WarSideRecord::kOpponentGives, cede)) << "no province, no term";

    ClickOnMap("p3");
    EXPECT_TRUE(own->GetTermList(WarSideRecord::kOpponentGives, false)->empty()) << "a third nation's province";
    ClickOnMap("p1");
    EXPECT_TRUE(own->GetTermList(WarSideRecord::kOpponentGives, false)->empty()) << "the enemy's capital stays";

    ClickOnMap("p4");
    EXPECT_TRUE(Lists(own, WarSideRecord::kOpponentGives, cede));
    EXPECT_EQ(Name(ProvinceOf("p4")), Text(Pick()->namesLabel));
    EXPECT_TRUE(Pick()->listObject->get_activeSelf());
    EXPECT_EQ(-2, own->GetCessionPoints(1)) << "the giver's points";
    ClickOnMap("p4");
    EXPECT_FALSE(Lists(own, WarSideRecord::kOpponentGives, cede));
    EXPECT_FLOAT_EQ(0.0f, own->GetTotalCost()) << "toggled twice, every total is back";
    EXPECT_EQ(0, own->GetCessionPoints(0));
    EXPECT_EQ(0, own->GetCessionPoints(1));
    EXPECT_EQ(0, own->GetProvinceAmount(0));
    EXPECT_FLOAT_EQ(0.0f, own->GetCessionWorth(0));

    TapPick("Done");
    EXPECT_FALSE(Pick()->IsShown());
    EXPECT_TRUE(Peace()->IsShown());
    EXPECT_EQ(1, BackdropCount());
    EXPECT_EQ(mode, Game::MapModeController::GetCurrent()->GetMode()) << "the mode found is back";
    EXPECT_TRUE(warClock->IsPaused()) << "the talks back, the clock stands for them";
    ClickOnMap("p4");
    EXPECT_TRUE(own->GetTermList(WarSideRecord::kOpponentGives, false)->empty()) << "the map's clicks are let go";
    TapPeace("Reject");
    EXPECT_FALSE(warClock->IsPaused()) << "the clock ran before the talks";
}

// ---- Term items ----

TEST_F(PeaceWindowTest, ATermRowShowsOnlyItsNonZeroFiguresAndTheChosenProvincesInTheListFormat)
{
    StartTalks();
    disarm->description = scriptrt::StringNew("{0} disarms before {1}");
    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    PeaceTermItem* plain = Row(Demands(), disarm);
    EXPECT_EQ("n0 disarms before n1", Text(plain->descriptionLabel)) << "the sides' definition names, no index";
    for (VantoEngine::UI::Text* label :
         {plain->ownAmountLabel, plain->enemyAmountLabel, plain->ownPointsLabel, plain->enemyPointsLabel})
        EXPECT_FALSE(Shown(label)) << "a term worth nothing shows no figure";
    EXPECT_FALSE(Row(Demands(), cede)->IsBlocked(own)) << "a claimant without claim rules is never blocked";
    const std::string unchosen = Text(Row(Demands(), cede)->descriptionLabel);
    EXPECT_EQ(std::string::npos, unchosen.find("()")) << "no empty list before a province is chosen: " << unchosen;

    TapRow(Demands(), cede);
    ClickOnMap("p4");
    ClickOnMap("p5");
    TapPick("Done");
    PeaceTermItem* cession = Row(Demands(), cede);
    const std::string names = Name(ProvinceOf("p4")) + ", " + Name(ProvinceOf("p5"));
    EXPECT_EQ(names, Utf8(PeaceTermItem::JoinProvinceNames(*own->GetTermList(WarSideRecord::kOpponentGives, false))));
    const std::string description = Text(cession->descriptionLabel);
    const std::string list = " (" + names + ")";
    ASSERT_GE(description.size(), list.size());
    EXPECT_EQ(list, description.substr(description.size() - list.size())) << description;
    EXPECT_TRUE(cession->toggle->get_value());
    EXPECT_TRUE(Shown(cession->ownPointsLabel));
    EXPECT_EQ(std::to_string(own->GetCessionPoints(0)), Text(cession->ownPointsLabel));
    EXPECT_EQ("-4", Text(cession->enemyPointsLabel)) << "the giver's points, twice";
}

// ---- Pick ----

TEST_F(PeaceWindowTest, AnEnemyWithOneProvinceHasItChosenAtOnceUnlessOneIsChosenAlready)
{
    StartTalks();
    Claim(1, "p3");
    War* second = wars->StartWar(N(1), N(2), false, true);
    MayProposeNow(second);
    WarSideRecord* talks = second->GetAttackerSideRecord();
    wars->OpenPeaceTalks(second, N(1));
    ASSERT_TRUE(Peace()->IsShown());
    m_Driver->Frames(2);
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    EXPECT_TRUE(Holds(talks->GetTermList(WarSideRecord::kOpponentGives, false), ProvinceOf("p3")))
        << "the only province, chosen at once";
    EXPECT_EQ(Name(ProvinceOf("p3")), Text(Pick()->namesLabel));
    EXPECT_TRUE(Pick()->listObject->get_activeSelf());
    TapPick("Done");

    TapRow(Demands(), cede);
    ASSERT_TRUE(Pick()->IsShown());
    const Game::GameList<Province*>* chosen = talks->GetTermList(WarSideRecord::kOpponentGives, false);
    EXPECT_EQ(1, static_cast<int32_t>(std::count(chosen->begin(), chosen->end(), ProvinceOf("p3"))))
        << "already chosen: nothing is chosen (or taken back) by itself";
    TapPick("Done");
}

TEST_F(PeaceWindowTest, DiscardTakesEveryProvinceOfTheKindOnThePageIncludingEarlierPicks)
{
    StartTalks();
    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), disarm);
    TapRow(Demands(), cede);
    ClickOnMap("p4");
    TapPick("Done");
    TapRow(Demands(), cede);
    ClickOnMap("p5");
    ASSERT_EQ(2u, own->GetTermList(WarSideRecord::kOpponentGives, false)->size());
    TapPick("Discard");
    EXPECT_TRUE(own->GetTermList(WarSideRecord::kOpponentGives, false)->empty());
    EXPECT_FALSE(Lists(own, WarSideRecord::kOpponentGives, cede));
    EXPECT_TRUE(Lists(own, WarSideRecord::kOpponentGives, disarm)) << "the other terms stay";
    EXPECT_FALSE(Pick()->IsShown());
    EXPECT_TRUE(Peace()->IsShown());
    EXPECT_EQ(PeaceTermSection::kNoPick, Demands()->GetPickMode());
}

TEST_F(PeaceWindowTest, ThePickShowsTheDemandedWorthLessTheOfferedWorth)
{
    StartTalks();
    // Worth 30 for a province the receiver claims, 45 for one it does not, nothing else counted.
    Game::ProvinceScoreRules* rules = wars->GetProvinceScoreRules();
    ASSERT_NE(nullptr, rules);
    rules->realmShareWeight = rules->firstSizeWeight = rules->secondSizeWeight = 0;
    rules->foreignEntryWeight = rules->foreignCivilisationWeight = rules->capitalWeight = rules->enclosureWeight = 0;
    rules->sharedTraitWeight = 30;
    rules->foreignTraitWeight = 45;
    wars->alwaysAllowWar = true; // n0 claims nothing of the player's
    Claim(1, "p2");              // an offered province the player's definition lists stays on showing
    own->SetState(WarSideRecord::kSideGives);
    own->ToggleCession(ProvinceOf("p2"), cede);
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleCession(ProvinceOf("p4"), cede);
    ASSERT_FLOAT_EQ(30.0f, own->GetCessionWorth(0));
    ASSERT_FLOAT_EQ(45.0f, own->GetCessionWorth(1));
    Peace()->ShowOwnNegotiation(own);
    m_Driver->Frames(2);
    ASSERT_EQ(WarSideRecord::kOpponentGives, Peace()->GetPage()) << "shown on the record's page";
    TapRow(Demands(), cede);
    ASSERT_TRUE(Pick()->IsShown());
    const std::string expected = Utf8(Game::ScreenText::Fill(
        ProvincePickWindow::kWorthFormat,
        Game::ScreenText::Chars(Game::TextTable::LookUp(Game::Keys::kPeacePickCaptionKey)), u"-15"));
    EXPECT_EQ(expected, Text(Pick()->worthLabel));
    EXPECT_EQ(Name(ProvinceOf("p4")), Text(Pick()->namesLabel)) << "the demands page's list";
}

// ---- End to end ----

TEST_F(PeaceWindowTest, AProposedCessionTheEnemyAcceptsChangesTheOwnerOnceAndEndsTheWarWithATruce)
{
    StartTalks();
    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    ClickOnMap("p4");
    TapPick("Done");
    TapPeace("Confirm");
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_EQ(0, BackdropCount());
    ASSERT_EQ(WarSideRecord::kProposed, own->GetProposalState());

    own->Accept(); // the enemy's answer
    EXPECT_EQ(N(1), ProvinceOf("p4")->GetOwner());
    const auto& held = N(1)->GetProvinces();
    EXPECT_EQ(1, static_cast<int32_t>(std::count(held.begin(), held.end(), ProvinceOf("p4"))));
    EXPECT_EQ(N(0), ProvinceOf("p5")->GetOwner());
    EXPECT_EQ(0, static_cast<int32_t>(std::count(wars->GetWars().begin(), wars->GetWars().end(), war)));
    EXPECT_NE(nullptr, wars->GetAgreements()->Find(N(0), N(1), 0)) << "a truce";
    m_Driver->Frames(2);
    EXPECT_FALSE(WarWin()->IsShown()) << "no war window on an ended war";
}

// A demanded release the enemy accepts makes the province a nation; once the answer is read, the
// released-nations window shows that nation's definition.
TEST_F(PeaceWindowTest, AnAcceptedReleaseShowsTheReleasedNationOnceTheAnswerIsRead)
{
    StartTalks();
    Game::GameSession::GetCurrent()->nationPrefab =
        static_cast<Game::Nation*>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab").GetInstance());
    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), release);
    ClickOnMap("p4");
    ASSERT_TRUE(Holds(own->GetTermList(WarSideRecord::kOpponentGives, true), ProvinceOf("p4")));
    TapPick("Done");
    TapPeace("Confirm");
    ASSERT_EQ(WarSideRecord::kProposed, own->GetProposalState());
    auto* released = dynamic_cast<Game::StoredNationEditWindow*>(m_Hud.panels->GetStoredNationEditWindow());
    ASSERT_NE(nullptr, released);

    own->Accept();
    Game::Nation* made = ProvinceOf("p4")->GetOwner();
    ASSERT_NE(N(0), made) << "p4 is a nation of its own";
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 5, "the answer's popup"));
    EXPECT_FALSE(released->IsShown()) << "not before the answer is read";
    m_Driver->Frames(1);
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return !popup->IsShown(); }, 5, "the answer read"));
    m_Driver->Frames(2);
    EXPECT_TRUE(released->IsShown());
    EXPECT_EQ(made->GetDefinition(), released->GetCurrent());
    ASSERT_NE(nullptr, released->GetDefinitions());
    EXPECT_EQ(0, released->GetDefinitions()->Count()) << "the only one is shown";
    m_Driver->Tap("MainCanvas(Clone)/StoredNationEditWindow/Root/Panel/Close");
    EXPECT_FALSE(released->IsShown()) << "the player closes it";
}

// On a wide and on a tall screen the pick window stands whole on the screen, clear of the category
// window the pick brings up, and its Done takes a tap.
class PeaceWindowShapeTest : public PeaceWindowTest, public testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(PeaceWindowShapeTest, ThePickWindowStandsWholeClearOfTheCategoryWindowAndTakesItsTaps)
{
    const auto [width, height] = GetParam();
    StartTalks();
    Game::GameSession::GetCurrent()->selectedNation =
        static_cast<Game::ShownNationInfo*>(MakeBehaviour(Game::ShownNationInfo::StaticClass(), "Shown").GetInstance());
    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    m_Screen.SetScreenSize(width, height);
    m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(0.02); }, *m_Input, width, height);
    Game::Testing::ScreenDriver::ScaleCanvases();
    m_Driver->Frames(2);
    TapRow(Demands(), cede);
    m_Driver->Frames(2);
    ASSERT_TRUE(Pick()->IsShown());
    const VantoEngine::Rect pick =
        m_Driver->ScreenRect(m_Driver->Find("MainCanvas(Clone)/ProvincePickWindow/Root/Panel"));
    EXPECT_GE(pick.get_x(), 0.0f);
    EXPECT_GE(pick.get_y(), 0.0f);
    EXPECT_LE(pick.get_x() + pick.get_width(), static_cast<float>(width));
    EXPECT_LE(pick.get_y() + pick.get_height(), static_cast<float>(height));
    const VantoEngine::Rect category =
        m_Driver->ScreenRect(m_Driver->Find("HudCanvas/CategoryWindow(Clone)/Root/Panel"));
    EXPECT_TRUE(m_Hud.categoryMenu->GetWindow()->IsShown());
    EXPECT_FALSE(pick.Overlaps(category));
    TapPick("Done");
    EXPECT_FALSE(Pick()->IsShown());
    ASSERT_TRUE(Peace()->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PeaceWindowShapeTest, testing::Values(std::pair{1280, 720}, std::pair{768, 1024}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& shape)
                         { return std::to_string(shape.param.first) + "x" + std::to_string(shape.param.second); });

// The sample playthrough's road: the war window's peace button, white peace proposed, the answer awaited.
TEST_F(PeaceWindowTest, WhitePeaceProposedFromTheWarWindowWaitsForTheAnswer)
{
    StartTalks();
    OpenFromWarWindow();
    TapPeace("Tabs/WhitePeace");
    ASSERT_EQ(WarSideRecord::kNoTerms, Peace()->GetPage());
    TapPeace("Confirm");
    EXPECT_FALSE(Peace()->IsShown());
    ASSERT_EQ(WarSideRecord::kProposed, own->GetProposalState());
    EXPECT_TRUE(own->GetTerms(WarSideRecord::kOpponentGives).empty());
    m_Driver->Frames(2);

    // Opened again while it waits: the marker, no second proposal.
    WarWin()->ShowLink(front);
    m_Driver->Frames(2);
    Peace()->ShowOwnNegotiation(own);
    EXPECT_TRUE(Peace()->waitingObject->get_activeSelf());
    EXPECT_FALSE(Peace()->confirmButton->get_interactable());
    TapPeace("Reject");
    EXPECT_EQ(WarSideRecord::kProposed, own->GetProposalState()) << "closing takes nothing back";

    own->Accept();
    EXPECT_EQ(0, static_cast<int32_t>(std::count(wars->GetWars().begin(), wars->GetWars().end(), war)));
}

// A claimant whose stage makes a war need a claim may take only provinces it claims: the player claims
// two of the enemy's and the enemy none of the player's, so only the offered cession is blocked, and its
// row ignores taps until the stage no longer asks for a claim.
TEST_F(PeaceWindowTest, ACessionIsBlockedWhileTheClaimantsStageNeedsAClaimItLacks)
{
    StartTalks();
    auto* table = VantoEngine::GameObject::New(scriptrt::StringNew("Stages"))->AddComponent<Game::NationStageTable>();
    Game::NationStage* stage = Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent);
    stage->claimRule = true;
    for (int32_t i = 0; i <= std::max(N(0)->GetTierIndex(), N(1)->GetTierIndex()); ++i)
        table->stages->Add(stage);
    Game::GameSession::GetCurrent()->SetStageTable(table);
    OpenFromWarWindow();

    TapPeace("Tabs/Demands");
    EXPECT_TRUE(Row(Demands(), cede)->IsInteractive()) << "the player claims the enemy's p4 and p5";
    TapPeace("Tabs/Offers");
    PeaceTermItem* offered = Row(Offers(), cede);
    EXPECT_FALSE(offered->IsInteractive());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kPeaceTermBlockedKey)), Text(offered->descriptionLabel));
    TapRow(Offers(), cede);
    EXPECT_EQ(PeaceTermSection::kNoPick, Offers()->GetPickMode());
    EXPECT_FALSE(Pick()->IsShown());
    EXPECT_TRUE(Peace()->IsShown());

    stage->claimRule = false;
    TapPeace("Tabs/Offers");
    EXPECT_TRUE(offered->IsInteractive()) << "a stage without the claim rule restricts nothing";
    TapRow(Offers(), cede);
    EXPECT_EQ(PeaceTermSection::kCessionPick, Offers()->GetPickMode());
    TapPick("Done");
    Game::GameSession::GetCurrent()->SetStageTable(nullptr);
}

// While the map picks provinces the screens have stepped aside for it: the war window's peace button and
// a province term's row refuse their clicks until the map is back in a mode of its own.
TEST_F(PeaceWindowTest, PeaceClicksWaitWhileTheMapPicksProvinces)
{
    StartTalks();
    Game::MapModeController* map = Game::MapModeController::GetCurrent();
    const int32_t mode = map->GetMode();
    WarWin()->ShowLink(front);
    m_Driver->Frames(2);
    for (const int32_t pick : {7, 8, 9, 12})
    {
        map->SetMode(pick);
        m_Driver->Tap((std::string(kWarPanel) + "Peace").c_str());
        EXPECT_FALSE(Peace()->IsShown()) << "map mode " << pick;
    }
    map->SetMode(mode);
    OpenFromWarWindow();

    TapPeace("Tabs/Demands");
    map->SetMode(12);
    TapRow(Demands(), cede);
    EXPECT_EQ(PeaceTermSection::kNoPick, Demands()->GetPickMode());
    TapRow(Demands(), disarm);
    EXPECT_TRUE(Lists(own, WarSideRecord::kOpponentGives, disarm)) << "a term without provinces is no pick";
    map->SetMode(mode);
    TapRow(Demands(), cede);
    EXPECT_EQ(PeaceTermSection::kCessionPick, Demands()->GetPickMode());
    TapPick("Done");
}

// The enemy's answer to the player's proposal comes as a popup. A refusal gives back the clock the talks
// found running and shows the war again; an acceptance ends the war and leaves a clock that stood still
// when the talks opened standing.
class PeaceAnswerTest : public PeaceWindowTest
{
protected:
    void ProposeAndRead(bool accept, bool pausedBefore, int32_t balanceAtAnswer = 0)
    {
        StartTalks();
        if (pausedBefore)
            warClock->Pause();
        OpenFromWarWindow();
        TapPeace("Confirm");
        ASSERT_EQ(WarSideRecord::kProposed, own->GetProposalState());
        ASSERT_FALSE(WarWin()->IsShown());
        if (balanceAtAnswer != 0)
            front->SetBalance(balanceAtAnswer);
        if (accept)
            own->Accept();
        else
            own->Reject();

        Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
        ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 5, "the answer's popup"));
        EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kPeaceAnswerTitleKey)), Text(popup->titleLabel));
        const char* textKey = accept ? Game::Keys::kPeaceAnswerAcceptedKey : Game::Keys::kPeaceAnswerRejectedKey;
        EXPECT_EQ(Utf8(Game::TextTable::LookUp(textKey)), Text(popup->textLabel));
        EXPECT_TRUE(warClock->IsPaused()) << "the popup holds the clock";
        m_Driver->Frames(1);
        m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
        ASSERT_TRUE(m_Driver->RunUntil([&] { return !popup->IsShown(); }, 5, "the answer read"));
        m_Driver->Frames(2);
    }
    int32_t Running() const
    {
        return static_cast<int32_t>(std::count(wars->GetWars().begin(), wars->GetWars().end(), war));
    }
};

TEST_F(PeaceAnswerTest, ARefusalRunsTheClockTheTalksFoundRunningAndShowsTheWarAgain)
{
    ProposeAndRead(false, false);
    EXPECT_FALSE(warClock->IsPaused());
    EXPECT_TRUE(WarWin()->IsShown());
    EXPECT_EQ(front, WarWin()->GetLink());
    EXPECT_EQ(1, Running());
}

// A front one side has won has nothing left to show after a refusal; one point short, it is shown.
TEST_F(PeaceAnswerTest, ARefusalOnAFrontOneSideHasWonShowsNoWarWindow)
{
    ProposeAndRead(false, false, -Game::WarFront::kBalanceBound);
    EXPECT_FALSE(WarWin()->IsShown()) << "the second side holds -100";
    EXPECT_FALSE(warClock->IsPaused());
}

TEST_F(PeaceAnswerTest, ARefusalOnAFrontOnePointShortOfItsBoundShowsTheWarAgain)
{
    ProposeAndRead(false, false, Game::WarFront::kBalanceBound - 1);
    EXPECT_TRUE(WarWin()->IsShown());
}

// A game loaded in place while the refusal waits to be read: the war it answered is gone, and reading it
// shows no war window over the loaded game.
TEST_F(PeaceAnswerTest, ARefusalReadAfterALoadShowsNoWarWindow)
{
    StartTalks();
    OpenFromWarWindow();
    TapPeace("Confirm");
    own->Reject();
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 5, "the answer's popup"));
    wars->ClearWars();
    m_Driver->Frames(2);
    if (popup->IsShown())
        m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    m_Driver->Frames(2);
    EXPECT_FALSE(WarWin()->IsShown());
}

TEST_F(PeaceAnswerTest, AnAcceptanceEndsTheWarAndLeavesAClockThatStoodStillStanding)
{
    ProposeAndRead(true, true);
    EXPECT_TRUE(warClock->IsPaused());
    EXPECT_FALSE(WarWin()->IsShown());
    EXPECT_EQ(0, Running());
}

// The computer answers on its day step while the player looks at the waiting talks: the war is over, and
// talks over it would offer a Reject that goes nowhere.
TEST_F(PeaceWindowTest, TalksOpenWhenTheirWarEndsCloseAndLowerTheBackdrop)
{
    StartTalks();
    War* other = wars->StartWar(N(1), N(2), false, true);
    ASSERT_NE(nullptr, other);
    OpenFromWarWindow();
    TapPeace("Confirm");
    ASSERT_EQ(WarSideRecord::kProposed, own->GetProposalState());
    Peace()->ShowOwnNegotiation(own);
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsShown());
    ASSERT_EQ(1, BackdropCount());

    other->Finish(false, false);
    wars->EndWar(other);
    EXPECT_TRUE(Peace()->IsShown()) << "another war's end leaves the talks alone";

    own->Accept();
    m_Driver->Frames(2);
    EXPECT_FALSE(Peace()->IsShown());
    // The answer's popup holds the backdrop of its own until it is read.
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 5, "the answer's popup"));
    m_Driver->Frames(1);
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return !popup->IsShown(); }, 5, "the answer read"));
    EXPECT_EQ(0, BackdropCount());
}
// A game loaded in place ends every war first, the one whose provinces the player is picking too.
TEST_F(PeaceWindowTest, ALoadDuringAProvincePickEndsThePickAndTheTalks)
{
    StartTalks();
    OpenFromWarWindow();
    const int32_t mode = Game::MapModeController::GetCurrent()->GetMode();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    ASSERT_TRUE(Pick()->IsShown());
    ASSERT_TRUE(warClock->IsPaused());

    wars->ClearWars();
    m_Driver->Frames(2);
    EXPECT_FALSE(Pick()->IsShown());
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_EQ(0, BackdropCount());
    EXPECT_EQ(mode, Game::MapModeController::GetCurrent()->GetMode());
    EXPECT_EQ(PeaceTermSection::kNoPick, Demands()->GetPickMode());
    EXPECT_FALSE(warClock->IsPaused()) << "the clock ran before the pick";
    m_Driver->Key('1');
    m_Driver->Frames(1);
    EXPECT_TRUE(warClock->IsPaused()) << "the time bar and its keys are given back";
}
// A load closes every window first, the pick's among them, and only then ends every war: the pick ends
// with its window and takes the talks it hid along.
TEST_F(PeaceWindowTest, EveryWindowClosedOverALoadDuringAPickEndsThePickAndTheTalks)
{
    StartTalks();
    OpenFromWarWindow();
    const int32_t mode = Game::MapModeController::GetCurrent()->GetMode();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    ClickOnMap("p4");
    ASSERT_TRUE(Pick()->IsShown());

    m_Hud.panels->CloseGameWindows();
    m_Driver->Frames(2);
    EXPECT_FALSE(Pick()->IsShown());
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_EQ(PeaceTermSection::kNoPick, Demands()->GetPickMode());
    EXPECT_EQ(mode, Game::MapModeController::GetCurrent()->GetMode());
    EXPECT_EQ(0, BackdropCount());
    EXPECT_FALSE(warClock->IsPaused()) << "the clock ran before the pick";
    ClickOnMap("p5");
    EXPECT_FALSE(Holds(own->GetTermList(WarSideRecord::kOpponentGives, false), ProvinceOf("p5")))
        << "a map click after the pick picks nothing";

    wars->ClearWars();
    m_Driver->Frames(2);
    EXPECT_FALSE(Peace()->IsShown());
    EXPECT_EQ(0, BackdropCount());
}

// ---- Province list ----

// The category window's province list of the player's nation, opened as a player does (the war window
// the fighting front showed closed first, then the nation tab and its provinces item) and closed again:
// the list sleeps unticked with the window.
class PeaceProvinceListTest : public PeaceWindowTest
{
protected:
    static constexpr int32_t kNationTab = 0;
    static constexpr int32_t kProvincesItem = 4;

    Game::ProvinceListPanel* OpenAndCloseProvinceList()
    {
        Game::GameSession::GetCurrent()->selectedNation = static_cast<Game::ShownNationInfo*>(
            MakeBehaviour(Game::ShownNationInfo::StaticClass(), "Shown").GetInstance());
        WarWin()->Hide();
        Game::CategoryMenu* menu = m_Hud.categoryMenu;
        VantoEngine::GameObject* tab = (*menu->GetTabButtons())[kNationTab]->get_gameObject();
        m_Driver->Tap(tab);
        m_Driver->Frames(2);
        m_Driver->Tap(menu->GetWindow()->GetItemButton(kProvincesItem)->get_gameObject());
        m_Driver->Frames(2);
        Game::ProvinceListPanel* list = Game::ProvinceListPanel::Find();
        EXPECT_NE(nullptr, list) << "the list registers as it wakes";
        m_Driver->Tap(tab);
        m_Driver->Frames(2);
        return list;
    }

    static std::vector<std::string> Listed(const Game::ProvinceListPanel* list)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list->GetProvinceItems()->Count(); ++i)
        {
            Game::ProvinceListItem* item = (*list->GetProvinceItems())[i];
            if (item->get_gameObject()->get_activeSelf())
                names.push_back(Name(item->GetItemProvince()));
        }
        return names;
    }

    static std::vector<std::string> Names(const Game::Nation* nation)
    {
        std::vector<std::string> names;
        for (const Province* province : nation->GetProvinces())
            names.push_back(Name(province));
        return names;
    }

    static bool Ticked(const Game::ProvinceListPanel* list) { return list->expandToggle->get_isOn(); }
};

TEST_F(PeaceProvinceListTest, APickTicksTheProvinceListWhichThenListsThePlayersProvinces)
{
    StartTalks();
    Game::ProvinceListPanel* list = OpenAndCloseProvinceList();
    ASSERT_NE(nullptr, list);
    ASSERT_FALSE(Ticked(list));
    ASSERT_TRUE(Listed(list).empty());

    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    ASSERT_TRUE(Pick()->IsShown());
    EXPECT_TRUE(Ticked(list));
    EXPECT_EQ(Names(N(1)), Listed(list));
    EXPECT_EQ(N(1), list->GetShownNation());
    EXPECT_EQ(static_cast<int32_t>(N(1)->GetProvinces().size()), list->GetShownProvinceCount());

    ClickOnMap("p4");
    TapPick("Done");
    EXPECT_TRUE(Ticked(list)) << "the pick leaves the list as it set it";
    EXPECT_EQ(Names(N(1)), Listed(list));
}

// The clock stands still and the list's window is closed, so no refresh sees the province the player
// gained meanwhile: the pick's own tick lists it and records the new count.
TEST_F(PeaceProvinceListTest, TheListTheReleasePickTicksHoldsAProvinceGainedSinceItsLastRefresh)
{
    StartTalks();
    Game::ProvinceListPanel* list = OpenAndCloseProvinceList();
    ASSERT_NE(nullptr, list);
    const int32_t before = list->GetShownProvinceCount();
    Province* gained = ProvinceOf("p3");
    gained->GetOwner()->TakeProvince(N(1), gained, false, false, false, false);
    ASSERT_EQ(before + 1, static_cast<int32_t>(N(1)->GetProvinces().size()));

    OpenFromWarWindow();
    TapPeace("Tabs/Offers");
    TapRow(Offers(), release);
    ASSERT_EQ(PeaceTermSection::kReleasePick, Offers()->GetPickMode());
    EXPECT_TRUE(Ticked(list));
    EXPECT_EQ(Names(N(1)), Listed(list));
    EXPECT_EQ(before + 1, list->GetShownProvinceCount());
    EXPECT_EQ(std::to_string(before + 1), Text(list->provinceCountText));
}

// The player now plays the enemy (as after loading a game of the other side): the pick lists the new
// player's provinces, not those the closed list showed last.
TEST_F(PeaceProvinceListTest, AfterThePlayersNationChangesThePickListsTheNewPlayersProvinces)
{
    StartTalks();
    Game::ProvinceListPanel* list = OpenAndCloseProvinceList();
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(N(1), list->GetShownNation());
    N(1)->SetIsPlayer(false);
    N(0)->SetIsPlayer(true);
    Game::GameSession::GetCurrent()->SetPlayerNation(N(0));

    OpenFromWarWindow();
    ASSERT_EQ(N(0), Peace()->GetNegotiation()->GetOwnNation());
    TapPeace("Tabs/Offers");
    TapRow(Offers(), cede);
    ASSERT_EQ(PeaceTermSection::kCessionPick, Offers()->GetPickMode());
    EXPECT_EQ(N(0), list->GetShownNation());
    EXPECT_EQ(Names(N(0)), Listed(list));
    EXPECT_EQ(std::to_string(N(0)->GetProvinces().size()), Text(list->provinceCountText));
}

// A list whose window went with a former scene leaves the pick to run without it.
TEST_F(PeaceProvinceListTest, APickRunsWithoutAListWhoseObjectIsGone)
{
    StartTalks();
    Game::ProvinceListPanel* list = OpenAndCloseProvinceList();
    ASSERT_NE(nullptr, list);
    VantoEngine::Object::DestroyImmediate(list->get_gameObject());
    ASSERT_EQ(nullptr, Game::ProvinceListPanel::Find());

    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    EXPECT_TRUE(Pick()->IsShown());
    ClickOnMap("p4");
    EXPECT_TRUE(Lists(own, WarSideRecord::kOpponentGives, cede));
}

// A list the player never opened is asleep and unregistered: the pick brings the category window to it
// (the nation tab, its provinces item), ticks it, and the map still takes the pick's clicks.
TEST_F(PeaceProvinceListTest, AFirstPickBringsTheCategoryWindowToTheProvinceListAndTicksIt)
{
    StartTalks();
    Game::GameSession::GetCurrent()->selectedNation =
        static_cast<Game::ShownNationInfo*>(MakeBehaviour(Game::ShownNationInfo::StaticClass(), "Shown").GetInstance());
    ASSERT_EQ(nullptr, Game::ProvinceListPanel::Find());
    Game::CategoryMenu* menu = m_Hud.categoryMenu;

    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    m_Driver->Frames(2);
    ASSERT_TRUE(Pick()->IsShown());
    EXPECT_TRUE(menu->GetWindow()->IsShown());
    EXPECT_EQ((*menu->GetTabButtons())[kNationTab], menu->GetSelectedTab());
    EXPECT_EQ(menu->GetWindow()->GetItemButton(kProvincesItem), menu->GetWindow()->GetSelectedItem());
    Game::ProvinceListPanel* list = Game::ProvinceListPanel::Find();
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->get_gameObject()->get_activeInHierarchy());
    EXPECT_TRUE(Ticked(list));
    EXPECT_EQ(Names(N(1)), Listed(list));

    ClickOnMap("p4");
    EXPECT_TRUE(Holds(own->GetTermList(WarSideRecord::kOpponentGives, false), ProvinceOf("p4")));
    TapPick("Done");
    EXPECT_TRUE(Lists(own, WarSideRecord::kOpponentGives, cede));
    EXPECT_TRUE(Peace()->IsShown());
}

// The player had the category window open on other tabs and closed it: the pick brings it to the
// provinces item all the same, and the pick's map clicks leave it there.
TEST_F(PeaceProvinceListTest, APickBringsTheCategoryWindowToTheProvinceListAndItsMapClicksLeaveItThere)
{
    StartTalks();
    Game::GameSession::GetCurrent()->selectedNation =
        static_cast<Game::ShownNationInfo*>(MakeBehaviour(Game::ShownNationInfo::StaticClass(), "Shown").GetInstance());
    Game::CategoryMenu* menu = m_Hud.categoryMenu;
    WarWin()->Hide();
    for (int32_t tab : {1, kNationTab})
    {
        m_Driver->Tap((*menu->GetTabButtons())[tab]->get_gameObject());
        m_Driver->Frames(2);
        m_Driver->Tap((*menu->GetTabButtons())[tab]->get_gameObject());
        m_Driver->Frames(2);
    }
    ASSERT_FALSE(menu->GetWindow()->IsShown());

    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    m_Driver->Frames(2);
    EXPECT_TRUE(menu->GetWindow()->IsShown());
    EXPECT_EQ((*menu->GetTabButtons())[kNationTab], menu->GetSelectedTab());
    EXPECT_EQ(menu->GetWindow()->GetItemButton(kProvincesItem), menu->GetWindow()->GetSelectedItem());

    // The pick's click on the enemy's province reaches the menu too (it hears the map camera's clicks):
    // the window stays on the list.
    ClickOnMap("p4");
    menu->OnProvinceClicked(ProvinceOf("p4")->GetView());
    m_Driver->Frames(2);
    EXPECT_TRUE(Holds(own->GetTermList(WarSideRecord::kOpponentGives, false), ProvinceOf("p4")));
    EXPECT_EQ(menu->GetWindow()->GetItemButton(kProvincesItem), menu->GetWindow()->GetSelectedItem());
}

// The category window the pick brought up goes away with the pick (it stood under the talks and after
// them); a window the player had open before the pick stays open.
class PeaceProvinceListAfterPickTest : public PeaceProvinceListTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PeaceProvinceListAfterPickTest, TheCategoryWindowAPickBroughtUpClosesWithItAndOneOpenBeforeStays)
{
    const bool openBefore = GetParam();
    StartTalks();
    Game::GameSession::GetCurrent()->selectedNation =
        static_cast<Game::ShownNationInfo*>(MakeBehaviour(Game::ShownNationInfo::StaticClass(), "Shown").GetInstance());
    Game::CategoryMenu* menu = m_Hud.categoryMenu;
    if (openBefore)
    {
        WarWin()->Hide();
        m_Driver->Tap((*menu->GetTabButtons())[kNationTab]->get_gameObject());
        m_Driver->Frames(2);
        ASSERT_TRUE(menu->GetWindow()->IsShown());
    }

    OpenFromWarWindow();
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    m_Driver->Frames(2);
    ASSERT_TRUE(Pick()->IsShown());
    ASSERT_TRUE(menu->GetWindow()->IsShown());
    ClickOnMap("p4");
    TapPick("Done");
    m_Driver->Frames(2);
    EXPECT_TRUE(Peace()->IsShown());
    EXPECT_EQ(openBefore, menu->GetWindow()->IsShown());
}

INSTANTIATE_TEST_SUITE_P(OpenBeforeOrNot, PeaceProvinceListAfterPickTest, ::testing::Bool());

TEST_F(PeaceProvinceListTest, TheNavigatorGoesNowhereForAnIdWithoutAnEntry)
{
    StartTalks();
    Game::UiNavigator* navigator = Game::UiNavigator::GetInstance();
    ASSERT_NE(nullptr, navigator) << "the HUD holds the navigator";
    ASSERT_EQ(1, navigator->GetEntryCount()) << "the province list's entry, registered by the category window";
    navigator->GoTo(Game::kNavigateToProvinceList + 100);
    m_Driver->Frames(2);
    EXPECT_FALSE(m_Hud.categoryMenu->GetWindow()->IsShown());
    navigator->GoTo(Game::kNavigateToProvinceList);
    m_Driver->Frames(2);
    EXPECT_TRUE(m_Hud.categoryMenu->GetWindow()->IsShown());
}

// The talks stop the clock and their map pick keeps it stopped with the backdrop down for the map: the
// speed keys stay off through both (a key in the pick set the clock running, and it ran on under the
// talks once they came back), and the refusal gives back the fast speed the talks found.
TEST_F(PeaceWindowTest, TheSpeedKeysStayOffThroughTheTalksAndTheirPickAndTheSpeedFoundComesBack)
{
    StartTalks();
    warClock->speeds->Add(Game::SpeedEntry::New("fast", 0.1f));
    constexpr int32_t kFast = 2;
    warClock->SetSpeed(kFast);
    OpenFromWarWindow();
    const auto pressNormalSpeed = [&]
    {
        m_Driver->Key('2');
        m_Driver->Frames(1);
    };
    pressNormalSpeed();
    EXPECT_TRUE(warClock->IsPaused()) << "the talks";
    TapPeace("Tabs/Demands");
    TapRow(Demands(), cede);
    ASSERT_TRUE(Pick()->IsShown());
    pressNormalSpeed();
    EXPECT_TRUE(warClock->IsPaused()) << "their pick";
    TapPick("Done");
    ASSERT_TRUE(Peace()->IsShown());
    EXPECT_TRUE(warClock->IsPaused()) << "the talks back";
    TapPeace("Reject");
    EXPECT_EQ(kFast, warClock->GetSpeedIndex());
    pressNormalSpeed();
    EXPECT_EQ(1, warClock->GetSpeedIndex()) << "the keys are back with the time bar";
}
} // namespace peacewindowtests
