// The category window's Overview screen in the played sample, opened from the Nation tab: the state
// set's level with its markers, budget, capability and ratios, the raise and lower buttons and the tip
// of what the next level still lacks; the three level modules' bars, the level panel the first and
// third modules' buttons open and the card the second's show; the civilisations of the player's traits.

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Foundation/PageSwitcher.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Hud/InfoLineItem.h"
#include "Game/UI/Hud/NationBadge.h"
#include "Game/UI/Hud/NationTraitList.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Nation/CategoryBar.h"
#include "Game/UI/Nation/CivilisationListLabel.h"
#include "Game/UI/Nation/LevelBarsPanels.h"
#include "Game/UI/Nation/LevelPanel.h"
#include "Game/UI/Nation/NationCivilisationWidget.h"
#include "Game/UI/Nation/NationFigureLabels.h"
#include "Game/UI/Nation/NationLevelPanel.h"
#include "Game/UI/Nation/NationLevelTestSupport.h"
#include "Game/UI/Nation/NationWarListLabel.h"
#include "Game/UI/Nation/RankLabel.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"

namespace nationoverviewtests
{
using Game::ItemRegistryEntry;
using Game::NationLevelPanel;
using screentestsupport::Utf8;

// It sits at namespace scope because the hook that fills it captures nothing and so cannot reach
// the fixture's members.
Game::GameList<Game::ItemRequest*> s_Requests; // on the collected heap: nothing else may hold a request the hook saw

// Runs the Overview against a paused sample game whose model the tests set by hand. The item
// registry's screen hook is swapped for one that records requests, so a tap on Raise or Lower can
// be checked without its window; a test that wants the real window puts m_SavedPanel back first.
class NationOverviewTest : public nationleveltestsupport::NationLevelTest
{
protected:
    void SetUp() override
    {
        NationLevelTest::SetUp();
        // No day moves the figures on while a test sets them.
        Clock()->Pause();
        m_Set = m_Player->GetStateSet();
        // The hook is shared by the whole process, so the original is saved before it is replaced
        // and TearDown must restore it, or later tests would find their requests swallowed.
        m_SavedPanel = Game::ItemRegistry::Screens.showPanel;
        s_Requests.clear();
        Game::ItemRegistry::Screens.showPanel = [](Game::ItemRequest* request) { s_Requests.push_back(request); };
    }
    void TearDown() override
    {
        // Restored before the base takes the game down; the list is emptied as well, so that it
        // does not keep requests of a finished game alive on the collected heap.
        Game::ItemRegistry::Screens.showPanel = m_SavedPanel;
        s_Requests.clear();
        NationLevelTest::TearDown();
    }

    VantoEngine::GameObject* OpenOverview() { return OpenNationItem(nationleveltestsupport::kOverviewItem); }
    // The Overview again, as a player who looked at another screen meanwhile.
    VantoEngine::GameObject* ReopenOverview()
    {
        // Leaving the screen and coming back enables the Overview panel again, and its OnEnable
        // refreshes the widgets. With the clock paused no daily refresh comes, so a test that
        // changes the model calls this before it reads the labels.
        OpenEconomy();
        return OpenOverview();
    }
    // A row by its path on either page of the Overview, or any other object by its own path.
    static VantoEngine::GameObject* Child(VantoEngine::GameObject* parent, const char* path)
    {
        // The page prefixes are tried first and the bare path last. "Rank" is found as
        // "FiguresPage/Rank", while "IdentityPage" itself or "FiguresButton" matches only with the
        // empty prefix. The answer is null when none of the three paths exists, and the parent
        // must not be null.
        for (const char* page : {"FiguresPage/", "IdentityPage/", ""})
        {
            const std::string full = std::string(page) + path;
            VantoEngine::Transform* found = parent->get_transform()->Find(scriptrt::StringNew(full.c_str()));
            if (found != nullptr)
                return found->get_gameObject();
        }
        return nullptr;
    }
    NationLevelPanel* LevelPanelOf(VantoEngine::GameObject* overview)
    {
        return overview->GetComponentInChildren<NationLevelPanel>();
    }
    Game::LevelPanel* ModulesWindow() const
    {
        return VantoEngine::CheckedCast<Game::LevelPanel>(Panels()->GetLevelPanel());
    }

    Game::KeyedEntry* Entry(int32_t level) const { return m_Session->GetWorldCycle()->GetLevelEntry(level); }
    // Level 0, the next level asking `requirement` of a free budget of 0; the next level's item costing
    // the treasury's value plus `resourceExtra` and the player's points plus `primaryExtra`.
    void NextLevelCosts(int32_t requirementExtra, int32_t resourceExtra, int32_t primaryExtra)
    {
        // Forcing level 0 makes entry 1 the next level, the one whose cost and requirement are set
        // below. The figures are taken from the game at the time of the call, so a case must call
        // this again before it relies on exact amounts.
        m_Set->SetLevelForced(0);
        Game::KeyedEntry* next = Entry(1);
        ASSERT_NE(nullptr, next);
        next->cost = 0.0f;
        // The requirement is relative to the current capability: an extra of 0 is met exactly, and
        // an extra of 1 misses by one.
        next->requirement = Game::CapabilityModule::Of(m_Set->GetCapability())->GetTotal() + requirementExtra;
        ItemRegistryEntry* item = m_Set->GetNextLevelItem();
        ASSERT_NE(nullptr, item);
        // Both costs are switched to their fixed mode, so the amounts written here are the ones
        // charged. With 100 in the treasury and an extra of 3 the item costs 103, three more than
        // the player has.
        item->resourceCostMode = ItemRegistryEntry::kCostFixed;
        item->fixedResourceCost = Treasury() + resourceExtra;
        item->primaryCostMode = ItemRegistryEntry::kCostFixed;
        item->fixedPrimaryCost = Points() + primaryExtra;
    }
    int32_t Treasury() const { return Game::IntValueModule::Of(m_Set->GetTreasury())->GetValue(); }
    int32_t Points() const { return Game::IntValueModule::Of(m_Player->GetPrimaryModule())->GetValue(); }

