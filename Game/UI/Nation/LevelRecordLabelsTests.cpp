// The level record's labels and information over the played sample: the penalty shows only while the
// player's capability total is short of its level's requirement, the count label shows that total, and
// the record information fills its text from the record found by id when it starts.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Nation/LevelRecordLabels.h"
#include "Game/UI/Nation/RankingRecordInfo.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace levelrecordlabelstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Runs the sample game for each test and gives it two tools: a way to put the player on a known
// level with a known capability total, and a way to build a label component on the screen canvas.
class LevelRecordLabelsTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first and the sample is started on top of it; the helpers below
        // read the running game and have nothing to work on before that.
        ObjectivesSampleTest::SetUp();
        StartSample();
    }

    static Game::WorldCycleManager* Manager() { return Game::WorldCycleManager::GetCurrent(); }
    Game::CapabilityModule* Capability() const
    {
        // The chain from player to state set to capability is followed without null checks, so
        // this may be called only once the sample runs.
        return Game::CapabilityModule::Of(Player()->GetStateSet()->GetCapability());
    }
    // The player at the sample's middle level (it asks a capability total of 5) with that total.
    Game::KeyedEntry* AtMiddleLevel(int32_t total)
    {
        // Level 1 is forced, and the bonus and the bloc factor are cleared, so that the base alone
        // makes the total: AtMiddleLevel(4) gives a total of 4, one short of the 5 asked.
        Player()->GetStateSet()->SetLevelForced(1);
        Capability()->bonus = 0;
        Capability()->SetBlocFactor(0.0f);
        Capability()->SetBase(total);
        Game::KeyedEntry* record = Manager()->GetRecordOf(Player());
        // EXPECT rather than ASSERT, because the fatal form needs a function that returns void and
        // this one hands back the record.
        EXPECT_EQ(Manager()->FindEntryById(1), record);
        return record;
    }
    // Puts a component of type T on a new canvas object and wires its label to a child text. The
    // component sits on the holder, not on the text, so its own object is the one a refresh can
    // activate.
    template <typename T> T* LabelOn(const char* name)
    {
        GameObject* holder = Keep(Game::Authoring::RectObject(name, ScreenCanvas()->get_transform()));
        auto* component = holder->AddComponent<T>();
        component->label = Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 80, 20}, "");
        return component;
    }
};

TEST_F(LevelRecordLabelsTest, ThePenaltyShowsOnlyWhileTheTotalIsBelowTheRequirement)
{
    ASSERT_NE(nullptr, Manager());
    Game::KeyedEntry* sample = Manager()->FindEntryById(1);
    ASSERT_NE(nullptr, sample);
    // These defaults show that any penalty seen later comes from the test itself, not from the
    // sample.
    EXPECT_EQ(0.0f, sample->penalty) << "the sample holds no penalty: the default";
    EXPECT_EQ(1.0f, sample->economyFactor);
    EXPECT_EQ(1.0f, sample->valueScale);

    auto* label = LabelOn<Game::RankingPenaltyLabel>("Penalty");
    EXPECT_TRUE(label->usePlayerNation) << "a new label shows the player";
    // One decimal, so a penalty of 0.25 reads "25.0%" and no penalty reads "0.0%".
    label->digits = 1;
    // Switched off once before the cases, so the first refresh has to turn the object on for the
    // check on its active state to pass.
    label->get_gameObject()->SetActive(false);
    struct Case
    {
        // The requirement is 5. Totals of 4 and 0 are both short and give the same 25.0%, since
        // the size of the gap does not scale the penalty; 5 is the boundary and already free of
        // it, as is 12.
        int32_t total;
        const char* shown;
    } const cases[] = {{4, "25.0%"}, {0, "25.0%"}, {5, "0.0%"}, {12, "0.0%"}};
    for (const Case& c : cases)
    {
        // The penalty is written into the record the player's level resolves to, which is the
        // record the label reads.
        AtMiddleLevel(c.total)->penalty = 0.25f;
        label->Refresh();
        EXPECT_EQ(c.shown, Utf8(label->label->get_text())) << "a total of " << c.total;
        EXPECT_TRUE(label->get_gameObject()->get_activeSelf()) << "the refresh activates its object";
    }
    // Past the level list there is no record: no penalty.
    Player()->GetStateSet()->SetLevelForced(7);
    label->Refresh();
    EXPECT_EQ("0.0%", Utf8(label->label->get_text()));
}

