// No day is played in the frame a saved game is loaded in: the objects the load made start first.

#include "Game/Model/Session/GameSessionTestSupport.h"

namespace gamesessiontests
{
class LoadFrameSessionTest : public SaveGameSessionTest
{
protected:
    // A game with running events, stages, rebellions and a council is saved, plays a day, and is loaded
    // back `loads` times in one frame: in that frame the day driver refuses the day and the clock stays on
    // the saved day; in the next frame the day is played, and the loaded game's state is the carried-on
    // game's.
    void LoadInOneFrameAndPlayTheNextDay(int32_t loads)
    {
        m_WithEvents = true;
        m_WithRebellions = true;
        m_WithStages = true;
        m_WithCouncil = true;
        GameSession* session = PlayNewGame(0);
        for (int32_t day = 0; day < 20; ++day)
        {
            Frame();
            PlayDays(1);
        }
        const std::vector<uint8_t> saved = SessionTestSave(*session);
        Frame();
        PlayDays(1);
        const uint64_t carriedOn = SavedStateHashOf(*session);
        for (int32_t load = 0; load < loads; ++load)
        {
            LogCapture quiet;
            ASSERT_EQ("", SessionTestLoad(*session, saved)) << "load " << load;
        }
        const int32_t savedDay = session->GetClock()->GetDay();
        EXPECT_FALSE(m_Driver->AdvanceDay()) << "a day in the frame of the load";
        EXPECT_EQ(savedDay, session->GetClock()->GetDay());
        Frame();
        {
            LogCapture quiet;
            EXPECT_TRUE(m_Driver->AdvanceDay());
        }
        EXPECT_EQ(savedDay + 1, session->GetClock()->GetDay());
        EXPECT_EQ(carriedOn, SavedStateHashOf(*session));
    }
};

TEST_F(LoadFrameSessionTest, NoDayIsPlayedInTheFrameOfALoadAndTheNextFramePlaysItAsTheGameThatCarriedOn)
{
    LoadInOneFrameAndPlayTheNextDay(1);
}

// The second load sets up again what the first made in the same frame, before any of it started.
TEST_F(LoadFrameSessionTest, TwoLoadsInOneFramePlayTheNextDayAsTheGameThatCarriedOn)
{
    LoadInOneFrameAndPlayTheNextDay(2);
}
} // namespace gamesessiontests
