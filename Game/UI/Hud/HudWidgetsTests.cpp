// The HUD's widgets made at their anchors when it starts (the spending stock in slot A, following the
// player's debt and opening the amount dialog when tapped), the have-and-need pairs in the HUD's colours,
// and the developer's resource shortcuts, through the screen driver.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Hud/AmountDialog.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Hud/HudWidget.h"
#include "Game/UI/Hud/ResourceHotkeys.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Text.h"

namespace hudwidgetstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Runs each test against a started HUD and a player nation of its own. The tests change that
// nation's modules or the session, let the driver run frames, then read the widgets' texts and
// objects back.
class HudWidgetsTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The HUD starts before this nation becomes the player's, so what the widgets show of it
        // has to come from later frames.
        StartHud();
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Player")));
        m_Nation = holder->AddComponent<Game::Nation>();
        m_Nation->SetDefinition(worldtestsupport::NewRecord<Game::NationDefinition>("north"));
        m_Session->SetPlayerNation(m_Nation);
    }

    static Game::GameHud* Hud() { return Game::GameHud::GetInstance(); }
    Game::IntValueModule& Treasury() const { return *Game::IntValueModule::Of(m_Nation->GetStateSet()->GetTreasury()); }
    Game::IntValueModule& Primary() const { return *Game::IntValueModule::Of(m_Nation->GetPrimaryModule()); }
    // The path is relative to the widget, one name per level. A missing part gives null, so a
    // caller that reads the result at once relies on the prefab having it.
    static GameObject* Part(Game::HudWidget* widget, const char* path)
    {
        VantoEngine::Transform* found = widget->get_transform()->Find(scriptrt::StringNew(path));
        return found != nullptr ? found->get_gameObject() : nullptr;
    }
    static std::string TextOf(GameObject* object)
    {
        return Utf8(object->GetComponent<VantoEngine::UI::Text>()->get_text());
    }

    Game::Nation* m_Nation = nullptr;
};

TEST_F(HudWidgetsTest, TheSpendingWidgetStandsAtItsAnchorInSlotAAndFollowsThePlayersStock)
{
    Game::HudWidget* widget = Hud()->GetWidgetA();
    ASSERT_NE(nullptr, widget) << "the spending widget takes slot A at the HUD's start";
    // One widget in the list, together with the empty slots B and C below, shows that the start
    // made nothing besides the one in slot A.
    ASSERT_EQ(1, Hud()->widgets->Count());
    EXPECT_EQ(widget, (*Hud()->widgets)[0]);
    EXPECT_EQ(Hud(), widget->GetHud());
    EXPECT_NE(nullptr, widget->get_transform()->get_parent()->GetComponent<Game::HudWidgetAnchor>())
        << "made under its anchor";
    EXPECT_TRUE(widget->get_gameObject()->get_activeInHierarchy());
    EXPECT_EQ(nullptr, Hud()->GetWidgetB());
    EXPECT_EQ(nullptr, Hud()->GetWidgetC());

    Game::DebtModule& debt = Game::DebtModule::OfNation(*m_Nation);
    struct Case
    {
        int32_t debt;
        bool marker;
    };
    // The stock goes up and back to zero twice, so the marker has to switch off again as well as
    // on; 1 is the smallest stock that shows it.
    for (const Case& c : {Case{25, true}, Case{0, false}, Case{1, true}, Case{0, false}})
    {
        debt.SetValue(c.debt);
        // The module is changed directly, and the widget's texts follow only when a frame has run.
        Driver().Frames(1);
        EXPECT_EQ(std::to_string(c.debt), TextOf(Part(widget, "Open/Value"))) << c.debt;
        EXPECT_EQ(c.marker, Part(widget, "Open/Marker")->get_activeSelf()) << c.debt;
        // The expected charge is asked of the module itself, so a change to the charge formula
        // does not break this test.
        EXPECT_EQ(std::to_string(debt.GetMonthlyCharge()), TextOf(Part(widget, "Open/Charge"))) << c.debt;
    }
}

