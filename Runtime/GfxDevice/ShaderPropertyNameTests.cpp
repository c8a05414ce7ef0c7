/*
 * Checks the numbering, read-back, queueing, threading, hashing and storing of shader property
 * names. Tests that expect exact ids build a table of their own and register names through it. The
 * engine-table and storage tests use the process-wide table, whose numbering depends on what ran
 * before, so they compare ids with each other instead of with fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertyNameTransfer.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"

namespace
{
// A table of the test's own, so numbering starts at 0 as in a fresh process.
struct FreshPropertyNameTable
{
    ShaderPropertyNameTable table;
    ~FreshPropertyNameTable() { table.Cleanup(); }

    // Call after Initialize: before it, the table would queue the address of the local id, which
    // is gone by the time the queue is written out.
    int32_t Id(const char* name)
    {
        int32_t id = -1;
        table.Init(&id, name);
        return id;
    }
};

TEST(ShaderPropertyName, FirstRegisteredNamesGetZeroAndOneAndReadBack)
{
    FreshPropertyNameTable fresh;
    fresh.table.Initialize();
    EXPECT_EQ(0, fresh.Id("_MainTex"));
    EXPECT_EQ(1, fresh.Id("_Color"));
    EXPECT_EQ(0, fresh.Id("_MainTex"));
    EXPECT_STREQ("_MainTex", fresh.table.GetName(0));
    EXPECT_STREQ("_Color", fresh.table.GetName(1));
    EXPECT_STREQ("<noninit>", fresh.table.GetName(2)); // index equal to the list's size
    EXPECT_STREQ("<noninit>", fresh.table.GetName(-1));
}

// Readers of saved names ask before they register: a name needs no new index when it is "<noninit>", registered
// already or a built-in parameter's; asking registers nothing.
TEST(ShaderPropertyName, HasNameTellsWhichNamesWouldTakeANewIndex)
{
    FreshPropertyNameTable fresh;
    EXPECT_FALSE(fresh.table.HasName("<noninit>")) << "no table yet";
    fresh.table.Initialize();
    EXPECT_TRUE(fresh.table.HasName("<noninit>"));
    EXPECT_TRUE(fresh.table.HasName("_ProjectionParams"));
    EXPECT_FALSE(fresh.table.HasName("_HasNameFresh"));
    // Asked twice because a lookup that registered the name would answer true the second time.
    EXPECT_FALSE(fresh.table.HasName("_HasNameFresh"));
    EXPECT_EQ(0, fresh.Id("_HasNameFresh")) << "asking took no index";
    EXPECT_TRUE(fresh.table.HasName("_HasNameFresh"));
}

TEST(ShaderPropertyName, BuiltinNamesEncodeTheirTableWithoutTakingAnIndex)
{
    FreshPropertyNameTable fresh;
    fresh.table.Initialize();
    struct Case
    {
        const char* name;
        uint32_t id;
        const char* readBack;
    };
    // An id is the kind bits plus the index in that kind's table: 0x40000000 | 38 is 0x40000026.
    // The text read back differs where the name is an alias.
    const Case cases[] = {
        {"_ProjectionParams", 0x40000000u | 38, "_ProjectionParams"},
        {"glstate_light0_diffuse", 0x40000000u | 0, "vanto_LightColor0"}, // an alias reads back as the primary
        {"_World2Shadow", 0x80000000u | 6, "vanto_WorldToShadow0"},
        {"vanto_MatrixV", 0x80000000u | 1, "vanto_MatrixV"},
        {"bump", 0xC0000000u | 7, "bump"},
        {"white", 0xC0000000u, "white"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(static_cast<int32_t>(c.id), fresh.Id(c.name)) << c.name;
        EXPECT_EQ(static_cast<int32_t>(c.id), fresh.Id(c.name)) << c.name; // the second lookup hits the map
        EXPECT_STREQ(c.readBack, fresh.table.GetName(static_cast<int32_t>(c.id))) << c.name;
    }
    // The built-in lookups above entered the map but took no index, so the first own name still
    // gets 0.
    EXPECT_EQ(0, fresh.Id("_FirstOwnName"));
    EXPECT_STREQ("<noninit>", fresh.table.GetName(static_cast<int32_t>(0xC0000000u | 22)));
    EXPECT_STREQ("<noninit>", fresh.table.GetName(static_cast<int32_t>(0x40000000u | 110)));
}

TEST(ShaderPropertyName, NoninitGivesMinusOneAndTheEmptyNameIsRegistered)
{
    FreshPropertyNameTable fresh;
    fresh.table.Initialize();
    EXPECT_EQ(-1, fresh.Id("<noninit>"));
    EXPECT_EQ(0, fresh.Id(""));
    EXPECT_STREQ("", fresh.table.GetName(0));
    // Names are compared byte by byte, so the upper-case spelling is an ordinary name and takes
    // the next index.
    EXPECT_EQ(1, fresh.Id("<NONINIT>"));
}

TEST(ShaderPropertyName, IdsQueuedBeforeStartUpAreNumberedInQueueOrder)
{
    FreshPropertyNameTable fresh;
    // Well beyond the 500 static ids a fixed queue would hold.
    constexpr int kQueued = 1500;
    std::vector<std::string> names;
    for (int i = 0; i < kQueued; ++i)
        names.push_back("_Queued" + std::to_string(i));
    names.push_back("_Queued7"); // a repeat takes the first one's id
    names.push_back("vanto_FogColor");
    // Sized once before queueing: the queue keeps the addresses of the elements, so the vector
    // must not reallocate until Initialize has written them.
    std::vector<int32_t> ids(names.size(), -1);
    for (size_t i = 0; i < names.size(); ++i)
        fresh.table.Init(&ids[i], names[i].c_str());
    // Queueing leaves the targets alone; the ids appear in Initialize.
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](int32_t id) { return id == -1; }));
    int32_t fromTemporary = -1;
    {
        std::string temporary = "_QueuedFromATemporary";
        fresh.table.Init(&fromTemporary, temporary.c_str());
        temporary.assign(temporary.size(), 'x'); // the queue holds its own copy
    }

    fresh.table.Initialize();
    for (int i = 0; i < kQueued; ++i)
        ASSERT_EQ(i, ids[static_cast<size_t>(i)]) << names[static_cast<size_t>(i)];
    // Names 0 to 1499 take ids 0 to 1499. The repeat at 1500 and the built-in at 1501 take no
    // index, so the temporary's name gets 1500 and the next new name 1501.
    EXPECT_EQ(7, ids[kQueued]);
    EXPECT_EQ(static_cast<int32_t>(0x40000000u | 82), ids[kQueued + 1]);
    EXPECT_EQ(kQueued, fromTemporary);
    EXPECT_STREQ("_QueuedFromATemporary", fresh.table.GetName(fromTemporary));
    EXPECT_EQ(kQueued + 1, fresh.Id("_AfterStartUp"));
}

TEST(ShaderPropertyName, TheEngineTableHoldsStaticIdsAfterStartUp)
{
    // Start-up must have initialised the table by now; otherwise a FastPropertyName would queue
    // the address of its index and stay at -1.
    ASSERT_TRUE(GetShaderPropertyNameTable().Exists());
    const FastPropertyName color("_Color");
    EXPECT_TRUE(color.IsValid());
    EXPECT_FALSE(color.IsBuiltin());
    EXPECT_EQ(color.index, GetPropertyID("_Color"));
    EXPECT_STREQ("_Color", color.GetName());
    EXPECT_TRUE(FastPropertyName("vanto_SHAr").IsBuiltin());
    EXPECT_FALSE(FastPropertyName().IsValid());
}

TEST(ShaderPropertyName, ManyThreadsRegisteringTheSameNamesAgreeOnOneIdEach)
{
    FreshPropertyNameTable fresh;
    fresh.table.Initialize();
    constexpr int kNames = 400;
    constexpr int kThreads = 8;
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i)
        names.push_back("_Shared" + std::to_string(i));
    // One row per thread, so each thread writes its own ids without a lock.
    std::vector<std::vector<int32_t>> seen(kThreads, std::vector<int32_t>(kNames, -1));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                std::vector<int> order(kNames);
                for (int i = 0; i < kNames; ++i)
                    order[static_cast<size_t>(i)] = i;
                // Seeding with the thread number gives the threads different orders that repeat
                // from run to run.
                std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(t)));
                ready.fetch_add(1);
                // Holds the threads until all eight are running, which makes their registrations
                // likely to overlap.
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                for (int i : order)
                    fresh.table.Init(&seen[static_cast<size_t>(t)][static_cast<size_t>(i)],
                                     names[static_cast<size_t>(i)].c_str());
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<int32_t> sorted = seen[0];
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[0], seen[static_cast<size_t>(t)]);
    std::sort(sorted.begin(), sorted.end());
    // Sorted ids of exactly 0 to 399 mean no duplicate and no gap.
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ(i, sorted[static_cast<size_t>(i)]);
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ(names[static_cast<size_t>(i)], fresh.table.GetName(seen[0][static_cast<size_t>(i)]));
    // A thread that lost a race must not have advanced the counter: after 400 names the next id is
    // 400.
    EXPECT_EQ(kNames, fresh.Id("_NoIndexWasSpentTwice"));
}

TEST(ShaderPropertyName, NameHashesAreTheLow28BitsOfTheStandardCrc)
{
    // The standard CRC-32 check value for this text is 0xCBF43926; dropping the top four bits
    // leaves 0x0BF43926.
    EXPECT_EQ(0x0BF43926u, GetPropertyNameHash("123456789"));
    EXPECT_EQ(0u, GetPropertyNameHash(""));

    FreshPropertyNameTable fresh;
    fresh.table.Initialize();
    const int32_t id = fresh.Id("_BumpMap");
    EXPECT_EQ(id, fresh.table.FindIdByNameHash(GetPropertyNameHash("_BumpMap")));
    EXPECT_EQ(-1, fresh.table.FindIdByNameHash(GetPropertyNameHash("_NeverRegistered")));
    // Init enters a built-in name in the map, which is what the hash search walks.
    const int32_t builtin = fresh.Id("_Time");
    EXPECT_EQ(builtin, fresh.table.FindIdByNameHash(GetPropertyNameHash("_Time")));
}
} // namespace

namespace
{
// Gives the property a field name, so that it is written and read as a member of an object.
struct PropertyNameRecord
{
    FastPropertyName property;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(property, "property");
    }
};

TEST(ShaderPropertyName, StoredNamesReadBackAsTheIdOfTheName)
{
    for (const char* name : {"_StoredName", "_ProjectionParams", "<noninit>", ""})
    {
        PropertyNameRecord written;
        written.property.Init(name);
        JSONWrite writer;
        written.Transfer(writer);
        EngineString text;
        writer.OutputToString(text);
        EXPECT_NE(EngineString::npos, text.find("\"name\"")) << name;

        JSONRead reader(text.c_str(), 0, kMemTest);
        PropertyNameRecord read;
        // Starting from a wrong id shows that the read wrote the field; from the default -1, the
        // "<noninit>" case would pass even if nothing was read.
        read.property.index = 12345;
        read.Transfer(reader);
        EXPECT_EQ(written.property.index, read.property.index) << name;
    }
}
} // namespace
