// The small display labels and records over a session without screens: the economy's rate and the
// tier entry as labels, the two styles of the nation list, the side of the nation's stage a view
// takes, and the three module statistics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ModuleStatistics.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Nation/EconomyEntryLabels.h"
#include "Game/UI/Nation/NationListLabel.h"
#include "Game/UI/Nation/SideRecordView.h"
#include "Game/UI/Nation/TripleValueDisplay.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace displaylabelstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Gives each test a session with an active player nation and a canvas to hang labels on. No screen
// is opened: a test builds the one component it needs, changes the model directly and calls
// Refresh, Show or Update itself.
class DisplayLabelsTest : public screentestsupport::ScreenTest
{
protected:
    // The base set-up comes first, because the session, the nation and the canvas are taken from
    // its helpers.
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Session = Session();
        m_Player = Nation("Player");
        m_Player->get_gameObject()->SetActive(true); // its waking makes its modules
        m_Session->SetPlayerNation(m_Player);
        m_Session->selectedNation =
            Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
        m_Canvas = ScreenCanvas();
    }

    // Works for a component type T with a `label` field that takes a text. The label is assigned
    // only after AddComponent, so the component has none while it is being added; the tests call
    // Refresh after that.
    template <class T> T* LabelOf(const char* name)
    {
        GameObject* holder = Keep(Game::Authoring::RectObject(name, m_Canvas->get_transform()));
        auto* component = holder->AddComponent<T>();
        component->label = Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 80, 20}, "");
        return component;
    }

    // Returns the player's own module by reference, so a value written here is what the next
    // Refresh reads. It relies on SetUp having activated the player, since the result is
    // dereferenced unchecked.
    Game::EconomyModule& Economy() { return *Game::EconomyModule::Of(m_Player->GetStateSet()->GetEconomyModule()); }

    // Installs a table that holds a single stage and returns that stage, so a test can change its
    // sides between updates without installing it again.
    Game::NationStage* InstallStage()
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Stages")));
        // Deactivated before the table is added, so that the table is filled by hand here and not
        // woken on an empty list.
        holder->SetActive(false);
        auto* table = holder->AddComponent<Game::NationStageTable>();
        table->stages = scriptrt::List<Game::NationStage*>::New();
        Game::NationStage* stage = Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent);
        table->stages->Add(stage);
        m_Session->SetStageTable(table);
        return stage;
    }

    Game::GameSession* m_Session = nullptr;
    Game::Nation* m_Player = nullptr;
    GameObject* m_Canvas = nullptr;
};

// 0.0625 + 0.125 is exact in binary, so every width shows the same number rounded, never a float's
// neighbour of it.
TEST_F(DisplayLabelsTest, TheRateLabelsShowTheSumOfTheFourPartsAsAPercentage)
{
    Game::EconomyModule& economy = Economy();
    economy.computedGrowth = 0.0625f;
    economy.growthModifier = 0.125f;
    economy.blocShare = 0.5f; // counts only with its factor set
    auto* rate = LabelOf<Game::RatePercentLabel>("Rate");
    struct Case
    {
        int decimals;
        const char* text;
    };
    // The sum is 0.1875, that is 18.75 percent: no decimals round it to 19, one decimal to 18.8,
    // and two show it whole. A negative count of decimals acts like 0.
    for (const Case& c : {Case{0, "19%"}, Case{1, "18.8%"}, Case{2, "18.75%"}, Case{-3, "19%"}})
    {
        rate->decimals = c.decimals;
        rate->Refresh();
        EXPECT_EQ(c.text, Utf8(rate->label->get_text())) << c.decimals;
    }
    // This label is given no number of decimals and shows one.
    auto* fixed = LabelOf<Game::FixedRateLabel>("Fixed");
    fixed->Refresh();
    EXPECT_EQ("18.8%", Utf8(fixed->label->get_text()));

    // With its factor at 1 the bloc share adds its full 0.5: 0.0625 + 0.125 + 0.5 - 0.25 = 0.4375.
    // All four parts are exact in binary, so two decimals show 43.75 without a rounding step.
    economy.blocShareFactor = 1.0f;
    economy.secondModifier = -0.25f;
    rate->decimals = 2;
    rate->Refresh();
    EXPECT_EQ("43.75%", Utf8(rate->label->get_text())) << "the bloc share and the second modifier join the sum";
}

