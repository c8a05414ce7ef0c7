// The player's road to a war through the screens, in the war tests' world with the HUD built over it:
// the map's open-action-menu operation opens the nation ring at the pointer over a foreign nation, the
// war button shows enabled because the declaration rules hold, a tap on it opens the declaration
// window over the war manager's preview, and a tap on confirm starts the war once and closes both.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/ProposalDetails.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/BlocProposalAction.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/PeaceAction.h"
#include "Game/UI/ActionRing/ProvinceActionPanel.h"
#include "Game/UI/ActionRing/WarWindowButton.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Blocs/BlocProposalWindow.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarDeclarationPreview.h"
#include "Game/UI/War/WarDeclarationWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace declarewarroadtests
{
class DeclareWarRoadTest : public warhudtestsupport::NationRingHudTest
{
protected:
    Game::DeclareWarAction* WarButton() const
    {
        return static_cast<Game::DeclareWarAction*>(m_Hud.panels->GetDeclareWarButton());
    }
    Game::WarDeclarationWindow* Window() const
    {
        return static_cast<Game::WarDeclarationWindow*>(m_Hud.panels->GetWarDeclarationWindow());
    }
    static std::string Text(VantoEngine::UI::Text* text) { return scriptrt::StringToUTF8(text->get_text()); }
};

TEST_F(DeclareWarRoadTest, TheRingsWarButtonOpensTheWindowAndConfirmStartsTheWarOnceAndClosesBoth)
{
    StartWithFocus();
    soundtestsupport::SoundRig sounds;
    session->SetFloatSettings(sounds.Wake());
    if (Game::IntValueModule* points = Game::IntValueModule::Of(N(1)->GetPrimaryModule()))
        points->SetValue(50);
    ASSERT_NE(nullptr, Game::MapModeController::GetCurrent()) << "the world's map modes";
    ASSERT_NE(nullptr, NationRing());
    ASSERT_NE(nullptr, WarButton());
    ASSERT_TRUE(wars->CanDeclareWar(N(1), N(0), false));

    m_Input->mousePosition = Vector2f(300.0f, 400.0f);
    m_Hud.panels->ShowNationContextMenu(true);
    ASSERT_TRUE(NationRing()->IsOpen());
    EXPECT_EQ(300.0f, NationRing()->GetCentre().x);
    EXPECT_EQ(400.0f, NationRing()->GetCentre().y);
    m_Driver->Frames(20);
    ASSERT_TRUE(WarButton()->get_gameObject()->get_activeInHierarchy());
    EXPECT_TRUE(WarButton()->IsUsable()) << "the declaration rules hold";

    const int32_t warmonger = Warmonger(N(1));
    const int32_t cost = wars->GetDeclarationCost(N(1), N(0));
    m_Driver->Tap(WarButton()->get_gameObject());
    Game::WarDeclarationWindow* window = Window();
    ASSERT_TRUE(window->IsShown()) << "the war button opens the declaration";
    EXPECT_FALSE(NationRing()->IsOpen()) << "the click closes the ring";
    ASSERT_EQ(1, window->attackerRows->Count());
    ASSERT_EQ(1, window->defenderRows->Count());
    EXPECT_TRUE((*window->attackerRows)[0]->get_activeSelf());
    EXPECT_EQ(std::string("n1"), Text((*window->attackerRows)[0]->GetComponentInChildren<VantoEngine::UI::Text>(true)));
    EXPECT_EQ(std::string("n0"), Text((*window->defenderRows)[0]->GetComponentInChildren<VantoEngine::UI::Text>(true)));
    const int32_t need = wars->GetActionPointCost(window->GetWar());
    if (need > 0)
    {
        EXPECT_EQ(std::to_string(std::min(need, Game::NationStock::ActionPoints(N(1)))) + "/" + std::to_string(need),
                  Text(window->actionPointCostText));
    }
    ASSERT_TRUE(window->IsConfirmEnabled());
    EXPECT_TRUE(wars->GetWars().empty()) << "the preview is never registered";

    m_Driver->Tap(window->confirmButton->get_gameObject());
    // The war's cost comes first, in its dialog over the window; its first answer declares.
    Game::WarDeclarationPreview* preview = window->preview;
    ASSERT_TRUE(m_Driver->RunUntil([&] { return preview->IsShown(); }, 60, "the declaration's preview"));
    EXPECT_TRUE(wars->GetWars().empty()) << "nothing is declared before the answer";
    EXPECT_TRUE(window->IsShown());
    m_Driver->Tap(preview->firstButton);
    ASSERT_EQ(1u, wars->GetWars().size()) << "one war started";
    Game::War* war = wars->GetWars()[0];
    EXPECT_EQ(N(1), war->GetAttacker());
    EXPECT_EQ(N(0), war->GetDefender());
    EXPECT_EQ(warmonger + cost, Warmonger(N(1))) << "the declaration paid once";
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(NationRing()->IsOpen());
    EXPECT_EQ(1, sounds.Plays(soundtestsupport::kDeclare)) << "the declaration's sound";
    // A second confirm (a double tap reaching the handler) declares nothing more.
    window->Declare();
    EXPECT_EQ(1u, wars->GetWars().size());
    EXPECT_EQ(warmonger + cost, Warmonger(N(1)));
    EXPECT_EQ(1, sounds.Plays(soundtestsupport::kDeclare)) << "and no second";
    session->SetFloatSettings(nullptr);
}

// The window over previews the war manager makes, the player's action points set around a need of 6:
// short points show in red and grey the confirm (its tooltip then lists the reasons), enough points
// show the need twice in white; a money need of 0 hides its line; the always-allowed setting lets a
// refused declaration through; the defender's bloc grows the row pool, a later war hides the surplus;
// and confirming after the points dropped only closes.
TEST_F(DeclareWarRoadTest, TheWindowWeighsThePointsAgainstTheNeedAndPoolsTheSideRows)
{
    StartWithFocus(4);
    Game::IntValueModule* points = Game::IntValueModule::Of(N(1)->GetPrimaryModule());
    ASSERT_NE(nullptr, points);
    wars->actionPointsPerDistanceUnit = 1.0e6f;
    wars->actionPointCap = 6;
    wars->cashPerDistanceUnit = 0.0f;
    Game::WarDeclarationWindow* window = Window();
    const auto graphic = [&] { return window->confirmButton->get_targetGraphic()->get_color(); };
    struct Case
    {
        int32_t have;
        const char* shown;
        bool enabled;
    };
    for (const Case& c : {Case{4, "4/6", false}, Case{9, "6/6", true}})
    {
        SCOPED_TRACE(c.shown);
        points->SetValue(c.have);
        wars->ShowDeclarationPreview(N(1), N(0));
        ASSERT_TRUE(window->IsShown());
        ASSERT_EQ(6, wars->GetActionPointCost(window->GetWar())) << "the front lies at some distance";
        EXPECT_EQ(c.shown, Text(window->actionPointCostText));
        EXPECT_EQ(c.enabled ? VantoEngine::Color::get_white() : VantoEngine::Color::get_red(),
                  window->actionPointCostText->get_color());
        EXPECT_EQ(c.enabled, window->IsConfirmEnabled());
        EXPECT_EQ(c.enabled ? VantoEngine::Color::get_white() : VantoEngine::Color::get_grey(), graphic());
        EXPECT_EQ(!c.enabled, window->confirmTooltip->active);
        EXPECT_FALSE(window->moneyCostText->get_transform()->get_parent()->get_gameObject()->get_activeSelf())
            << "no money is needed";
        window->Hide();
    }

    // Money short of the need: the war takes what there is and may still be declared, so the line is
    // not drawn red.
    wars->cashPerDistanceUnit = 1.0e6f;
    points->SetValue(9);
    Game::IntValueModule::Of(N(1)->GetStateSet()->GetTreasury())->SetValue(1);
    wars->ShowDeclarationPreview(N(1), N(0));
    ASSERT_TRUE(window->IsShown());
    ASSERT_LT(1, wars->GetCashCost(window->GetWar()));
    EXPECT_TRUE(window->moneyCostText->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(VantoEngine::Color::get_white(), window->moneyCostText->get_color()) << "short, yet no cannot";
    EXPECT_TRUE(window->IsConfirmEnabled());
    window->Hide();
    wars->cashPerDistanceUnit = 0.0f;

    // A plain member of another's bloc may not declare; the always-allowed setting lets it.
    Game::Bloc* own = MakeBloc({3, 1});
    ASSERT_FALSE(wars->CanDeclareWar(N(1), N(0), false));
    wars->ShowDeclarationPreview(N(1), N(0));
    EXPECT_FALSE(window->IsConfirmEnabled()) << "refused with the points there";
    window->Hide();
    wars->alwaysAllowWar = true;
    wars->ShowDeclarationPreview(N(1), N(0));
    EXPECT_TRUE(window->IsConfirmEnabled()) << "always allowed";
    window->Hide();
    wars->alwaysAllowWar = false;
    own->Dissolve();

    // A member of another's bloc: its leader fights the war for it, and the title says so.
    VantoEngine::GameObject* texts = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
    texts->SetActive(false); // not woken: it loads no language
    auto* table = texts->AddComponent<Game::TextTable>();
    table->texts = Game::TextDictionary::New();
    table->texts->Add(scriptrt::StringNew(Game::Keys::kDeclareTitleKey), scriptrt::StringNew("War on {0}"));
    table->texts->Add(scriptrt::StringNew(Game::Keys::kDeclareTitleLeaderKey),
                      scriptrt::StringNew("War on {0}, whose bloc {1} leads"));
    Game::TextTable* previousTexts = Game::TextTable::GetInstance();
    Game::TextTable::SetInstance(table);
    Game::Bloc* led = MakeBloc({2, 0});
    ASSERT_EQ(N(2), led->GetLeader());
    wars->ShowDeclarationPreview(N(1), N(0));
    ASSERT_EQ(N(2), window->GetWar()->GetDefender());
    const std::string title = Text(window->titleText);
    EXPECT_NE(std::string::npos, title.find(scriptrt::StringToUTF8(Game::NationName(N(0))))) << title;
    EXPECT_NE(std::string::npos, title.find(scriptrt::StringToUTF8(Game::NationName(N(2)))))
        << title << ": the leader named";
    window->Hide();
    led->Dissolve();
    wars->ShowDeclarationPreview(N(1), N(0));
    EXPECT_EQ("War on " + scriptrt::StringToUTF8(Game::NationName(N(0))), Text(window->titleText))
        << "a lone target is named alone";
    window->Hide();
    Game::TextTable::SetInstance(previousTexts);
    VantoEngine::Object::DestroyImmediate(texts);

    // The defender's bloc of two grows the pool; a lone defender later hides the second row.
    Game::Bloc* theirs = MakeBloc({0, 2});
    wars->ShowDeclarationPreview(N(1), N(0));
    EXPECT_EQ(std::string::npos, Text(window->titleText).find(scriptrt::StringToUTF8(Game::NationName(N(2)))))
        << "the target leads its own bloc: its member goes unnamed";
    ASSERT_EQ(2, window->defenderRows->Count());
    EXPECT_TRUE((*window->defenderRows)[1]->get_activeSelf());
    // Laid out one under the other, a row apart, not drawn over each other.
    m_Driver->Frames(1);
    const float first = Game::Testing::ScreenDriver::ScreenCentre((*window->defenderRows)[0]).y;
    const float second = Game::Testing::ScreenDriver::ScreenCentre((*window->defenderRows)[1]).y;
    EXPECT_GE(first - second, Game::Authoring::Theme::kDeclareRowHeight - 0.5f);
    window->Hide();
    theirs->Dissolve();
    wars->ShowDeclarationPreview(N(1), N(0));
    ASSERT_EQ(2, window->defenderRows->Count()) << "pooled, not made again";
    EXPECT_TRUE((*window->defenderRows)[0]->get_activeSelf());
    EXPECT_FALSE((*window->defenderRows)[1]->get_activeSelf());

    // The points spent elsewhere before the click: confirm only closes.
    points->SetValue(2);
    window->Declare();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(wars->GetWars().empty());
}

// The nation ring's buttons over the pairs the player meets: which show, which grey, which icon.
TEST_F(DeclareWarRoadTest, TheBlocWarAndPeaceButtonsFollowThePairsBlocsAndWars)
{
    StartWithFocus(4);
    auto* bloc = Find<Game::BlocProposalAction>();
    auto* peace = Find<Game::PeaceAction>();
    Game::DeclareWarAction* war = WarButton();
    ASSERT_NE(nullptr, bloc);
    ASSERT_NE(nullptr, peace);
    struct Case
    {
        const char* what;
        std::initializer_list<int32_t> playerBloc; // leader first; empty: unaligned
        std::initializer_list<int32_t> targetBloc;
        bool blocShown;
        bool leaveIcon;
        bool warShown;
        bool warUsable;
    };
    for (const Case& c : {
             Case{"an unaligned pair", {}, {}, true, false, true, true},
             Case{"the leader toward its own member", {1, 0}, {}, true, true, false, false},
             Case{"a plain member toward a nation outside", {3, 1}, {}, false, false, true, false},
             Case{"an unaligned player toward a bloc member", {}, {2, 0}, false, false, true, true},
         })
    {
        SCOPED_TRACE(c.what);
        Game::Bloc* first = c.playerBloc.size() > 0 ? MakeBloc(c.playerBloc) : nullptr;
        Game::Bloc* second = c.targetBloc.size() > 0 ? MakeBloc(c.targetBloc) : nullptr;
        Reopen();
        ASSERT_TRUE(NationRing()->IsOpen());
        EXPECT_EQ(c.blocShown, bloc->IsVisible());
        EXPECT_EQ(c.blocShown, bloc->get_gameObject()->get_activeSelf());
        if (c.blocShown)
        {
            EXPECT_EQ(c.leaveIcon, bloc->leaveIcon->get_activeSelf());
            EXPECT_EQ(!c.leaveIcon, bloc->joinIcon->get_activeSelf());
            EXPECT_EQ(!c.leaveIcon, bloc->scoreLabel->get_gameObject()->get_activeSelf());
            if (c.leaveIcon)
            {
                EXPECT_TRUE(bloc->IsUsable()) << "leaving and expelling are always enabled";
            }
        }
        EXPECT_EQ(c.warShown, war->IsVisible());
        if (c.warShown)
        {
            EXPECT_EQ(c.warUsable, war->IsUsable());
            EXPECT_EQ(c.warUsable ? VantoEngine::Color::get_white() : VantoEngine::Color::get_grey(),
                      war->target->get_targetGraphic()->get_color());
        }
        EXPECT_FALSE(peace->IsVisible()) << "no war";
        for (Game::Bloc* made : {first, second})
            if (made != nullptr)
                made->Dissolve();
    }

    // The player's own land hides the war button.
    m_Camera->selectedView = N(1)->GetProvinceViews()[0];
    war->Refresh();
    EXPECT_FALSE(war->IsVisible()) << "own province";
    m_Camera->selectedView = N(0)->GetProvinceViews()[0];

    // At war: the war button hides and the peace button shows.
    ASSERT_NE(nullptr, wars->StartWar(N(1), N(0), false, true));
    Reopen();
    EXPECT_FALSE(war->IsVisible());
    EXPECT_TRUE(peace->IsVisible());
    EXPECT_TRUE(peace->get_gameObject()->get_activeSelf());
}

// The HUD's action panel holds the nation ring: its war button is the ring's war-window button, gone while
// the pair is at peace, and its bloc rule (no join toward a member of the player's bloc) takes the bloc
// button's join face only, so a leader still expels its member and a member still leaves its leader's bloc.
TEST_F(DeclareWarRoadTest, TheActionPanelHoldsTheRingAndTakesOnlyTheJoinFaceFromAMember)
{
    StartWithFocus(4);
    auto* bloc = Find<Game::BlocProposalAction>();
    auto* warWindow = Find<Game::WarWindowButton>();
    ASSERT_NE(nullptr, bloc);
    ASSERT_NE(nullptr, warWindow);
    VantoEngine::Transform* holder =
        NationRing()->get_transform()->get_parent()->Find(scriptrt::StringNew("ActionPanel"));
    ASSERT_NE(nullptr, holder);
    auto* panel = holder->GetComponent<Game::ProvinceActionPanel>();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(NationRing(), panel->ring);
    EXPECT_EQ(warWindow->get_gameObject(), panel->warButton);
    EXPECT_EQ(bloc->joinIcon, panel->blocButton);

    struct Case
    {
        const char* what;
        std::initializer_list<int32_t> playerBloc; // leader first; empty: unaligned
        bool joinFace;
    };
    for (const Case& c : {
             Case{"an unaligned pair", {}, true},
             Case{"the leader toward its own member", {1, 0}, false},
             Case{"a member toward its leader", {0, 1}, false},
             Case{"the leader toward a nation outside", {1, 2}, true},
         })
    {
        SCOPED_TRACE(c.what);
        Game::Bloc* made = c.playerBloc.size() > 0 ? MakeBloc(c.playerBloc) : nullptr;
        Reopen();
        ASSERT_TRUE(NationRing()->IsOpen());
        EXPECT_TRUE(bloc->get_gameObject()->get_activeInHierarchy()) << "the panel never takes the whole button";
        EXPECT_EQ(c.joinFace, bloc->joinIcon->get_activeSelf());
        EXPECT_EQ(!c.joinFace, bloc->leaveIcon->get_activeSelf());
        EXPECT_FALSE(warWindow->get_gameObject()->get_activeSelf()) << "no war with the focused nation";
        if (made != nullptr)
            made->Dissolve();
    }

    // At war the panel leaves the war-window button to the ring: it shows as its own rule says.
    ASSERT_NE(nullptr, wars->StartWar(N(1), N(0), false, true));
    Reopen();
    EXPECT_TRUE(panel->IsAtWarWithFocused());
    EXPECT_EQ(warWindow->IsVisible(), warWindow->get_gameObject()->get_activeSelf());
}

// The bloc proposal dialog over the manager's record: kind 0 opens nothing; a relation of 19.9 against
// 20 shows 19 in red and may not be accepted (accept then only closes); short action points redden the
// second fee; expelling is always acceptable, shows the changes with their sign, and accept carries it
// out. The ring's bloc button reaches the dialog through the same operation.
TEST_F(DeclareWarRoadTest, TheProposalDialogShowsTheTermsAndAcceptsOnlyAnAcceptableStep)
{
    StartWithFocus(4);
    auto* window = static_cast<Game::BlocProposalWindow*>(m_Hud.panels->GetBlocProposalScreen());
    ASSERT_NE(nullptr, window);
    window->Show(Game::ProposalDetails::New());
    EXPECT_FALSE(window->IsShown()) << "kind 0";

    Game::IntValueModule* points = Game::IntValueModule::Of(N(1)->GetPrimaryModule());
    ASSERT_NE(nullptr, points);
    blocs->defaultRequiredRelation = 20.0f;
    blocs->proposalPrimaryCost = 5;
    const auto setRelation = [&](float value)
    { relations->AddAccumulated(N(1), N(0), value - relations->GetRelation(N(1), N(0))); };
    setRelation(19.9f);
    points->SetValue(10);
    Reopen();
    auto* bloc = Find<Game::BlocProposalAction>();
    ASSERT_TRUE(bloc->IsVisible());
    m_Driver->Tap(bloc->get_gameObject());
    EXPECT_FALSE(NationRing()->IsOpen()) << "the click closes the ring";
    EXPECT_EQ(static_cast<int32_t>(Game::ProposalKind::FormBloc), bloc->kind);
    EXPECT_NE(nullptr, blocs->GetDetails()->proposer) << "the record filled";
    ASSERT_TRUE(window->IsShown()) << "the ring's bloc button opens the dialog";
    EXPECT_EQ("19/20", Text(window->relationLabel));
    EXPECT_EQ(VantoEngine::Color::get_red(), window->relationLabel->get_color());
    EXPECT_FALSE(window->IsAcceptEnabled());
    EXPECT_FALSE(window->proposal->canProceed);
    window->OnClickAccept();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(nullptr, N(1)->GetBloc()) << "nothing founded";

    setRelation(60.0f);
    points->SetValue(2);
    blocs->ShowProposalDetails(N(1), N(0), Game::ProposalKind::FormBloc);
    EXPECT_EQ("2/5", Text(window->feeBLabel));
    EXPECT_EQ(VantoEngine::Color::get_red(), window->feeBLabel->get_color());
    EXPECT_EQ(VantoEngine::Color::get_white(), window->relationLabel->get_color());
    EXPECT_FALSE(window->IsAcceptEnabled()) << "short of the action-point fee";
    window->Hide();

    Game::Bloc* own = MakeBloc({1, 0, 2});
    blocs->ShowProposalDetails(N(1), N(0), Game::ProposalKind::ExpelMember);
    ASSERT_TRUE(window->IsShown());
    EXPECT_TRUE(window->IsAcceptEnabled()) << "expelling is always acceptable";
    EXPECT_EQ('-', Text(window->relationLabel).front()) << "the change with its sign";
    EXPECT_FALSE(window->influenceLabel->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    window->OnClickAccept();
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(own->HasMember(N(0))) << "expelled";
    EXPECT_TRUE(own->HasMember(N(2)));
}

// The dialog tints its accept button white when the proposal may be accepted and grey when not, over a
// flat white sprite, so the tint is what shows: the caption sits centred on the button and stands well
// apart in brightness from both tints. The description names the two nations as the player reads them.
TEST_F(DeclareWarRoadTest, TheProposalReadsItsAcceptCaptionOnBothTintsAndNamesTheNationsWithoutTheirIndex)
{
    StartWithFocus(4);
    auto* window = static_cast<Game::BlocProposalWindow*>(m_Hud.panels->GetBlocProposalScreen());
    ASSERT_NE(nullptr, window);
    Game::IntValueModule* points = Game::IntValueModule::Of(N(1)->GetPrimaryModule());
    ASSERT_NE(nullptr, points);
    blocs->defaultRequiredRelation = 20.0f;
    blocs->proposalPrimaryCost = 5;
    points->SetValue(10);
    // The description's format as a text table holds it, current for this test only.
    struct Texts
    {
        Game::TextTable* previous = Game::TextTable::GetInstance();
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        Texts()
        {
            auto* table = holder->AddComponent<Game::TextTable>();
            table->texts = Game::TextDictionary::New();
            table->texts->Add(scriptrt::StringNew(Game::Keys::kProposalJoiningTextKey),
                              scriptrt::StringNew("{0} with {1}"));
            Game::TextTable::SetInstance(table);
        }
        ~Texts()
        {
            VantoEngine::Object::DestroyImmediate(holder);
            Game::TextTable::SetInstance(previous);
        }
    } texts;
    const auto luminance = [](VantoEngine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const struct
    {
        float relation;
        bool enabled;
    } cases[] = {{60.0f, true}, {19.9f, false}};
    for (const auto& step : cases)
    {
        relations->AddAccumulated(N(1), N(0), step.relation - relations->GetRelation(N(1), N(0)));
        blocs->ShowProposalDetails(N(1), N(0), Game::ProposalKind::FormBloc);
        m_Driver->Frames(2);
        ASSERT_TRUE(window->IsShown()) << step.relation;
        ASSERT_EQ(step.enabled, window->IsAcceptEnabled()) << step.relation;
        const VantoEngine::Color tint = window->acceptButton->get_targetGraphic()->get_color();
        const VantoEngine::Color caption = window->acceptCaption->get_color();
        EXPECT_GT(std::abs(luminance(tint) - luminance(caption)), 0.35f)
            << "relation " << step.relation << ": the caption is lost on its button";
        EXPECT_EQ(VantoEngine::TextAnchor::MiddleCenter, window->acceptCaption->get_alignment());
        const VantoEngine::Vector2 button =
            Game::Testing::ScreenDriver::ScreenCentre(window->acceptButton->get_gameObject());
        const VantoEngine::Vector2 text =
            Game::Testing::ScreenDriver::ScreenCentre(window->acceptCaption->get_gameObject());
        EXPECT_NEAR(button.x, text.x, 0.5f);
        EXPECT_NEAR(button.y, text.y, 0.5f);
        // The names the player reads, not the log's with each nation's index.
        ASSERT_NE(nullptr, N(0)->GetDefinition());
        ASSERT_NE(nullptr, N(1)->GetDefinition());
        EXPECT_EQ(scriptrt::StringToUTF8(N(0)->GetDefinition()->displayName) + " with " +
                      scriptrt::StringToUTF8(N(1)->GetDefinition()->displayName),
                  Text(window->descriptionLabel));
        window->Hide();
    }
}

// Each term of the two dialogs is one line: its caption and its value stand on the line's middle, the
// caption's text ending against the value's start, in the proposal's lines and the declaration's.
TEST_F(DeclareWarRoadTest, TheDialogsTermsReadAsOneLineEach)
{
    StartWithFocus();
    Game::GameWindowBase* proposal = m_Hud.panels->GetBlocProposalScreen();
    Game::GameWindowBase* declaration = Window();
    ASSERT_NE(nullptr, proposal);
    ASSERT_NE(nullptr, declaration);
    const struct
    {
        Game::GameWindowBase* window;
        const char* line;
    } lines[] = {
        {proposal, "Root/Panel/Relation"},  {proposal, "Root/Panel/Influence"},
        {proposal, "Root/Panel/FeeA"},      {declaration, "Root/Panel/RelationLimit"},
        {declaration, "Root/Panel/Points"}, {declaration, "Root/Panel/AttackerStrength"},
    };
    for (const auto& entry : lines)
    {
        VantoEngine::Transform* line = entry.window->get_transform()->Find(scriptrt::StringNew(entry.line));
        ASSERT_NE(nullptr, line) << entry.line;
        VantoEngine::Transform* captionObject = line->Find(scriptrt::StringNew("Caption"));
        VantoEngine::Transform* valueObject = line->Find(scriptrt::StringNew("Value"));
        ASSERT_NE(nullptr, captionObject) << entry.line;
        ASSERT_NE(nullptr, valueObject) << entry.line;
        auto* caption = captionObject->GetComponent<VantoEngine::UI::Text>();
        auto* value = valueObject->GetComponent<VantoEngine::UI::Text>();
        EXPECT_EQ(VantoEngine::TextAnchor::MiddleRight, caption->get_alignment()) << entry.line;
        EXPECT_EQ(VantoEngine::TextAnchor::MiddleLeft, value->get_alignment()) << entry.line;
        const VantoEngine::Vector2 captionCentre =
            Game::Testing::ScreenDriver::ScreenCentre(captionObject->get_gameObject());
        const VantoEngine::Vector2 valueCentre =
            Game::Testing::ScreenDriver::ScreenCentre(valueObject->get_gameObject());
        EXPECT_NEAR(captionCentre.y, valueCentre.y, 0.5f) << entry.line;
        const VantoEngine::Rect captionRect = Game::Testing::ScreenDriver::ScreenRect(captionObject->get_gameObject());
        const VantoEngine::Rect valueRect = Game::Testing::ScreenDriver::ScreenRect(valueObject->get_gameObject());
        EXPECT_LE(captionRect.get_xMax(), valueRect.get_x()) << entry.line << ": the caption stops short of its value";
        EXPECT_GT(captionRect.get_xMax(), valueRect.get_x() - 16.0f) << entry.line << ": and stands against it";
    }
}

// A locked war button (a guidance step that does not allow it) looks grey and plays the denied sound
// even while the declaration rules hold, and its click does nothing; unlocked, the confirm sound.
TEST_F(DeclareWarRoadTest, ALockedButtonIsGreyDeniesTheClickAndActsOnNothing)
{
    StartWithFocus();
    soundtestsupport::SoundRig sounds;
    session->SetFloatSettings(sounds.Wake());
    Reopen();
    EXPECT_EQ(soundtestsupport::kOpen, sounds.LastPlayed()) << "the ring's open sound";
    Game::DeclareWarAction* war = WarButton();
    war->SetLocked(true);
    m_Driver->Frames(2);
    EXPECT_EQ(VantoEngine::Color::get_grey(), war->target->get_targetGraphic()->get_color());
    m_Driver->Tap(war->get_gameObject());
    EXPECT_EQ(soundtestsupport::kDenied, sounds.LastPlayed());
    EXPECT_FALSE(Window()->IsShown()) << "a locked button acts on nothing";
    EXPECT_TRUE(NationRing()->IsOpen()) << "it returns before the ring closes";

    war->SetLocked(false);
    m_Driver->Frames(2);
    EXPECT_EQ(VantoEngine::Color::get_white(), war->target->get_targetGraphic()->get_color());
    m_Driver->Tap(war->get_gameObject());
    EXPECT_EQ(soundtestsupport::kConfirm, sounds.LastPlayed());
    EXPECT_TRUE(Window()->IsShown());

    // Closing a closed ring plays no hide on its buttons: a button shown by hand stays.
    ASSERT_FALSE(NationRing()->IsOpen());
    war->get_gameObject()->SetActive(true);
    NationRing()->HideAll();
    EXPECT_TRUE(war->get_gameObject()->get_activeSelf());
    session->SetFloatSettings(nullptr);
}
} // namespace declarewarroadtests