    Game::NationStateSet* m_Set = nullptr;
    decltype(Game::ItemRegistry::Screens.showPanel) m_SavedPanel = nullptr;
};

TEST_F(NationOverviewTest, TheLevelRowsShowBudgetCapabilityAndRatiosColouredByTheSetsFlags)
{
    m_Set->SetLevelForced(1);
    Game::KeyedEntry* entry = Entry(1);
    ASSERT_NE(nullptr, entry);
    entry->cost = 40.5f;
    // The flags below are set by hand and not derived from these figures, so the colours can only
    // be right if the panel reads the flags.
    entry->requirement = 12;
    m_Set->SetLastRatio(0.25f);
    m_Set->SetAffordsCurrentEntry(false);
    m_Set->SetMeetsCurrentEntry(true);
    NationLevelPanel* panel = LevelPanelOf(OpenOverview());
    ASSERT_NE(nullptr, panel);

    const int32_t free = Game::BudgetModule::Of(m_Set->GetBudget())->GetFree();
    const int32_t capability = Game::CapabilityModule::Of(m_Set->GetCapability())->GetTotal();
    // The entry's cost keeps its fraction, 40.5, while the free budget beside it is a whole
    // number.
    EXPECT_EQ(std::to_string(free) + " / 40.5", Utf8(panel->budgetLabel->get_text()));
    EXPECT_EQ(std::to_string(capability) + " / 12", Utf8(panel->scoreLabel->get_text()));
    EXPECT_EQ("25%", Utf8(panel->ratioLabel->get_text()));
    const std::string nationRatio = Utf8(panel->nationRatioLabel->get_text());
    // Checked before back() is called, which is undefined on an empty string.
    ASSERT_FALSE(nationRatio.empty());
    EXPECT_EQ('%', nationRatio.back());
    // The percent sign is cut off and the rest read as a number, so the check allows for rounding
    // in the text instead of fixing its number of decimals.
    EXPECT_NEAR(m_Player->GetEconomicRatio() * 100.0f, std::stof(nationRatio.substr(0, nationRatio.size() - 1)), 1e-3f)
        << nationRatio;
    EXPECT_EQ(panel->lackColour, panel->budgetLabel->get_color()) << "the budget does not afford the level";
    EXPECT_EQ(panel->okColour, panel->scoreLabel->get_color());

    // Only the two flags are swapped and the figures stay, so the exchanged colours must come from
    // the flags.
    m_Set->SetAffordsCurrentEntry(true);
    m_Set->SetMeetsCurrentEntry(false);
    panel = LevelPanelOf(ReopenOverview());
    EXPECT_EQ(panel->okColour, panel->budgetLabel->get_color());
    EXPECT_EQ(panel->lackColour, panel->scoreLabel->get_color());
}

TEST_F(NationOverviewTest, TheMarkerOfTheLevelIsLitAndALevelBeyondTheBarValuesMovesOnlyTheMarkers)
{
    NationLevelPanel* panel = LevelPanelOf(OpenOverview());
    ASSERT_NE(nullptr, panel);
    ASSERT_EQ(3, panel->levelMarkers->Count());
    // Reads the markers again at each call, so one lambda serves before and after every change of
    // level.
    const auto lit = [panel]
    {
        std::vector<bool> active;
        for (int32_t i = 0; i < panel->levelMarkers->Count(); ++i)
            active.push_back((*panel->levelMarkers)[i]->get_activeSelf());
        return active;
    };
    // The bar's value by level: three levels spread evenly over the bar, with level 1 at half.
    const float values[] = {0.0f, 0.5f, 1.0f};
    for (int32_t level = 0; level < 3; ++level)
    {
        m_Set->SetLevelForced(level);
        panel->Refresh();
        EXPECT_FLOAT_EQ(values[level], panel->levelBar->get_value()) << "level " << level;
        std::vector<bool> expected(3, false);
        expected[static_cast<size_t>(level)] = true;
        EXPECT_EQ(expected, lit()) << "level " << level;
    }

    // Level 1 is shown first so the bar stands at 0.5, a value that neither level 0 nor level 2
    // gives. The array is then cut to one element, which leaves index 2 without a value: a bar
    // still at 0.5 proves that it was left alone, while the markers move on to the third.
    m_Set->SetLevelForced(1);
    panel->Refresh();
    panel->levelBarValues = scriptrt::NewArray<float>(1);
    (*panel->levelBarValues)[0] = 0.0f;
    m_Set->SetLevelForced(2);
    panel->Refresh();
    EXPECT_FLOAT_EQ(0.5f, panel->levelBar->get_value()) << "no bar value for level 2: the bar stays";
    EXPECT_EQ((std::vector<bool>{false, false, true}), lit());
}

TEST_F(NationOverviewTest, TheRaiseButtonAndTheTipFollowWhatTheNextLevelLacks)
{
    const struct
    {
        int32_t requirementExtra;
        int32_t resourceExtra;
        int32_t primaryExtra;
        bool shown;
        bool enabled;
        // The marks stand for amounts known only while the test runs: {t} for the treasury and {p}
        // for the points, with a number added where the cost is higher.
        std::vector<std::string> lines;
        const char* why;
    } cases[] = {
        {1, 5, 5, false, false, {}, "the capability does not meet the next level: hidden, no lines"},
        {0, 0, 0, true, true, {}, "a cash and points equal to the costs are enough"},
        {0, 1, 0, true, false, {"Cash {t} of {t+1}"}, "one short of cash"},
        {0, 0, 2, true, false, {"Action points {p} of {p+2}"}, "two points short"},
        {0, 3, 1, true, false, {"Cash {t} of {t+3}", "Action points {p} of {p+1}"}, "both short"},
    };
    for (const auto& c : cases)
    {
        // The costs are set before the Overview is opened again, because opening is what makes the
        // panel compare them with the treasury and the points.
        NextLevelCosts(c.requirementExtra, c.resourceExtra, c.primaryExtra);
        NationLevelPanel* panel = LevelPanelOf(ReopenOverview());
        ASSERT_NE(nullptr, panel);
        EXPECT_EQ(c.shown, panel->levelUpButton->get_gameObject()->get_activeSelf()) << c.why;
        EXPECT_EQ(c.enabled, panel->levelUpButton->get_interactable()) << c.why;
        // The tip is active only when there are lines to show; a hidden Raise button, as in the
        // first case, has none even though cash and points are also five short.
        EXPECT_EQ(!c.lines.empty(), panel->requirementsTip->get_gameObject()->get_activeSelf()) << c.why;
        std::u16string expected;
        const std::string t = std::to_string(Treasury()), p = std::to_string(Points());
        // The line is taken by value, so filling in its marks leaves the table as it was.
        for (std::string line : c.lines)
        {
            // The closing brace is part of each mark, so "{t}" does not match inside "{t+1}" and
            // the order of the pairs does not matter. With 100 in the treasury, "Cash {t} of
            // {t+3}" becomes "Cash 100 of 103".
            for (const auto& [mark, value] :
                 {std::pair<std::string, std::string>{"{t+1}", std::to_string(Treasury() + 1)},
                  {"{t+3}", std::to_string(Treasury() + 3)},
                  {"{p+1}", std::to_string(Points() + 1)},
                  {"{p+2}", std::to_string(Points() + 2)},
                  {"{t}", t},
                  {"{p}", p}})
                if (const size_t at = line.find(mark); at != std::string::npos)
                    line.replace(at, mark.size(), value);
            // Each line begins with a line break, the first one too, so a body of two lines holds
            // two breaks and an empty body none. Widening character by character is enough because
            // the expected lines are plain ASCII.
            expected += u'\n';
            expected += std::u16string(line.begin(), line.end());
        }
        EXPECT_EQ(expected, panel->requirementsTip->GetBody()) << c.why;
    }
}

TEST_F(NationOverviewTest, TappingRaiseOrLowerOpensTheLevelItemOneStepAwayAndAGreyedRaiseOpensNothing)
{
    NextLevelCosts(0, 0, 0);
    VantoEngine::GameObject* overview = ReopenOverview();
    NationLevelPanel* panel = LevelPanelOf(overview);
    Driver().Tap(panel->levelUpButton->get_gameObject());
    ASSERT_EQ(1u, s_Requests.size());
    // A level item's kind is the first level kind plus the level it leads to: from level 0, Raise
    // must ask for level 1.
    EXPECT_EQ(ItemRegistryEntry::kFirstLevelKind + 1, s_Requests[0]->GetEntry()->GetKind());
    EXPECT_EQ(m_Player, s_Requests[0]->GetSource());

    // One short of cash is enough to grey the button while it stays visible, so the tap below
    // really lands on it.
    NextLevelCosts(0, 1, 0);
    panel = LevelPanelOf(ReopenOverview());
    ASSERT_FALSE(panel->levelUpButton->get_interactable());
    Driver().Tap(panel->levelUpButton->get_gameObject());
    // The count is still 1 from the first tap; a second request would make it 2.
    EXPECT_EQ(1u, s_Requests.size()) << "a greyed raise opens nothing";

    // From level 1, Lower must ask for the item of level 0, the first level kind itself.
    m_Set->SetLevelForced(1);
    panel = LevelPanelOf(ReopenOverview());
    ASSERT_TRUE(panel->levelDownButton->get_interactable());
    Driver().Tap(panel->levelDownButton->get_gameObject());
    ASSERT_EQ(2u, s_Requests.size());
    EXPECT_EQ(ItemRegistryEntry::kFirstLevelKind + 0, s_Requests[1]->GetEntry()->GetKind());
}

TEST_F(NationOverviewTest, TheLevelModuleRowsShowClampedLevelsAndTargets)
{
    // Levels and targets are shown on a scale of 0 to 20, and the bars take the share of 20: a
    // value of 7 gives 0.35 and a target of 13 gives 0.65. The value 25 is held to 20, a full bar,
    // and -4 to 0.
    const struct
    {
        int32_t value;
        int32_t target;
        int32_t shownValue;
        int32_t shownTarget;
    } cases[] = {
        {25, 3, 20, 3},   // above the maximum: full bar, the maximum as its number
        {-4, 7, 0, 7},    // below the minimum: 0 over an empty bar
        {20, 20, 20, 20}, // both at the maximum: both bars full
        {7, 13, 7, 13},
    };
    const char* rows[] = {"FirstModule", "SecondModule", "ThirdModule"};
    for (const auto& c : cases)
        for (int32_t module = 0; module < 3; ++module)
        {
            // The three rows stand for choice modules 2, 3 and 4, so the row's index is shifted by
            // two.
            m_Player->GetChoiceModule(2 + module)->SetValue(c.value);
            m_Player->GetChoiceModule(2 + module)->SetTarget(c.target);
            VantoEngine::GameObject* row = Child(ReopenOverview(), rows[module]);
            ASSERT_NE(nullptr, row) << rows[module];
            auto* bars = row->GetComponent<Game::LevelModuleBars>();
            ASSERT_NE(nullptr, bars) << rows[module];
            const std::string what = std::string(rows[module]) + " at " + std::to_string(c.value);
            EXPECT_FLOAT_EQ(static_cast<float>(c.shownValue) / 20.0f, bars->levelBar->get_value()) << what;
            EXPECT_FLOAT_EQ(static_cast<float>(c.shownTarget) / 20.0f, bars->limitBar->get_value()) << what;
            EXPECT_EQ(std::to_string(c.shownValue), Utf8(bars->levelLabel->get_text())) << what;
            EXPECT_EQ(std::to_string(c.shownTarget), Utf8(bars->limitLabel->get_text())) << what;
        }

    // Without its labels a panel still fills its bars.
    auto* second = Child(OpenOverview(), "SecondModule")->GetComponent<Game::SecondCategoryPanel>();
    ASSERT_NE(nullptr, second);
    // The labels are taken away on this panel alone and Refresh is called directly. It must pass
    // over the null labels and still set the bars: 5 of 20 is 0.25 and 10 of 20 is 0.5.
    second->levelLabel = nullptr;
    second->limitLabel = nullptr;
    m_Player->GetChoiceModule(3)->SetValue(5);
    m_Player->GetChoiceModule(3)->SetTarget(10);
    second->Refresh();
    EXPECT_FLOAT_EQ(0.25f, second->levelBar->get_value());
    EXPECT_FLOAT_EQ(0.5f, second->limitBar->get_value());
}

TEST_F(NationOverviewTest, TheModuleButtonsOpenTheLevelPanelOnTheirModulesPage)
{
    // The first module's buttons lead to page 0 and the third's to page 2. Both ends of the scale
    // and a value between them are tried, so the page must follow the button and not the level.
    const struct
    {
        const char* button;
        int32_t value;
        int32_t page;
    } cases[] = {
        {"FirstModule/Highest", 20, 0}, {"FirstModule/Lowest", 0, 0},  {"ThirdModule/Highest", 0, 2},
        {"ThirdModule/Lowest", 20, 2},  {"ThirdModule/Highest", 9, 2},
    };
    ASSERT_NE(nullptr, ModulesWindow());
    for (const auto& c : cases)
    {
        for (int32_t module = 0; module < 3; ++module)
        {
            // Each module gets a different value, so a page bound to the wrong module shows a
            // wrong number. In the last case the values are 9, 10 and 11 with a target of 9.
            m_Player->GetChoiceModule(2 + module)->SetValue(c.value + module);
            m_Player->GetChoiceModule(2 + module)->SetTarget(c.value);
        }
        VantoEngine::GameObject* button = Child(ReopenOverview(), c.button);
        ASSERT_NE(nullptr, button) << c.button;
        Driver().Tap(button);
        Driver().Frame();
        ASSERT_TRUE(ModulesWindow()->IsShown()) << c.button;
        EXPECT_EQ(c.page, ModulesWindow()->GetShownPage()) << c.button;
        // Checks all three pages, so a page left active beside the right one fails as well.
        for (int32_t page = 0; page < 3; ++page)
            EXPECT_EQ(page == c.page, (*ModulesWindow()->pageSwitcher->pages)[page]->get_gameObject()->get_activeSelf())
                << c.button << " page " << page;
        auto* bar = (*ModulesWindow()->pageSwitcher->pages)[c.page]->GetComponent<Game::CategoryBar>();
        Game::DriftComponent* module = m_Player->GetChoiceModule(2 + c.page);
        // The expected text is read from the module itself, which keeps this test about which
        // module the page shows and not about clamping.
        EXPECT_EQ(std::to_string(module->GetValue()) + " / " + std::to_string(module->target),
                  Utf8(bar->valueLabel->get_text()))
            << c.button;
        // The window is closed before the next case; left open, it would satisfy the next IsShown
        // check even if that tap did nothing.
        VantoEngine::Transform* close = ModulesWindow()->get_transform()->Find(scriptrt::StringNew("Root/Panel/Close"));
        ASSERT_NE(nullptr, close);
        Driver().Tap(close->get_gameObject());
        Driver().Frame();
        EXPECT_FALSE(ModulesWindow()->IsShown()) << "its close button hides it";
    }
}

// Both of the second module's buttons show the second general card, the second component's short card (its
// title and its one line), not the level panel, and the card's close takes it away again.
TEST_F(NationOverviewTest, TheSecondModulesButtonsShowTheSecondGeneralCard)
{
    Game::InfoCardWindow* cards = Game::InfoCardWindow::Find();
    ASSERT_NE(nullptr, cards);
    // Lists of one element: comparing whole lists below also fails when the card has an extra line
    // or none.
    const std::vector<std::string> captions = {Text("card.category.what")};
    const std::vector<std::string> details = {Text("card.category.second.what")};
    for (const char* path : {"SecondModule/Highest", "SecondModule/Lowest"})
    {
        VantoEngine::GameObject* button = Child(ReopenOverview(), path);
        ASSERT_NE(nullptr, button) << path;
        // The card must be hidden before the tap, so that seeing it afterwards is the tap's doing.
        ASSERT_FALSE(cards->IsShown()) << path;
        Driver().Tap(button);
        Driver().Frames(2);
        ASSERT_TRUE(cards->IsShown()) << path;
        EXPECT_FALSE(ModulesWindow()->IsShown()) << path;
        EXPECT_EQ(Text("card.category.second.title"), Utf8(cards->titleLabel->get_text())) << path;
        std::vector<std::string> shownCaptions;
        std::vector<std::string> shownDetails;
        for (int32_t i = 0; i < cards->lineItems->Count(); ++i)
        {
            shownCaptions.push_back(Utf8((*cards->lineItems)[i]->captionText->get_text()));
            shownDetails.push_back(Utf8((*cards->lineItems)[i]->detailText->get_text()));
        }
        EXPECT_EQ(captions, shownCaptions) << path;
        EXPECT_EQ(details, shownDetails) << path;
        EXPECT_EQ(0, cards->extraItems->Count()) << path << ": a simple card has no extras";
        Driver().Tap(cards->get_transform()->Find(scriptrt::StringNew("Root/Panel/Close"))->get_gameObject());
        // The card is given far more frames to go away than it had to appear; the next round
        // asserts that it is hidden before it taps.
        Driver().Frames(30);
        EXPECT_FALSE(cards->IsShown()) << path;
    }
}

// The window and its switcher answer differently here: the window reports the id it was asked for,
// while the switcher keeps the last page it really showed.
TEST_F(NationOverviewTest, AnUnknownLevelPageHidesEveryPageAndKeepsTheSwitchersCurrentPage)
{
    Game::LevelPanel* window = ModulesWindow();
    ASSERT_NE(nullptr, window);
    Game::PageSwitcher* switcher = window->pageSwitcher;
    ASSERT_NE(nullptr, switcher);
    // Makes the third page current first, so the loop has a definite page to find unchanged.
    window->ShowModuleC(0);
    Driver().Frame();
    Game::SwitchedPage* third = (*switcher->pages)[2];
    ASSERT_EQ(third, switcher->GetCurrentPage());
    ASSERT_TRUE(third->get_gameObject()->get_activeSelf());
    // The valid ids are 0 to 2, so -1 and 3 lie just outside on either side and 1000 far beyond.
    for (const int32_t unknown : {-1, 3, 1000})
    {
        window->ShowPage(unknown);
        Driver().Frame();
        EXPECT_TRUE(window->IsShown()) << unknown;
        EXPECT_EQ(unknown, window->GetShownPage());
        for (int32_t page = 0; page < switcher->pages->Count(); ++page)
            EXPECT_FALSE((*switcher->pages)[page]->get_gameObject()->get_activeSelf()) << unknown << " page " << page;
        EXPECT_EQ(third, switcher->GetCurrentPage()) << unknown;
    }
    // A valid page after the unknown ones shows that the switcher still works and that its current
    // page moves again.
    window->ShowModuleA(0);
    Driver().Frame();
    EXPECT_TRUE((*switcher->pages)[0]->get_gameObject()->get_activeSelf());
    EXPECT_EQ((*switcher->pages)[0], switcher->GetCurrentPage());
}

TEST_F(NationOverviewTest, TheCivilisationsOfTheTraitsAreListedOnceEachInOrderOfFirstAppearance)
{
    // The records are made through the script runtime instead of with new, because the labels read
    // them as managed objects.
    const auto civilisation = [](const char* name)
    {
        auto* record = static_cast<Game::Civilisation*>(scriptrt::ObjectNew(Game::Civilisation::StaticClass()));
        record->displayName = scriptrt::StringNew(name);
        return record;
    };
    const auto trait = [](Game::Civilisation* of)
    {
        auto* record = static_cast<Game::NamedDefinition*>(scriptrt::ObjectNew(Game::NamedDefinition::StaticClass()));
        record->SetCivilisation(of);
        return record;
    };
    Game::Civilisation* north = civilisation("Northern");
    Game::Civilisation* south = civilisation("Southern");
    Game::NationDefinition* definition = m_Player->GetDefinition();
    ASSERT_NE(nullptr, definition);
    // A copy of the list and not a reference, since the loop clears and refills the original
    // before the last line puts the copy back.
    const Game::GameList<Game::NamedDefinition*> saved = definition->traits;
    const struct
    {
        // The first case names Southern twice and keeps it once, in first place. The second mixes
        // in a null trait and a trait without a civilisation, and both are passed over without
        // leaving an empty line.
        std::vector<Game::NamedDefinition*> traits;
        const char* shown;
    } cases[] = {
        {{trait(south), trait(north), trait(south)}, "Southern\nNorthern"},
        {{nullptr, trait(north), trait(nullptr), trait(north)}, "Northern"},
        {{}, ""},
    };
    for (const auto& c : cases)
    {
        // The player's own list is changed in place, so the label picks it up when the Overview is
        // opened again.
        definition->traits.clear();
        for (Game::NamedDefinition* entry : c.traits)
            definition->traits.push_back(entry);
        auto* label = Child(ReopenOverview(), "Civilisations")->GetComponent<Game::CivilisationListLabel>();
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(c.shown, Utf8(label->label->get_text()));
    }
    definition->traits = saved;
}

// The wars row lists the player's enemies a line each in the order of its war list, an enemy in a bloc by
// the bloc's name; at peace the list is hidden and keeps its last text.
TEST_F(NationOverviewTest, TheWarsRowListsEachEnemyInWarOrderAndHidesAtPeaceKeepingItsText)
{
    Game::Nation* first = nullptr;
    Game::Nation* second = nullptr;
    // Takes the first nation outside every bloc, and the first in a bloc that is not the player's.
    // Once the former is found, later nations without a bloc reach the second condition and fail
    // it at the null check.
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        if (nation != m_Player && nation->GetBloc() == nullptr && first == nullptr)
            first = nation;
        else if (nation != m_Player && nation->GetBloc() != nullptr && nation->GetBloc() != m_Player->GetBloc() &&
                 second == nullptr)
            second = nation;
    ASSERT_NE(nullptr, first) << "the sample has a nation outside every bloc";
    ASSERT_NE(nullptr, second) << "the sample has a bloc the player is not in";
    // If the bloc and its member had the same name, the text could not show which of the two was
    // written.
    ASSERT_NE(Utf8(second->GetBloc()->GetName()), Utf8(second->GetDefinition()->displayName));
    const std::string blocName = Utf8(second->GetBloc()->GetName());
    Game::WarManager* wars = m_Session->GetWarManager();
    // Started in this order because the label follows the war list: this enemy must come first and
    // the bloc second.
    Game::War* attacked = wars->StartWar(m_Player, first, false, true);
    // Both declared by the player: a declaration on the player would open its popup over the menu.
    Game::War* attackedBy = wars->StartWar(m_Player, second, false, true);
    ASSERT_NE(nullptr, attacked);
    ASSERT_NE(nullptr, attackedBy);
    ASSERT_TRUE(m_Player->IsAtWar());
    // Opens the Overview anew at each call, so the text it returns has been refreshed for the wars
    // of that moment.
    const auto label = [this]
    { return Child(ReopenOverview(), "Wars")->GetComponent<Game::NationWarListLabel>()->label; };
    const std::string line = Utf8(Game::TextTable::LookUp(Game::NationWarListLabel::kLineKey)) + ": ";
    // Each enemy repeats the same prefix and ends with a line break, the last one too.
    const std::string listed = line + Utf8(first->GetDefinition()->displayName) + "\n" + line + blocName + "\n";
    VantoEngine::UI::Text* shown = label();
    EXPECT_EQ(listed, Utf8(shown->get_text()));
    EXPECT_TRUE(shown->get_gameObject()->get_activeSelf());
    for (Game::War* war : {attacked, attackedBy})
    {
        // Each war is finished and then taken from the manager; the assertion below confirms that
        // the player is at peace before the label is looked at again.
        war->Finish(false, true);
        wars->EndWar(war);
    }
    ASSERT_FALSE(m_Player->IsAtWar());
    shown = label();
    EXPECT_FALSE(shown->get_gameObject()->get_activeSelf()) << "hidden at peace";
    EXPECT_EQ(listed, Utf8(shown->get_text())) << "the old text kept";
}
} // namespace nationoverviewtests

