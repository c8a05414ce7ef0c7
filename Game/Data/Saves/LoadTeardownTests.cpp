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

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Shims/ScriptRuntime/Metadata.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace holderprobe
{
namespace
{
struct Block
{
    uintptr_t start;
    size_t size;
};
struct Blocks
{
    std::vector<Block> all;
};
void Collect(void* block, size_t size, void* blocks)
{
    static_cast<Blocks*>(blocks)->all.push_back({reinterpret_cast<uintptr_t>(block), size});
}
void* Enumerate(void* blocks)
{
    GC_enumerate_reachable_objects_inner(&Collect, blocks);
    return nullptr;
}

long Find(const std::vector<Block>& all, uintptr_t word)
{
    auto it = std::upper_bound(all.begin(), all.end(), word, [](uintptr_t w, const Block& b) { return w < b.start; });
    if (it == all.begin())
        return -1;
    --it;
    return word < it->start + it->size ? static_cast<long>(it - all.begin()) : -1;
}

void AddKnown(std::unordered_set<const scriptrt::Class*>& classes, const scriptrt::Class* klass)
{
    if (!classes.insert(klass).second)
        return;
    for (const scriptrt::Class* c : klass->arrayClasses)
        AddKnown(classes, c);
    for (const scriptrt::Class* c : klass->constructed)
        AddKnown(classes, c);
    for (const scriptrt::Class* c : klass->nestedTypes)
        AddKnown(classes, c);
}
std::unordered_set<const scriptrt::Class*>& Known()
{
    static std::unordered_set<const scriptrt::Class*> classes;
    if (classes.empty())
        for (const scriptrt::Image* image : scriptrt::GetRegistry().images)
            for (const scriptrt::Class* klass : image->classes)
                AddKnown(classes, klass);
    return classes;
}
std::string ClassName(uintptr_t start)
{
    {
        const scriptrt::Class* k = nullptr;
        std::memcpy(&k, reinterpret_cast<const uint8_t*>(start) + sizeof(void*), sizeof(k));
        if (Known().count(k) != 0)
            return k->nameSpace + "." + k->name;
    }
    const scriptrt::Class* klass = nullptr;
    std::memcpy(&klass, reinterpret_cast<const uint8_t*>(start) + sizeof(void*), sizeof(klass));
    void* base = GC_base(const_cast<void*>(static_cast<const void*>(klass)));
    (void)base;
    Dl_info info{};
    void* vtable = nullptr;
    std::memcpy(&vtable, reinterpret_cast<const void*>(start), sizeof(vtable));
    if (vtable != nullptr && dladdr(vtable, &info) != 0 && info.dli_sname != nullptr)
        return info.dli_sname;
    return "?";
}

struct Region
{
    uintptr_t from, to;
    std::string line;
};

std::vector<Region> WritableMappings()
{
    std::vector<Region> regions;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %7s", &from, &to, perms) != 3)
            continue;
        if (perms[0] == 'r' && perms[1] == 'w')
            regions.push_back({from, to, line});
    }
    return regions;
}

struct ThreadInfo
{
    std::string tid, name;
    uintptr_t sp = 0;
};

std::vector<ThreadInfo> Threads()
{
    std::vector<ThreadInfo> threads;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return threads;
    while (dirent* entry = readdir(dir))
    {
        if (entry->d_name[0] == '.')
            continue;
        ThreadInfo info;
        info.tid = entry->d_name;
        std::ifstream comm("/proc/self/task/" + info.tid + "/comm");
        std::getline(comm, info.name);
        std::ifstream sys("/proc/self/task/" + info.tid + "/syscall");
        std::string text;
        std::getline(sys, text);
        std::istringstream words(text);
        std::vector<std::string> fields;
        std::string f;
        while (words >> f)
            fields.push_back(f);
        if (fields.size() >= 2)
            info.sp = std::stoull(fields[fields.size() - 2], nullptr, 16);
        threads.push_back(info);
    }
    closedir(dir);
    return threads;
}
} // namespace