TEST_F(HudWidgetsTest, TappingTheSpendingWidgetOpensTheAmountDialogOnlyOverAStock)
{
    auto* dialog = VantoEngine::CheckedCast<Game::AmountDialog>(Panels()->GetAmountDialog());
    GameObject* open = Part(Hud()->GetWidgetA(), "Open");
    // The treasury holds 50 before both taps, which leaves the debt as the only difference between
    // the tap that is refused and the one that opens the dialog.
    Treasury().SetValue(50);
    Game::DebtModule::OfNation(*m_Nation).SetValue(0);
    Driver().Frames(1);
    Driver().Tap(open);
    // Both taps get the same two frames, so the dialog staying closed here is not a matter of
    // having less time to open.
    Driver().Frames(2);
    EXPECT_FALSE(dialog->IsShown()) << "no stock to spend";
    Game::DebtModule::OfNation(*m_Nation).SetValue(30);
    Driver().Frames(1);
    Driver().Tap(open);
    Driver().Frames(2);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(m_Nation, dialog->dialogNation);
}

TEST_F(HudWidgetsTest, AnchorsOfUnknownKindsMakeNothingAndAWidgetThatStartsHiddenSleeps)
{
    // A HUD of its own, asleep, so that it does not take the instance.
    GameObject* hudObject = Keep(Game::Authoring::Asleep(GameObject::New(scriptrt::StringNew("OtherHud"))));
    auto* hud = hudObject->AddComponent<Game::GameHud>();
    // The sleeping shelf keeps the prefab inactive in the hierarchy without switching off the
    // prefab's own flag. The copy's inactive flag checked at the end therefore comes from
    // startsHidden.
    GameObject* shelf = Keep(Game::Authoring::Asleep(Game::Authoring::RectObject("Shelf", nullptr)));
    GameObject* prefab = Game::Authoring::RectObject("Prefab", shelf->get_transform());
    auto* kind = prefab->AddComponent<Game::HudWidget>();
    // Slot 2 makes Init hand the copy to SetWidgetC, which is why slot C is filled and slot A
    // stays empty below.
    kind->slot = 2;
    kind->startsHidden = true;
    hud->widgetPrefabs = scriptrt::List<Game::HudWidgetPrefab*>::New();
    auto* holder = static_cast<Game::HudWidgetPrefab*>(scriptrt::ObjectNew(Game::HudWidgetPrefab::StaticClass()));
    holder->prefab = prefab;
    hud->widgetPrefabs->Add(holder);
    hud->anchors = scriptrt::List<Game::HudWidgetAnchor*>::New();
    // With one prefab in the list, 0 is the only valid index; 1 lies just past the end and -1 just
    // below the start.
    for (int32_t widgetKind : {0, 1, -1})
    {
        auto* anchor = Keep(Game::Authoring::RectObject("Anchor", nullptr))->AddComponent<Game::HudWidgetAnchor>();
        anchor->widgetKind = widgetKind;
        hud->anchors->Add(anchor);
    }
    // A null entry among the anchors must be passed over without making a widget or stopping the
    // build.
    hud->anchors->Add(nullptr);

    LogCapture log;
    // Called by hand because this HUD sleeps and does not start on its own.
    hud->BuildWidgets();
    ASSERT_EQ(1, hud->widgets->Count()) << "only the known kind";
    Game::HudWidget* made = (*hud->widgets)[0];
    EXPECT_NE(kind, made) << "a copy of the prefab";
    EXPECT_EQ(made, hud->GetWidgetC());
    EXPECT_EQ(nullptr, hud->GetWidgetA());
    EXPECT_FALSE(made->get_gameObject()->get_activeSelf()) << "it starts hidden";
    // The message ends in the rejected kind, so each of the two bad anchors is looked for by its
    // own number.
    EXPECT_TRUE(log.Contains(Game::Keys::kHudWidgetKindError + std::string("1")));
    EXPECT_TRUE(log.Contains(Game::Keys::kHudWidgetKindError + std::string("-1")));
}