TEST_F(DisplayLabelsTest, TheLabelsKeepTheirTextWithoutANationOrTierEntry)
{
    auto* rate = LabelOf<Game::RatePercentLabel>("Rate");
    // A marker text tells an untouched label from one that was cleared or rewritten.
    rate->label->set_text(scriptrt::StringNew("kept"));
    m_Session->SetPlayerNation(nullptr);
    rate->Refresh();
    EXPECT_EQ("kept", Utf8(rate->label->get_text()));
    auto* count = LabelOf<Game::EntryCountLabel>("Count");
    count->label->set_text(scriptrt::StringNew("kept"));
    // The player is put back so that the missing tier entry is the only reason left for the count
    // label to keep its text.
    m_Session->SetPlayerNation(m_Player);
    count->Refresh();
    EXPECT_EQ("kept", Utf8(count->label->get_text())) << "no world cycle manager: no tier entry";
}

TEST_F(DisplayLabelsTest, TheEntryLabelsShowTheTierEntrysCategoryAndGrowth)
{
    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Cycle")));
    holder->SetActive(false);
    auto* cycle = holder->AddComponent<Game::WorldCycleManager>();
    cycle->tierRecords = scriptrt::List<Game::EconomicTierRecord*>::New();
    for (const float growth : {0.0f, 0.015625f})
    {
        Game::EconomicTierRecord* record = Game::EconomicTierRecord::New(0.0f, growth, 0);
        // Count is read before the record is added, so the categories are 4 and 5 and the two
        // records can be told apart.
        record->category = cycle->tierRecords->Count() + 4;
        cycle->tierRecords->Add(record);
    }
    m_Session->SetWorldCycle(cycle);
    // The tier is a zero-based index into the records: 1 picks the second, with category 5 and
    // growth 0.015625. That growth is 1.5625 percent, shown as 1.56 with the label's initial
    // decimals and as 2 with none.
    Game::EconomicTierModule::Of(m_Player->GetStateSet()->GetEconomicTier())->tier = 1;

    auto* count = LabelOf<Game::EntryCountLabel>("Count");
    count->Refresh();
    EXPECT_EQ("5" + Utf8(Game::TextTable::LookUp(Game::EntryCountLabel::kSuffixKey)), Utf8(count->label->get_text()));
    auto* percent = LabelOf<Game::EntryPercentLabel>("Percent");
    percent->Refresh();
    EXPECT_EQ("1.56%", Utf8(percent->label->get_text()));
    percent->decimals = 0;
    percent->Refresh();
    EXPECT_EQ("2%", Utf8(percent->label->get_text()));
}

TEST_F(DisplayLabelsTest, TheNationListLabelShowsTheFirstListPlainAndTheSecondInTheSecondStyle)
{
    std::vector<Game::Nation*> nations;
    for (const char* name : {"Avel", "Borun", "Cassa"})
    {
        Game::Nation* nation = Nation(name);
        nation->SetDefinition(Game::NationDefinition::New());
        nation->GetDefinition()->displayName = scriptrt::StringNew(name);
        nations.push_back(nation);
    }
    // This nation gets no definition and so has no name to show; it is index 3 in the lists below.
    nations.push_back(Nation("No definition"));
    GameObject* holder = Keep(Game::Authoring::RectObject("Lists", m_Canvas->get_transform()));
    auto* label = holder->AddComponent<Game::NationListLabel>();
    label->text = Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 80, 60}, "old");
    auto* lists = holder->AddComponent<Game::NationListPairLabel>();
    // Start is called by hand and finds the list label on the same object, which is why that label
    // is added first.
    lists->Start();
    ASSERT_EQ(label, lists->label);

    // The nameless nation stands between two named ones, so a skipped entry that still left its
    // line break would show as an empty line.
    const std::vector<Game::Nation*> first = {nations[0], nations[3], nations[1]};
    const std::vector<Game::Nation*> second = {nations[2]};
    lists->Show(first, second);
    const std::string expected = std::string("Avel\nBorun\n") + Game::NationListLabel::kSecondStyleOpening + "Cassa" +
                                 Game::NationListLabel::kSecondStyleClosing;
    EXPECT_EQ(expected, Utf8(label->text->get_text())) << "the old text cleared, the nation without a name skipped";

    // With the first list empty there is no leading line break, and each name of the second list
    // gets its own opening and closing, with the break between them outside the style.
    lists->Show({}, first);
    EXPECT_EQ(std::string(Game::NationListLabel::kSecondStyleOpening) + "Avel" +
                  Game::NationListLabel::kSecondStyleClosing + "\n" + Game::NationListLabel::kSecondStyleOpening +
                  "Borun" + Game::NationListLabel::kSecondStyleClosing,
              Utf8(label->text->get_text()));
    lists->Show({}, {});
    EXPECT_EQ("", Utf8(label->text->get_text()));
}

