// A load tears the game before it down whole: after a second load no nation of an earlier game is held
// by the program (spare list capacity included), and the map shows the loaded game's owners before its
// first day.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Saves/HeldObjectsTestSupport.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Packages/TextMesh/MeshText.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace loadteardowntests
{
class LoadTeardownTest : public describedgametestsupport::DescribedGameTest
{
protected:
    std::vector<uint8_t> Save() const
    {
        Game::BinaryWriter writer;
        std::string error;
        EXPECT_TRUE(Game::SaveGameFile::Write(*m_Session, {2017, 12, 31, 23, 59, 58}, writer, error)) << error;
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }
    void Load(const std::vector<uint8_t>& bytes)
    {
        LogCapture quiet;
        const Game::SaveResult loaded = m_Session->GetSaveGames()->LoadBytes(bytes, "teardown");
        ASSERT_TRUE(loaded.ok) << loaded.message;
    }

    // The sample played 30 days and saved.
    std::vector<uint8_t> PlayAndSave()
    {
        EXPECT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
        if (m_Session == nullptr)
            return {};
        PlayDays(30);
        return Save();
    }

    // The bytes loaded `loads` times and two days played; the current game's nations (and the prefab).
    std::unordered_set<uintptr_t> LoadAndPlay(const std::vector<uint8_t>& bytes, int loads)
    {
        for (int load = 0; load < loads; ++load)
        {
            Load(bytes);
            Frame();
        }
        PlayDays(2);
        EXPECT_EQ(8u, m_Session->GetWorldRegistry()->GetNations().size());
        std::unordered_set<uintptr_t> current;
        for (const Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
            current.insert(reinterpret_cast<uintptr_t>(nation));
        for (const Game::Nation* rebel : m_Session->GetWorldRegistry()->GetRebelNations())
            current.insert(reinterpret_cast<uintptr_t>(rebel));
        current.insert(reinterpret_cast<uintptr_t>(m_Session->GetNationPrefab()));
        return current;
    }

    // How each held nation neither of the current game nor left by earlier tests is held; a nation of the
    // current game found not held is named too (the walk would then prove nothing).
    static std::string StaleNations(const std::unordered_set<uintptr_t>& current,
                                    const std::unordered_set<uintptr_t>& earlier)
    {
        std::string stale;
        std::unordered_set<uintptr_t> unheld = current;
        for (const heldobjectstestsupport::HeldObject& nation :
             heldobjectstestsupport::HeldObjectsOf(Game::Nation::StaticClass()))
        {
            unheld.erase(nation.address);
            if (current.count(nation.address) == 0 && earlier.count(nation.address) == 0)
                stale += nation.chain + "\n";
        }
        if (!unheld.empty())
            stale += std::to_string(unheld.size()) + " nations of the current game are not held\n";
        return stale;
    }
};

TEST_F(LoadTeardownTest, ASecondLoadLeavesNoNationOfAnEarlierGameHeld)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "this build's heap only grows: nothing is ever found unreachable";
    // What tests before this one left held in the process is not this game's to answer for.
    std::unordered_set<uintptr_t> earlier;
    for (const heldobjectstestsupport::HeldObject& nation :
         heldobjectstestsupport::HeldObjectsOf(Game::Nation::StaticClass()))
        earlier.insert(nation.address);
    const std::vector<uint8_t> bytes = PlayAndSave();
    ASSERT_FALSE(bytes.empty());
    // Each load sets the world up twice (the scenario, then the new game the file is applied over): three
    // loads end four games' worth of nations, which the markers, the bloc scoring, the alert sources and spare
    // list capacity all used to keep.
    EXPECT_EQ("", StaleNations(LoadAndPlay(bytes, 3), earlier));
}

TEST_F(LoadTeardownTest, RightAfterALoadEveryMarkerShowsItsProvincesOwnerOfTheLoadedGame)
{
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    PlayDays(3);
    const std::vector<uint8_t> bytes = Save();
    Load(bytes);
    const Game::MapModeController* map = m_Session->GetWorldIndex()->GetMapModeController();
    ASSERT_NE(nullptr, map);
    const Game::WorldRegistry& registry = *m_Session->GetWorldRegistry();
    int32_t shown = 0;
    for (const Game::ProvinceView* view : map->GetViews())
    {
        const Game::Province* province = view != nullptr ? view->GetProvince() : nullptr;
        const Game::ProvinceMarker* marker = province != nullptr ? view->GetMarker() : nullptr;
        if (marker == nullptr)
            continue;
        ++shown;
        Game::Nation* owner = province->GetOwner();
        ASSERT_TRUE(Game::Nation::IsAlive(owner));
        const bool registered =
            std::find(registry.GetNations().begin(), registry.GetNations().end(), owner) != registry.GetNations().end();
        EXPECT_TRUE(registered) << scriptrt::StringToUTF8(province->GetName());
        EXPECT_EQ(owner, marker->GetOwner()) << scriptrt::StringToUTF8(province->GetName());
        EXPECT_EQ(owner, marker->GetShownOwner()) << scriptrt::StringToUTF8(province->GetName());
        // The live game here makes no drawing components: a marker has its text only in the player.
        if (marker->secondText != nullptr)
        {
            EXPECT_EQ(scriptrt::StringToUTF8(Game::NationName(owner)),
                      scriptrt::StringToUTF8(marker->secondText->get_text()))
                << scriptrt::StringToUTF8(province->GetName());
        }
    }
    EXPECT_EQ(40, shown);
}
} // namespace loadteardowntests
