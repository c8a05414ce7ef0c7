#include <gtest/gtest.h>

#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Tools/Serialize/LightmapSettingsWriter.h"

TEST(GISceneMappingTest, SceneWithoutRealtimeGIReadsEmpty)
{
    EnsureAllTypesInitialized();
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteLightmapSettings(LightmapSettingsRecord(), false, bytes);
    LightmapSettings read(kMemTest);
    ReadObjectBytes(read, bytes);
    const GISceneMapping& mapping = read.GetGISceneMapping();
    EXPECT_TRUE(mapping.m_Renderers.empty());
    EXPECT_TRUE(mapping.m_Systems.empty());
    EXPECT_TRUE(mapping.m_Probesets.empty());
    EXPECT_TRUE(mapping.m_SystemAtlases.empty());
    EXPECT_TRUE(mapping.m_TerrainChunks.empty());
    EXPECT_TRUE(mapping.GetRendererLookup().empty());
    EXPECT_EQ(-1, mapping.FindRendererIndex(0));
}

// The lookup is rebuilt by every read: sorted by instance identifier, one pair per renderer, the lowest index.
TEST(GISceneMappingTest, ReadBuildsASortedLookupKeepingTheLowerIndexOfDuplicates)
{
    EnsureAllTypesInitialized();
    // Without a file to resolve in, stored path identifiers read as the instance identifiers themselves.
    LightmapSettings stored(kMemTest);
    GISceneMapping& mapping = stored.GetGISceneMapping();
    for (const int32_t id : {30, 10, 20, 10, 30})
    {
        GIRendererInformation renderer;
        renderer.renderer = PPtr<Object>(id);
        mapping.m_Renderers.push_back(renderer);
    }
    LightmapSettings read(kMemTest);
    ReadObjectBytes(read, WriteObjectBytes(stored));
    const auto& lookup = read.GetGISceneMapping().GetRendererLookup();
    ASSERT_EQ(3u, lookup.size());
    EXPECT_EQ(10, lookup[0].instanceID);
    EXPECT_EQ(1, lookup[0].index);
    EXPECT_EQ(20, lookup[1].instanceID);
    EXPECT_EQ(2, lookup[1].index);
    EXPECT_EQ(30, lookup[2].instanceID);
    EXPECT_EQ(0, lookup[2].index);
    EXPECT_EQ(2, read.GetGISceneMapping().FindRendererIndex(20));
    EXPECT_EQ(-1, read.GetGISceneMapping().FindRendererIndex(40));
    EXPECT_EQ(-1, read.GetGISceneMapping().FindSystemByInputHash(Hash128{}));
}