namespace nationoverviewtests
{
// Through the real windows of a played game: Raise opens the level item's request, its confirm pays for
// the item, and when the item completes days later the Overview left open lights the new level's marker.
TEST_F(NationOverviewTest, ARaiseConfirmedInThePlayedGameLiftsTheLevelShownOnTheOpenOverview)
{
    // The recording hook from SetUp would swallow the request, so the real one is put back;
    // without it the request window would not open.
    Game::ItemRegistry::Screens.showPanel = m_SavedPanel;
    NextLevelCosts(0, 0, 0);
    VantoEngine::GameObject* overview = ReopenOverview();
    NationLevelPanel* panel = LevelPanelOf(overview);
    ASSERT_TRUE(panel->levelUpButton->get_interactable());
    // Read before the confirm, while level 1 is still the next level. The cost was set to the
    // whole treasury, so the payment must leave exactly 0.
    const int32_t cost = m_Set->GetNextLevelItem()->fixedResourceCost;
    const int32_t treasury = Treasury();
    Driver().Tap(panel->levelUpButton->get_gameObject());
    auto* request = VantoEngine::CheckedCast<Game::ItemRequestWindow>(Panels()->GetItemRequestWindow());
    ASSERT_TRUE(Driver().RunUntil([&] { return request->IsShown(); }, 60, "the level item's request"));
    ASSERT_TRUE(request->confirmButton->get_interactable());
    Driver().Tap(request->confirmButton->get_gameObject());
    Driver().Frames(2);
    EXPECT_FALSE(request->IsShown());
    EXPECT_EQ(treasury - cost, Treasury()) << "the confirm paid for the level item";

    Clock()->Resume();
    // Plays day by day until the level changes. The limit of 400 turns an item that does not
    // complete into a failed assertion below instead of an endless loop.
    for (int32_t day = 0; day < 400 && m_Set->GetLevel() == 0; ++day)
        m_Game.PlayDays(1);
    Clock()->Pause();
    ASSERT_EQ(1, m_Set->GetLevel()) << "the level item completed";
    Driver().Frames(2);
    // The Overview is not opened again after the raise, so the marker and the bar can only have
    // changed through the window's own refresh.
    ASSERT_TRUE(overview->get_activeInHierarchy()) << "the Overview stayed open";
    std::vector<bool> lit;
    for (int32_t i = 0; i < panel->levelMarkers->Count(); ++i)
        lit.push_back((*panel->levelMarkers)[i]->get_activeSelf());
    EXPECT_EQ((std::vector<bool>{false, true, false}), lit);
    EXPECT_FLOAT_EQ(0.5f, panel->levelBar->get_value());
    EXPECT_TRUE(panel->levelDownButton->get_interactable());
}

// The rank row: the player's position written on the first frame and again only when it changes; the
// score beside it, the kind-1 module's value with the month's income.
TEST_F(NationOverviewTest, TheRankIsWrittenOnlyWhenItChangesAndTheScoreShowsTheKindOneValueWithItsIncome)
{
    Clock()->Pause();
    VantoEngine::GameObject* row = Child(ReopenOverview(), "Rank");
    ASSERT_NE(nullptr, row);
    auto* rank = row->GetComponent<Game::RankLabel>();
    ASSERT_NE(nullptr, rank);
    const std::string pattern = Utf8(Game::TextTable::LookUp(Game::RankLabel::kDefaultFormatKey));
    // Without the mark, find would return npos and replace would throw, so its presence is checked
    // before the lambda is used.
    ASSERT_NE(std::string::npos, pattern.find("{0}"));
    const auto format = [&pattern](int32_t position)
    { return std::string(pattern).replace(pattern.find("{0}"), 3, std::to_string(position)); };
    m_Player->SetRank(3);
    Driver().Frame();
    EXPECT_EQ(format(3), Utf8(rank->label->get_text()));
    // A marker text: if the label wrote the same rank again, it would overwrite this and the next
    // check would fail.
    rank->label->set_text(scriptrt::StringNew("untouched"));
    Driver().Frames(2);
    EXPECT_EQ("untouched", Utf8(rank->label->get_text())) << "the same rank writes nothing";
    m_Player->SetRank(4);
    Driver().Frame();
    EXPECT_EQ(format(4), Utf8(rank->label->get_text()));

    auto* score = row->GetComponentInChildren<Game::ModuleValueLabel>();
    ASSERT_NE(nullptr, score);
    EXPECT_EQ(1, score->moduleKind);
    ASSERT_TRUE(score->showIncome);
    // Set to a known value so the label must show 250; the income beside it is computed by the
    // nation and not fixed here.
    Game::IntValueModule::Of(m_Player->GetKind1Module())->SetValue(250);
    Driver().Frame();
    // The expected text comes from the label's own formatter, so this checks which value and
    // income are passed to it; the formatter has a test of its own below.
    EXPECT_EQ(Utf8(Game::ModuleValueLabel::Text(250, true, m_Player->ComputeMonthlyScore(nullptr))),
              Utf8(score->label->get_text()));
    // The same label set to the kind-5 module, without the income.
    score->moduleKind = 5;
    // Both fields are changed on the live label, so it must read them again at the next frame and
    // not only when it starts.
    score->showIncome = false;
    Driver().Frame();
    EXPECT_EQ(std::to_string(static_cast<int32_t>(m_Player->GetKind5Module()->GetValueNumber())),
              Utf8(score->label->get_text()));
}

// Needs no game, because the text is made from its three arguments alone. An income of 40 is
// written "+40", 0 gets no sign and -12 keeps its own; without the flag the income is left out
// whatever it is.
TEST(ModuleValueLabelText, TheIncomeFollowsTheValueSignedOnlyAboveZero)
{
    const struct
    {
        int32_t value;
        bool withIncome;
        int32_t income;
        const char* shown;
    } cases[] = {
        {120, false, 40, "120"},
        {120, true, 40, "120 (+40)"},
        {120, true, 0, "120 (0)"},
        {-5, true, -12, "-5 (-12)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Utf8(Game::ModuleValueLabel::Text(c.value, c.withIncome, c.income))) << c.shown;
}
} // namespace nationoverviewtests

namespace nationoverviewtests
{
// The player's nation replaced under a live overview (a saved game of another nation loaded onto the
// running one): the rank row follows the new player from the next frame, even at the same position.
TEST_F(NationOverviewTest, TheRankFollowsANewPlayerNationFromTheNextFrame)
{
    Clock()->Pause();
    auto* rank = Child(ReopenOverview(), "Rank")->GetComponent<Game::RankLabel>();
    ASSERT_NE(nullptr, rank);
    Game::Nation* other = nullptr;
    // Keeps the first nation that is not the player; the null check stops later ones from
    // replacing it.
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        if (nation != m_Player && other == nullptr)
            other = nation;
    ASSERT_NE(nullptr, other);
    m_Player->SetRank(2);
    Driver().Frame();
    ASSERT_EQ(m_Player, rank->nation);
    // The position 9 differs from the player's 2, and then 2 repeats it. The second case is the
    // harder one: a label that compared only the position would see no change and keep the old
    // text.
    for (const int32_t position : {9, 2})
    {
        other->SetRank(position);
        m_Session->SetPlayerNation(other);
        // Written after the switch of player and before the frame, so a text other than this one
        // must come from that frame.
        rank->label->set_text(scriptrt::StringNew("old"));
        Driver().Frame();
        EXPECT_EQ(other, rank->nation) << position;
        EXPECT_NE("old", Utf8(rank->label->get_text())) << "written again for the new player at " << position;
        // Going back to the player makes the next round another change of nation; otherwise
        // position 2 would only be a change of rank.
        m_Session->SetPlayerNation(m_Player);
        Driver().Frame();
    }
}
} // namespace nationoverviewtests

namespace nationoverviewtests
{
// Every row of either page of the Overview, from the civilisations on top to the enemies at the bottom of the
// first and the identity and traits rows of the second, lies inside the content area: none is pushed past the
// window's edge.
TEST_F(NationOverviewTest, EveryRowLiesInsideTheContentArea)
{
    VantoEngine::GameObject* overview = ReopenOverview();
    // The rows are measured in the content's own coordinates, which only a RectTransform has; the
    // assertion stops the test if the screen is built on a plain Transform.
    auto* content = dynamic_cast<VantoEngine::RectTransform*>(overview->get_transform());
    ASSERT_NE(nullptr, content);
    const float height = content->get_rect().get_height();
    ASSERT_GT(height, 0.0f);
    std::vector<std::string> rows;
    const auto check = [&](VantoEngine::RectTransform* row)
    {
        rows.push_back(Utf8(row->get_gameObject()->get_name()));
        // The anchored position is taken as the row's lower edge, measured from the bottom of the
        // page. A row at 40 with a height of 30 covers 40 to 70, so both ends must lie between 0
        // and the content's height.
        const float bottom = row->get_anchoredPosition().y;
        const float top = bottom + row->get_sizeDelta().y;
        EXPECT_GE(bottom, 0.0f) << rows.back();
        EXPECT_LE(top, height) << rows.back();
    };
    for (const char* name : {"FiguresPage", "IdentityPage"})
    {
        VantoEngine::GameObject* page = Child(overview, name);
        ASSERT_NE(nullptr, page) << name;
        auto* pageRect = dynamic_cast<VantoEngine::RectTransform*>(page->get_transform());
        ASSERT_NE(nullptr, pageRect);
        // The rows are children of a page but are compared with the content's height, which is
        // right only while the two heights are equal.
        EXPECT_EQ(height, pageRect->get_rect().get_height()) << "a page keeps the content's coordinates";
        for (int32_t i = 0; i < pageRect->get_childCount(); ++i)
            if (auto* row = dynamic_cast<VantoEngine::RectTransform*>(pageRect->GetChild(i)))
                check(row);
    }
    for (const char* button : {"FiguresButton", "IdentityButton"})
        check(dynamic_cast<VantoEngine::RectTransform*>(Child(overview, button)->get_transform()));
    // Guards against an empty pass: if the pages had no rows, the checks above would not run and
    // nothing else would fail.
    for (const char* expected : {"Civilisations", "Level", "FirstModule", "Rank", "Wars", "Identity", "Traits"})
        EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), expected)) << expected;
}

