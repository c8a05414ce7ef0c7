// The special-mode switch as the player's preferences hold it: on exactly at 1, and a missing value
// stored as 0 when first read.

#include <gtest/gtest.h>

#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Data/SpecialMode.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace specialmodetests
{
using VantoEngine::PlayerPrefs;

class SpecialModeTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        PlayerPrefs::DeleteKey(Key());
    }
    void TearDown() override
    {
        PlayerPrefs::DeleteKey(Key());
        ScreenTest::TearDown();
    }
    static scriptrt::String* Key() { return scriptrt::StringNew(Game::Keys::kSpecialModePreference); }
};

TEST_F(SpecialModeTest, OnExactlyAtOneAndAMissingValueIsStoredAsZero)
{
    EXPECT_FALSE(Game::SpecialMode::IsOn());
    ASSERT_TRUE(PlayerPrefs::HasKey(Key()));
    EXPECT_EQ(0, PlayerPrefs::GetInt(Key(), -1));
    for (const auto& [stored, on] :
         {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}, std::pair{-1, false}})
    {
        PlayerPrefs::SetInt(Key(), stored);
        EXPECT_EQ(on, Game::SpecialMode::IsOn()) << stored;
    }
}
} // namespace specialmodetests
