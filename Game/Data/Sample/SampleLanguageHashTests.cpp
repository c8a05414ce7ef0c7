// The state of a game holds keys and numbers, never the texts of the display language: the sample
// played from one seed hashes alike in English and in German.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/World/WorldRegistry.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace samplelanguagehashtests
{
class SampleLanguageHashTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void TearDown() override
    {
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kLanguagePreference));
        DescribedGameTest::TearDown();
    }

    // The sample from seed 7 in the language of the table's slot `language`: the whole state's and the
    // saved state's hash at the start and every 100 days of 400, and the bloc names as shown.
    std::vector<std::string> Play(int32_t language, std::vector<std::string>& blocNames)
    {
        VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Game::Keys::kLanguagePreference), language);
        std::vector<std::string> hashes;
        LogCapture quiet;
        const std::string error =
            StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7);
        EXPECT_EQ("", error);
        if (!error.empty())
            return hashes;
        for (int32_t day = 0; day <= 400; day += 100)
        {
            if (day > 0)
                PlayDays(100);
            hashes.push_back("day " + std::to_string(day) + " hash " + std::to_string(Hash()) + " saved " +
                             std::to_string(Game::DayDriver::ComputeSavedStateHash(*m_Session)));
        }
        // A bloc founded now by two nations of none: its name is shown in the language, and neither the
        // state nor the save holds it.
        Game::BlocManager* blocs = m_Session->GetBlocManager();
        Game::Nation* founder = nullptr;
        for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        {
            if (nation->GetBloc() != nullptr)
                continue;
            if (founder == nullptr)
                founder = nation;
            else if (blocs->CreateBloc(founder, nation, true))
                break;
        }
        EXPECT_TRUE(founder != nullptr && founder->GetBloc() != nullptr) << "a bloc is founded";
        hashes.push_back("founded hash " + std::to_string(Hash()) + " saved " +
                         std::to_string(Game::DayDriver::ComputeSavedStateHash(*m_Session)));
        blocNames.clear();
        for (const Game::Bloc* bloc : blocs->GetBlocs())
            blocNames.push_back(scriptrt::StringToUTF8(bloc->GetName()));
        return hashes;
    }
};

TEST_F(SampleLanguageHashTest, TheSameSeedHashesAlikeInEnglishAndInGerman)
{
    std::vector<std::string> englishBlocs;
    std::vector<std::string> germanBlocs;
    const std::vector<std::string> english = Play(0, englishBlocs);
    const std::vector<std::string> german = Play(1, germanBlocs);
    ASSERT_EQ(6u, english.size());
    EXPECT_EQ(english, german);
    // The founded bloc is named in each language (the set-up blocs by the scenario's own names).
    ASSERT_EQ(englishBlocs.size(), germanBlocs.size());
    ASSERT_FALSE(englishBlocs.empty());
    EXPECT_NE(englishBlocs.back(), germanBlocs.back());
}
} // namespace samplelanguagehashtests