// The count is the whole total and not the base alone: a base of 9 and a bonus of 3 show as 12.
TEST_F(LevelRecordLabelsTest, TheCountLabelShowsTheCapabilityTotal)
{
    auto* label = LabelOn<Game::StateCountLabel>("Count");
    AtMiddleLevel(9);
    // Set after AtMiddleLevel, which clears the bonus.
    Capability()->bonus = 3;
    label->Refresh();
    EXPECT_EQ("12", Utf8(label->label->get_text()));
    auto* plain = LabelOn<Game::NationTextLabel>("Plain");
    EXPECT_TRUE(plain->usePlayerNation);
    // No nation was assigned to the label, so the player can come only from the usePlayerNation
    // its constructor sets.
    EXPECT_EQ(Player(), plain->GetNation());
}

TEST_F(LevelRecordLabelsTest, TheRecordInformationFillsItsTextFromTheRecordFoundByIdOnStart)
{
    Game::KeyedEntry* record = Manager()->FindEntryById(2);
    ASSERT_NE(nullptr, record);
    // The factors all differ from the default of 1 and from each other, so a factor left out or
    // swapped changes the figure.
    record->economyFactor = 2.0f;
    record->economyModuleFactor = 0.5f;
    record->valueScale = 3.0f;
    record->shownFigure = 40.0f;
    record->firstPercentage = 0.25f;
    record->secondPercentage = 0.5f;
    // The 10 goes with the economy factor of 2 and the 100 with the module factor of 0.5: 20 + 50
    // = 70, then times 3.
    Game::IntValueModule::Of(Player()->GetKind3Module())->Value = 10;
    Game::IntValueModule::Of(Player()->GetStateSet()->GetEconomyModule())->Value = 100;

    // Builds a record information block for the given id, lets it start and returns the text it
    // ends up with.
    auto start = [this](int32_t id)
    {
        GameObject* holder = Keep(Game::Authoring::RectObject("Info", ScreenCanvas()->get_transform()));
        // The holder is off while the block is put together, so the component cannot start before
        // its record id is set.
        holder->SetActive(false);
        VantoEngine::UI::Text* text = Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 200, 120}, "kept");
        GameObject* block = text->get_gameObject();
        // Added to the text's own object with textBlock left unset, since finding the text there
        // is part of what is tested.
        auto* info = block->AddComponent<Game::RankingRecordInfo>();
        info->recordId = id;
        holder->SetActive(true);
        // Start runs with the frames after the activation, so the text is read only once they have
        // passed.
        m_Driver->Frames(2);
        EXPECT_EQ(text, info->textBlock) << "found on its object at start";
        return Utf8(text->get_text());
    };
    // The expected text takes its words from the same table the component uses, so rewording an
    // entry does not break the comparison.
    auto looked = [](const char* key) { return Utf8(Game::TextTable::LookUp(key)); };
    // (2 x 10 + 0.5 x 100) x 3 = 210.
    const std::string expected =
        looked(Game::Keys::kRankingRecordTitleKey) + "\n" + looked(Game::Keys::kRankingRecordValueKey) + ": 210\n" +
        looked(Game::Keys::kRankingRecordFigureKey) + ": 40\n" + looked(Game::Keys::kRankingRecordNoteKey) + "\n" +
        looked(Game::Keys::kRankingRecordFirstShareKey) + ": 25%\n" + looked(Game::Keys::kRankingRecordSecondShareKey) +
        ": 50%";
    EXPECT_EQ(expected, start(2));
    // Both sides of the comparison above use the same lookup, so a missing key could pass
    // unnoticed there; the literal title rules that out for the title.
    EXPECT_NE(std::string::npos, expected.find("Level Record")) << "the keys are in the table";
    EXPECT_EQ("kept", start(99)) << "no record with the id: the text stays";
}
} // namespace levelrecordlabelstests