TEST_F(HudWidgetsTest, ARequirementPairShowsHaveCappedAtNeedInTheHudsHaveOrLackColour)
{
    const VantoEngine::Color have{0.0f, 1.0f, 0.0f, 1.0f};
    const VantoEngine::Color lack{0.5f, 0.0f, 0.5f, 1.0f};
    Hud()->haveColor = have;
    Hud()->lackColor = lack;
    GameObject* holder = Keep(Game::Authoring::RectObject("Pair", nullptr));
    VantoEngine::UI::Text* first = Game::Authoring::Label("First", holder->get_transform(), {0, 0, 80, 20}, "");
    VantoEngine::UI::Text* second = Game::Authoring::Label("Second", holder->get_transform(), {0, 0, 80, 20}, "");
    struct Case
    {
        int32_t cash, needCash, points, needPoints;
        const char* firstText;
        bool firstMet;
        const char* secondText;
        bool secondMet;
    };
    // The shown amount is held between 0 and the need: 120 of 80 reads "80/80" and -20 of 5 reads
    // "0/5". Having exactly the need counts as met, as 7 of 7 does, and so does 0 of 0. The first
    // two rows meet opposite halves, so each label must take its colour from its own amount.
    const Case cases[] = {
        {50, 80, 7, 7, "50/80", false, "7/7", true},
        {120, 80, 3, 10, "80/80", true, "3/10", false},
        {-20, 5, 0, 0, "0/5", false, "0/0", true},
    };
    for (const Case& c : cases)
    {
        Treasury().SetValue(c.cash);
        Primary().SetValue(c.points);
        // The first label and need go with the treasury, the second with the primary module.
        Game::GameHud::ShowRequirementPair(m_Nation, first, second, c.needCash, c.needPoints);
        EXPECT_EQ(c.firstText, Utf8(first->get_text()));
        EXPECT_EQ(c.secondText, Utf8(second->get_text()));
        EXPECT_EQ(c.firstMet ? have : lack, first->get_color()) << c.firstText;
        EXPECT_EQ(c.secondMet ? have : lack, second->get_color()) << c.secondText;
    }
}

TEST_F(HudWidgetsTest, TheResourceShortcutsAddOnlyWhenEnabledAndWhileAGameIsInPlay)
{
    Game::ResourceHotkeys* shortcuts = Hud()->resourceHotkeys;
    ASSERT_NE(nullptr, shortcuts);
    EXPECT_FALSE(shortcuts->enabled) << "off without the events debug option";
    Treasury().SetValue(10);
    Primary().SetValue(1);
    // Pressed while the component is disabled, so the treasury must still hold 10 after the frame.
    Driver().Key(SDLK_F7);
    Driver().Frames(1);
    EXPECT_EQ(10, Treasury().GetValue());

    shortcuts->enabled = true;
    LogCapture log;
    Driver().Key(SDLK_F7);
    // Both keys fall in the same frame and each must count: the treasury goes from 10 by 1000 to
    // 1010, the primary module from 1 by 100 to 101.
    Driver().Key(SDLK_F8);
    Driver().Frames(1);
    EXPECT_EQ(1010, Treasury().GetValue());
    EXPECT_EQ(101, Primary().GetValue());
    // The warnings end in the module kinds of the shortcut table, 6 for F7 and 2 for F8.
    EXPECT_TRUE(log.Contains(Game::Keys::kResourceHotkeyUsedWarning + std::string("6"))) << "a changed game says so";
    EXPECT_TRUE(log.Contains(Game::Keys::kResourceHotkeyUsedWarning + std::string("2")));

    // The shortcuts stay enabled here, so only the game state can hold the key back; 1010 is the
    // sum left by the earlier press.
    m_Session->SetGameState(Game::GameSession::kStatePlaying - 1);
    Driver().Key(SDLK_F7);
    Driver().Frames(1);
    EXPECT_EQ(1010, Treasury().GetValue()) << "only in play";
    m_Session->SetGameState(Game::GameSession::kStatePlaying);
}
} // namespace hudwidgetstests
