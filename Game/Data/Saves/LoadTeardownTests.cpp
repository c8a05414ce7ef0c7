// A load tears the game before it down whole: after a second load no nation of an earlier game is
// reachable on the collected heap (the collector scans conservatively, so this walks what it really
// keeps, spare list capacity included), and the map shows the loaded game's owners before its first day.

#include <gtest/gtest.h>

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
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
// The blocks the last full collection marked, gathered under the collector's lock into plain memory
// (which the collector does not scan, so the walk itself keeps nothing alive).
struct MarkedBlocks
{
    std::vector<uintptr_t> starts;
};

void CollectMarkedBlock(void* block, size_t, void* blocks)
{
    static_cast<MarkedBlocks*>(blocks)->starts.push_back(reinterpret_cast<uintptr_t>(block));
}

void* EnumerateMarkedBlocks(void* blocks)
{
    GC_enumerate_reachable_objects_inner(&CollectMarkedBlock, blocks);
    return nullptr;
}

// Finalisers that make garbage with finalisers of its own could chain; a handful of collections covers
// any chain this game makes.
constexpr int kMaxCollections = 8;

// The addresses of the managed objects of exactly `klass` that a full collection finds reachable.
std::vector<uintptr_t> ReachableObjectsOf(const scriptrt::Class* klass)
{
    // A collection marks what unreachable objects awaiting their finalisers reach, so a game that became
    // garbage since the last collection still shows marked after the first one; once those finalisers
    // have run, the next collection frees it. Collect until one leaves no finaliser to run.
    scriptrt::CollectFull();
    for (int pass = 0; pass < kMaxCollections; ++pass)
    {
        GC_gcollect();
        if (scriptrt::RunPendingFinalizers() == 0)
            break;
    }
    MarkedBlocks blocks;
    blocks.starts.reserve(1 << 16);
    GC_call_with_alloc_lock(&EnumerateMarkedBlocks, &blocks);
    std::vector<uintptr_t> found;
    for (const uintptr_t start : blocks.starts)
    {
        // A managed object's header is its vtable word and then its class word.
        const scriptrt::Class* blockClass = nullptr;
        std::memcpy(&blockClass, reinterpret_cast<const uint8_t*>(start) + sizeof(void*), sizeof(blockClass));
        if (blockClass == klass)
            found.push_back(start);
    }
    return found;
}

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

    // The steps below run in frames of their own that have ended before the collection that checks them: the
    // collector scans the live frames conservatively, and a word an inlined step left in the test's own frame
    // would keep an earlier game's nation reachable however well the game let it go.

    // The sample played 30 days and saved.
    [[gnu::noinline]] std::vector<uint8_t> PlayAndSave()
    {
        EXPECT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
        if (m_Session == nullptr)
            return {};
        PlayDays(30);
        return Save();
    }

    // The bytes loaded `loads` times and two days played; the current game's nations (and the prefab).
    [[gnu::noinline]] std::unordered_set<uintptr_t> LoadAndPlay(const std::vector<uint8_t>& bytes, int loads)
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

    // The reachable nations neither of the current game nor left by earlier tests.
    static size_t StaleNations(const std::unordered_set<uintptr_t>& current,
                               const std::unordered_set<uintptr_t>& earlier)
    {
        size_t stale = 0;
        for (const uintptr_t nation : ReachableObjectsOf(Game::Nation::StaticClass()))
            stale += current.count(nation) == 0 && earlier.count(nation) == 0 ? 1 : 0;
        return stale;
    }
};

TEST_F(LoadTeardownTest, ASecondLoadLeavesNoNationOfAnEarlierGameReachable)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "this build's heap only grows: nothing is ever found unreachable";
    // What tests before this one left reachable in the process is not this game's to answer for.
    const std::vector<uintptr_t> before = ReachableObjectsOf(Game::Nation::StaticClass());
    const std::unordered_set<uintptr_t> earlier(before.begin(), before.end());
    const std::vector<uint8_t> bytes = PlayAndSave();
    ASSERT_FALSE(bytes.empty());
    // Each load sets the world up twice (the scenario, then the new game the file is applied over): three
    // loads end four games' worth of nations, which the markers, the bloc scoring, the alert sources and spare
    // list capacity all used to keep.
    const size_t stale = StaleNations(LoadAndPlay(bytes, 3), earlier);
    if (stale == 0)
        return;
    // A root area the collector scans conservatively (a stack, a static area) can hold a dead word that once
    // pointed at a nation, and keep it until the word is written over. A game that keeps an earlier game keeps
    // it through every further load; a dead word does not last through the next load's writes. So after one
    // more load no nation of any earlier game may be reachable, those seen just now included.
    EXPECT_EQ(0u, StaleNations(LoadAndPlay(bytes, 1), earlier))
        << stale << " nations of an earlier game were reachable, and after one more load some still are";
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