void Describe(const std::vector<uintptr_t>& stale)
{
    Blocks blocks;
    blocks.all.reserve(1 << 20);
    GC_call_with_alloc_lock(&Enumerate, &blocks);
    std::vector<Block>& all = blocks.all;
    std::sort(all.begin(), all.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
    // Reverse edges.
    std::unordered_map<long, std::vector<long>> into;
    for (size_t i = 0; i < all.size(); ++i)
    {
        size_t size = 0;
        const int kind = GC_get_kind_and_size(reinterpret_cast<void*>(all[i].start), &size);
        if (kind == 0) // pointer-free
            continue;
        const auto* words = reinterpret_cast<const uintptr_t*>(all[i].start);
        for (size_t w = 0; w < all[i].size / sizeof(uintptr_t); ++w)
        {
            const long target = Find(all, words[w]);
            if (target >= 0 && target != static_cast<long>(i))
                into[target].push_back(static_cast<long>(i));
        }
    }
    std::unordered_set<long> group;
    std::vector<long> pending;
    for (uintptr_t nation : stale)
    {
        const long index = Find(all, nation);
        if (index >= 0 && group.insert(index).second)
            pending.push_back(index);
    }
    while (!pending.empty() && group.size() < 200000)
    {
        const long index = pending.back();
        pending.pop_back();
        for (long source : into[index])
            if (group.insert(source).second)
                pending.push_back(source);
    }
    std::fprintf(stderr, "PROBE: %zu marked blocks, the stale nations' ancestors: %zu\n", all.size(), group.size());
    // The group's tops: members no marked block points to; a root must hold each.
    int tops = 0;
    for (long index : group)
        if (into[index].empty() && ++tops <= 40)
        {
            size_t size = 0;
            const int kind = GC_get_kind_and_size(reinterpret_cast<void*>(all[index].start), &size);
            std::fprintf(stderr, "PROBE: top %lx kind %d size %zu class %s\n",
                         static_cast<unsigned long>(all[index].start), kind, size, ClassName(all[index].start).c_str());
        }
    std::fprintf(stderr, "PROBE: %d tops\n", tops);
    const std::vector<ThreadInfo> threads = Threads();
    for (const ThreadInfo& t : threads)
        std::fprintf(stderr, "PROBE: thread %s '%s' sp %lx\n", t.tid.c_str(), t.name.c_str(),
                     static_cast<unsigned long>(t.sp));
    pthread_attr_t attr;
    void* mainStack = nullptr;
    size_t mainSize = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0)
    {
        pthread_attr_getstack(&attr, &mainStack, &mainSize);
        pthread_attr_destroy(&attr);
    }
    uintptr_t here = reinterpret_cast<uintptr_t>(&attr);
    std::fprintf(stderr, "PROBE: this thread's stack %p..%p, sp about %lx\n", mainStack,
                 static_cast<void*>(static_cast<char*>(mainStack) + mainSize), static_cast<unsigned long>(here));
    int hits = 0;
    for (const Region& region : WritableMappings())
    {
        for (uintptr_t at = region.from; at + sizeof(uintptr_t) <= region.to; at += sizeof(uintptr_t))
        {
            if (at >= reinterpret_cast<uintptr_t>(&all[0]) && false)
                continue;
            const uintptr_t word = *reinterpret_cast<const uintptr_t*>(at);
            const long target = Find(all, word);
            if (target < 0 || group.count(target) == 0)
                continue;
            if (Find(all, at) >= 0)
                continue; // a heap edge, already walked
            if (GC_base(reinterpret_cast<void*>(at)) != nullptr)
                continue;
            // Our own vectors.
            if (at >= reinterpret_cast<uintptr_t>(all.data()) &&
                at < reinterpret_cast<uintptr_t>(all.data() + all.capacity()))
                continue;
            Dl_info info{};
            const char* symbol =
                dladdr(reinterpret_cast<void*>(at), &info) != 0 && info.dli_sname != nullptr ? info.dli_sname : "";
            std::string owner;
            for (const ThreadInfo& t : threads)
                if (t.sp != 0 && t.sp >= region.from && t.sp < region.to)
                    owner =
                        "thread " + t.tid + " '" + t.name + "'" + (at >= t.sp ? " LIVE(above sp)" : " dead(below sp)");
            const bool mallocArena = region.line.find("[heap]") != std::string::npos ||
                                     (owner.empty() && (region.to - region.from) % 0x4000000 == 0 &&
                                      region.line.find('/') == std::string::npos);
            ++hits;
            static int printed = 0;
            (void)mallocArena;
            if (++printed <= 5000)
                std::fprintf(stderr, "PROBE: word at %lx = %lx -> block %lx (%s, %zu bytes) in [%s] %s %s\n",
                             static_cast<unsigned long>(at), static_cast<unsigned long>(word),
                             static_cast<unsigned long>(all[target].start), ClassName(all[target].start).c_str(),
                             all[target].size, region.line.c_str(), symbol, owner.c_str());
        }
    }
    std::fprintf(stderr, "PROBE: %d root-area words point into the group\n", hits);
    std::fflush(stderr);
    std::fflush(stdout);
    GC_dump();
    std::fflush(stdout);
}
} // namespace holderprobe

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
};

TEST_F(LoadTeardownTest, ASecondLoadLeavesNoNationOfAnEarlierGameReachable)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "this build's heap only grows: nothing is ever found unreachable";
    // What tests before this one left reachable in the process is not this game's to answer for.
    const std::vector<uintptr_t> before = ReachableObjectsOf(Game::Nation::StaticClass());
    const std::unordered_set<uintptr_t> earlier(before.begin(), before.end());
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    PlayDays(30);
    const std::vector<uint8_t> bytes = Save();
    // Each load sets the world up twice (the scenario, then the new game the file is applied over):
    // three loads end four games' worth of nations, which the markers, the bloc scoring, the alert
    // sources and spare list capacity all used to keep.
    for (int load = 0; load < 3; ++load)
    {
        Load(bytes);
        Frame();
    }
    PlayDays(2);
    std::unordered_set<uintptr_t> current;
    for (const Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        current.insert(reinterpret_cast<uintptr_t>(nation));
    for (const Game::Nation* rebel : m_Session->GetWorldRegistry()->GetRebelNations())
        current.insert(reinterpret_cast<uintptr_t>(rebel));
    current.insert(reinterpret_cast<uintptr_t>(m_Session->GetNationPrefab()));
    ASSERT_EQ(8u, m_Session->GetWorldRegistry()->GetNations().size());
    size_t stale = 0;
    std::vector<uintptr_t> staleList;
    for (const uintptr_t nation : ReachableObjectsOf(Game::Nation::StaticClass()))
        if (current.count(nation) == 0 && earlier.count(nation) == 0)
        {
            ++stale;
            staleList.push_back(nation);
        }
    if (stale != 0)
        holderprobe::Describe(staleList);
    EXPECT_EQ(0u, stale) << "nations of an earlier game are still reachable";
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