TEST_F(DisplayLabelsTest, TheSideRecordViewTakesTheEventOfAnEnabledSideOnly)
{
    Game::NationStage* stage = InstallStage();
    Game::ScenarioEventDefinition* firstEvent = Game::ScenarioEventDefinition::New();
    Game::ScenarioEventDefinition* secondEvent = Game::ScenarioEventDefinition::New();
    struct Case
    {
        int mode;
        bool firstEnabled;
        bool withFirst;
        bool secondEnabled;
        scriptrt::ManagedObject* expected;
        const char* what;
    };
    // Mode 1 looks at the first side and mode 2 at the second, with no fallback: in the first two
    // cases the second side is enabled and has an event, yet mode 1 still gives null.
    const Case cases[] = {
        {1, false, true, true, nullptr, "mode 1 with the first side inactive"},
        {1, true, false, true, nullptr, "mode 1 with an empty first side"},
        {1, true, true, false, firstEvent, "mode 1 with the first side active"},
        {2, true, true, false, nullptr, "mode 2 with the second side inactive"},
        {2, false, false, true, secondEvent, "mode 2 with the second side active"},
    };
    for (const Case& c : cases)
    {
        stage->firstEventEnabled = c.firstEnabled;
        stage->firstEvent = c.withFirst ? firstEvent : nullptr;
        stage->secondEventEnabled = c.secondEnabled;
        stage->secondEvent = secondEvent;
        Game::SideRecordView* view = Game::SideRecordView::New(c.mode, "a", nullptr);
        // A fresh object that equals neither event, so a null result proves that Update cleared
        // the old record and did not merely leave the field unset.
        view->current = Game::ScenarioEventDefinition::New(); // what an earlier update left
        view->Update(m_Player);
        EXPECT_EQ(c.expected, view->GetCurrent()) << c.what;
    }

    // Mode 0 picks no side, so Update must leave the earlier record in place even though the stage
    // from the last case is still installed.
    Game::SideRecordView* idle = Game::SideRecordView::New(0, "a", nullptr);
    idle->current = firstEvent;
    idle->Update(m_Player);
    EXPECT_EQ(firstEvent, idle->GetCurrent()) << "mode 0 changes nothing";
}

TEST_F(DisplayLabelsTest, TheSideRecordViewsTitleJoinsTheSecondKeysTextOnlyWhenGiven)
{
    // A null second key leaves the title as the first text alone, without a trailing separator.
    EXPECT_EQ("first", Utf8(Game::SideRecordView::New(1, "first", nullptr)->title));
    EXPECT_EQ(std::string("first") + Game::SideRecordView::kTitleSeparator + "second",
              Utf8(Game::SideRecordView::New(2, "first", "second")->title));
}

TEST_F(DisplayLabelsTest, TheTripleDisplayShowsTheThreeStatistics)
{
    // The display's second text is left null on purpose, so the -7 has nowhere to go while the
    // third value must still reach its label. The third value is the largest 32-bit signed integer
    // and has to appear in full.
    GameObject* holder = Keep(Game::Authoring::RectObject("Triple", m_Canvas->get_transform()));
    auto* display = holder->AddComponent<Game::TripleValueDisplay>();
    display->firstText = Game::Authoring::Label("A", holder->get_transform(), {0, 0, 40, 20}, "");
    display->thirdText = Game::Authoring::Label("C", holder->get_transform(), {0, 20, 40, 20}, "");
    Game::ModuleStatistics::Set(3, -7, 2147483647);
    display->Refresh();
    // The statistics are static and would outlast this test, so they are reset as soon as Refresh
    // has copied them into the labels.
    Game::ModuleStatistics::Reset();
    EXPECT_EQ("3", Utf8(display->firstText->get_text()));
    EXPECT_EQ("2147483647", Utf8(display->thirdText->get_text())) << "a missing second text is skipped";
}
} // namespace displaylabelstests
