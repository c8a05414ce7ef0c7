// The province level records of the played sample: kept by the session's province manager over the
// listed provinces, a completed chain paid once, saved and loaded back to the same bytes, and saved
// level indices outside the chain refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Provinces/ProvinceLevel.h"
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"
#include "Game/Rules/Separatism/SeparatismManager.h"

namespace provincelevelrecordstests
{
using Game::ProvinceLevelRecord;
using Game::ProvinceLevelRecords;

// Starts the sample game anew for each test and reaches its state only through the session:
// records from the province manager, provinces by key from the world registry, money from the
// player nation's treasury. The helpers look things up on each call and keep no pointer, so the
// same helper can be used before and after a load.
class ProvinceLevelRecordsTest : public describedgametestsupport::DescribedGameTest
{
protected:
    // The base fixture is set up first, because StartGame builds on it. A start that fails stops
    // the test here, before a helper touches a session that was not made.
    void SetUp() override
    {
        DescribedGameTest::SetUp();
        LogCapture quiet;
        ASSERT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    }

    // Null when the session has no province manager; tests assert on the result before they read
    // the records' counts.
    ProvinceLevelRecords* Records() const
    {
        Game::SeparatismManager* manager = m_Session->GetProvinceManager();
        return manager != nullptr ? manager->GetLevelRecords() : nullptr;
    }
    // Needs Records() to be non-null. The province is found by key in the world registry first,
    // then its record by that province.
    ProvinceLevelRecord* RecordOf(const char* key) const
    {
        return Records()->Find(m_Session->GetWorldRegistry()->FindProvince(scriptrt::StringNew(key)));
    }
    Game::TreasuryModule* PlayerTreasury() const
    {
        return Game::TreasuryModule::Of(m_Session->GetPlayerNation()->GetStateSet()->GetTreasury());
    }
};

TEST_F(ProvinceLevelRecordsTest, TheSampleKeepsARecordPerListedProvinceAtTheFirstLevelOfItsNamedChain)
{
    // Fatal assertions, since the lines below read through the pointer and index the chain.
    ASSERT_NE(nullptr, Records());
    ASSERT_EQ(3u, Records()->GetRecords().size());
    ASSERT_EQ(3, Records()->GetLevelCount());
    for (const char* key : {"p01", "p10", "p20"})
    {
        const ProvinceLevelRecord* record = RecordOf(key);
        ASSERT_NE(nullptr, record) << key;
        EXPECT_EQ(Records()->LevelAt(0), record->GetLevel()) << key;
        // The remaining cost at the first level covers the whole chain of three levels, 300 in
        // all. The next test relies on this sum when it pays for a completion.
        EXPECT_EQ(300, record->GetRemainingCost()) << key << ": every level's cost from the first";
    }
    EXPECT_EQ("Hamlet", scriptrt::StringToUTF8(Records()->LevelAt(0)->GetName())) << "named from its text key";
    EXPECT_TRUE(Records()->LevelAt(2)->IsLast());
    EXPECT_EQ(m_Session->GetPlayerNation(), RecordOf("p01")->GetProvince()->GetOwner());
}

TEST_F(ProvinceLevelRecordsTest, AChainCompletedInPlaySurvivesASaveAndLoadByteIdenticalAndMovesTheHash)
{
    // The days are played before the treasury is set, so their income and costs cannot disturb the
    // amounts checked below.
    PlayDays(3);
    PlayerTreasury()->SetValue(1000);
    const uint64_t before = gamesessiontests::SessionTestSavedStateHash(*m_Session);
    ASSERT_TRUE(RecordOf("p01")->CompleteChain());
    // 1000 less the chain's full cost of 300 leaves 700; a chain charged twice would leave 400.
    EXPECT_EQ(700, PlayerTreasury()->GetValue()) << "the whole chain paid once";
    EXPECT_NE(before, gamesessiontests::SessionTestSavedStateHash(*m_Session)) << "the level is game state";
    // Taken after the completion and before the save, so that the comparison after the reload
    // covers the completed state.
    const uint64_t completed = gamesessiontests::SessionTestSavedStateHash(*m_Session);

    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    ASSERT_NO_FATAL_FAILURE(gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved));
    EXPECT_EQ(completed, gamesessiontests::SessionTestSavedStateHash(*m_Session));
    ASSERT_NE(nullptr, Records());
    // Only p01 was completed, so the load must put p01 at the last level and leave p10 at the
    // first. A load that gave every record the same level would fail one of the two checks.
    EXPECT_TRUE(RecordOf("p01")->GetLevel()->IsLast()) << "the loaded record at the last level";
    EXPECT_EQ(Records()->LevelAt(0), RecordOf("p10")->GetLevel()) << "the others where they were";
    EXPECT_EQ(700, PlayerTreasury()->GetValue());
    EXPECT_FALSE(RecordOf("p01")->CompleteChain()) << "nothing left to complete after the load";
}

// A saved record: its key and level index after a count of one.
std::vector<uint8_t> SavedLevel(int32_t count, int32_t index)
{
    // Always writes exactly one record, whatever the count says. A count of 2 therefore announces
    // a second record for which no bytes follow.
    Game::BinaryWriter writer;
    writer.WriteInt32(count);
    writer.WriteText(scriptrt::StringNew("p01"));
    writer.WriteInt32(index);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

TEST(ProvinceLevelSaveDataTest, ALevelIndexOutsideTheChainOrACountBeyondTheBytesIsRefused)
{
    struct Case
    {
        int32_t count, index, levelCount;
        bool read;
    };
    // With three levels the valid indices are 0 to 2, and -1 stands for no level, so 3 and -2 are
    // the nearest values refused on either side. Index 40 passes with a level count of -1, as
    // there is no chain to check against. The last two cases keep a valid index and spoil only the
    // count.
    const Case cases[] = {
        {1, 0, 3, true},   {1, 2, 3, true},   {1, -1, 3, true}, {1, 3, 3, false},
        {1, -2, 3, false}, {1, 40, -1, true}, {2, 0, 3, false}, {-1, 0, 3, false},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = SavedLevel(c.count, c.index);
        Game::BinaryReader reader(bytes);
        const Game::ProvinceLevelSaveData* data = Game::ProvinceLevelSaveData::Read(reader, c.levelCount);
        EXPECT_EQ(c.read, data != nullptr) << "count " << c.count << ", index " << c.index << " of " << c.levelCount;
        if (data != nullptr)
        {
            // front() has an element here, because each case expected to be read has a count of 1.
            EXPECT_EQ(c.index, data->records.front().level);
        }
    }
}
} // namespace provincelevelrecordstests