// The second page, through its button: the player's name and flag, the primary civilisation (the first trait's)
// and the traits' names a line each; a definition without traits shows both texts empty. The first page's button
// brings the figures back, and exactly one page is active at a time, also after a tap on the shown page's button.
TEST_F(NationOverviewTest, TheSecondPageShowsTheNationsNameFlagPrimaryCivilisationAndTraits)
{
    auto* north = static_cast<Game::Civilisation*>(scriptrt::ObjectNew(Game::Civilisation::StaticClass()));
    north->displayName = scriptrt::StringNew("Northern");
    const auto trait = [](const char* name, Game::Civilisation* of)
    {
        auto* record = static_cast<Game::NamedDefinition*>(scriptrt::ObjectNew(Game::NamedDefinition::StaticClass()));
        record->displayName = scriptrt::StringNew(name);
        record->SetCivilisation(of);
        return record;
    };
    Game::NationDefinition* definition = m_Player->GetDefinition();
    ASSERT_NE(nullptr, definition);
    const Game::GameList<Game::NamedDefinition*> saved = definition->traits;
    // In the second case the first trait has no civilisation, so the primary one stays empty
    // although the second trait has one; a widget that searched on for the next civilisation would
    // show Northern.
    const struct
    {
        std::vector<Game::NamedDefinition*> traits;
        const char* civilisation;
        const char* traitNames;
    } cases[] = {
        {{trait("Brave", north), trait("Thrifty", nullptr)}, "Northern", "Brave\nThrifty"},
        {{trait("Thrifty", nullptr), trait("Brave", north)}, "", "Thrifty\nBrave"},
        {{}, "", ""},
    };
    // Joins the names of the active pages, so comparing with a single name proves that exactly one
    // is active: both would give "FiguresPageIdentityPage" and none an empty text.
    const auto activePages = [](VantoEngine::GameObject* overview)
    {
        std::string active;
        for (const char* name : {"FiguresPage", "IdentityPage"})
            if (Child(overview, name)->get_activeSelf())
                active += name;
        return active;
    };
    for (const auto& c : cases)
    {
        definition->traits.clear();
        for (Game::NamedDefinition* entry : c.traits)
            definition->traits.push_back(entry);
        VantoEngine::GameObject* overview = ReopenOverview();
        // The first tap brings the page up and greys this button; the second lands on the greyed
        // button and must change nothing.
        Driver().Tap(Child(overview, "IdentityButton"));
        Driver().Tap(Child(overview, "IdentityButton"));
        EXPECT_EQ("IdentityPage", activePages(overview));
        auto* badge = Child(overview, "Identity")->GetComponent<Game::NationBadge>();
        ASSERT_NE(nullptr, badge);
        EXPECT_EQ(Utf8(definition->displayName), Utf8(badge->label->get_text()));
        EXPECT_EQ(definition, badge->definition);
        auto* primary = Child(overview, "Identity/Civilisation")->GetComponent<Game::NationCivilisationWidget>();
        ASSERT_NE(nullptr, primary);
        EXPECT_EQ(c.civilisation, Utf8(primary->label->get_text()));
        auto* traits = Child(overview, "Traits")->GetComponent<Game::NationTraitList>();
        ASSERT_NE(nullptr, traits);
        EXPECT_EQ(c.traitNames, Utf8(traits->label->get_text()));
        // Returns to the first page before the next case, so each round has to switch pages again.
        Driver().Tap(Child(overview, "FiguresButton"));
        EXPECT_EQ("FiguresPage", activePages(overview));
    }
    definition->traits = saved;
}
// Another nation shown while the second page is up (a saved game of another nation loaded onto the running
// one): the page stays, and from the window's next daily refresh its name, flag and traits are the new nation's.
TEST_F(NationOverviewTest, TheSecondPageFollowsANewlyShownNationFromTheNextDay)
{
    VantoEngine::GameObject* overview = ReopenOverview();
    Driver().Tap(Child(overview, "IdentityButton"));
    Game::Nation* other = nullptr;
    // The definition must differ as well as the nation, because the badge is compared by
    // definition and a shared one would look right without a refresh.
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        if (nation != m_Player && other == nullptr && nation->GetDefinition() != m_Player->GetDefinition())
            other = nation;
    ASSERT_NE(nullptr, other);
    Game::NationDefinition* definition = other->GetDefinition();
    ASSERT_NE(nullptr, definition);
    auto* named = static_cast<Game::NamedDefinition*>(scriptrt::ObjectNew(Game::NamedDefinition::StaticClass()));
    named->displayName = scriptrt::StringNew("Seafaring");
    const Game::GameList<Game::NamedDefinition*> saved = definition->traits;
    // Replaces the new nation's traits with one known name, so the list's text cannot be mistaken
    // for the player's.
    definition->traits.clear();
    definition->traits.push_back(named);
    auto* badge = Child(overview, "Identity")->GetComponent<Game::NationBadge>();
    ASSERT_NE(nullptr, badge);
    // Runs the clock for one day, which brings the window's daily refresh, then pauses it again
    // and allows two frames for the screen before the checks.
    const auto playADay = [&]
    {
        Clock()->Resume();
        m_Game.PlayDays(1);
        Clock()->Pause();
        Driver().Frames(2);
    };
    m_Session->SetPlayerNation(other);
    playADay();
    // The page is looked at before its content: the new nation must not send the panel back to the
    // figures.
    EXPECT_TRUE(Child(overview, "IdentityPage")->get_activeSelf());
    EXPECT_FALSE(Child(overview, "FiguresPage")->get_activeSelf());
    EXPECT_EQ(definition, badge->definition);
    EXPECT_EQ(Utf8(definition->displayName), Utf8(badge->label->get_text()));
    EXPECT_EQ("Seafaring", Utf8(Child(overview, "Traits")->GetComponent<Game::NationTraitList>()->label->get_text()));
    // Switching back shows that the badge follows each change and not only the first.
    m_Session->SetPlayerNation(m_Player);
    playADay();
    EXPECT_EQ(m_Player->GetDefinition(), badge->definition);
    // The list was replaced on the other nation's definition, so that is the one restored.
    definition->traits = saved;
}
} // namespace nationoverviewtests
