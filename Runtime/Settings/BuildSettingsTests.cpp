#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Settings/BuildSettings.h"

namespace
{
Hash128 HashOf(uint8_t first, uint8_t last)
{
    Hash128 hash;
    hash.bytes[0] = first;
    hash.bytes[15] = last;
    return hash;
}

bool Equal(const Hash128& a, const Hash128& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
}

class BuildSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        for (const char* scene : {"Assets/Scenes/Main.vanto", "Assets/Other/Main.vanto", "Levels/Intro.vanto"})
            settings.scenes.push_back(scene);
    }
    BuildSettings settings{kMemTest};
};

struct SceneIndexCase
{
    const char* text;
    int expected;
};

TEST_F(BuildSettingsTest, SceneIndexByNameShortPathAndWholePath)
{
    const SceneIndexCase cases[] = {
        {"Main", 0},
        {"main", 0},
        {"Scenes/Main", 0},
        {"Other/Main", 1},
        {"assets/scenes/main.VANTO", 0},
        {"Main.vanto", -1},
        {"Intro", 2},
        {"Levels/Intro", 2},
        {"Levels/Intro.vanto", 2},
        {"Mai", -1},
        {"", -1},
    };
    for (const SceneIndexCase& test : cases)
        EXPECT_EQ(test.expected, settings.GetSceneIndex(test.text)) << test.text;
}

TEST_F(BuildSettingsTest, ScenePathsAndLevelNames)
{
    EXPECT_EQ("", settings.GetScenePathAt(-1));
    EXPECT_EQ("", settings.GetScenePathAt(3));
    EXPECT_EQ("Levels/Intro.vanto", settings.GetScenePathAt(2));
    settings.AwakeFromLoad(0);
    EXPECT_EQ("level2", settings.GetLevelFileName(2));
    EXPECT_EQ("", settings.GetLevelFileName(3));

    EXPECT_EQ("Assets/Scenes/Main.vanto", MakeScenePath("Scenes/Main"));
    EXPECT_EQ("ASSETS/x.VANTO", MakeScenePath("ASSETS/x.VANTO"));
    EXPECT_EQ("Assets/a.vanto", MakeScenePath("a"));
}

TEST_F(BuildSettingsTest, RoundTripKeepsEveryFieldAndSortsClassHashes)
{
    settings.preloadedPlugins.push_back("plugin");
    settings.enabledVRDevices.push_back("None");
    settings.hasSoftShadows = false;
    settings.usesOnMouseEvents = false;
    settings.m_Version = "5.6.1f1";
    settings.m_AuthToken = "token";
    settings.m_GraphicsAPIs = {11, 8};
    settings.runtimeClassHashes.emplace_back(&TypeOf::Transform, HashOf(4, 0));
    settings.runtimeClassHashes.emplace_back(&TypeOf::GameObject, HashOf(1, 2));
    settings.scriptHashes.emplace_back(HashOf(1, 0), HashOf(9, 9));
    settings.scriptHashes.emplace_back(HashOf(2, 0), HashOf(8, 8));

    BuildSettings streamed(kMemTest);
    ReadObjectBytes(streamed, WriteObjectBytes(settings));
    BuildSettings checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(settings, checked));
    for (BuildSettings* read : {&streamed, &checked})
    {
        EXPECT_EQ(settings.scenes, read->scenes);
        EXPECT_EQ(settings.preloadedPlugins, read->preloadedPlugins);
        EXPECT_EQ(settings.enabledVRDevices, read->enabledVRDevices);
        EXPECT_FALSE(read->hasSoftShadows);
        EXPECT_FALSE(read->usesOnMouseEvents);
        EXPECT_TRUE(read->hasShadows);
        EXPECT_EQ("5.6.1f1", read->m_Version);
        EXPECT_EQ("token", read->m_AuthToken);
        EXPECT_EQ(settings.m_GraphicsAPIs, read->m_GraphicsAPIs);
        EXPECT_FALSE(read->IsIncompatible());
        EXPECT_TRUE(Equal(HashOf(4, 0), read->GetRuntimeClassHash(&TypeOf::Transform)));
        EXPECT_TRUE(Equal(HashOf(1, 2), read->GetRuntimeClassHash(&TypeOf::GameObject)));
        EXPECT_TRUE(Equal(Hash128(), read->GetRuntimeClassHash(&TypeOf::Camera)));
        EXPECT_TRUE(Equal(HashOf(8, 8), read->GetScriptHash(HashOf(2, 0))));
        EXPECT_TRUE(Equal(Hash128(), read->GetScriptHash(HashOf(3, 0))));
    }

    TypeTree tree(kMemTest);
    GenerateTypeTree(settings, tree, 0);
    const TypeTreeIterator classHashes = tree.Root().FindByPath("runtimeClassHashes");
    ASSERT_FALSE(classHashes.IsNull());
    EXPECT_STREQ("map", classHashes.GetType());
    const TypeTreeIterator first = classHashes.FindByPath("Array.data.first");
    ASSERT_FALSE(first.IsNull());
    EXPECT_STREQ("Type*", first.GetType());
    EXPECT_EQ(4, first.GetNode().m_ByteSize);
}

TEST_F(BuildSettingsTest, UnknownClassIdentifierKeepsItsHashUnderAPlaceholder)
{
    settings.m_Version = "5.6.1f1";
    TypeRecord unknown = MakeTestTypeRecord("Unknown", 8);
    unknown.persistentTypeID = 987654;
    settings.runtimeClassHashes.emplace_back(&unknown, HashOf(7, 7));
    BuildSettings read(kMemTest);
    ReadObjectBytes(read, WriteObjectBytes(settings));
    const TypeRecord* placeholder = GetTypeRegistry().FindOrCreateTypeForFile(987654);
    ASSERT_NE(nullptr, placeholder);
    EXPECT_TRUE(Equal(HashOf(7, 7), read.GetRuntimeClassHash(placeholder)));
}

TEST_F(BuildSettingsTest, OlderEngineVersionMarksTheSettingsIncompatible)
{
    const char* const versions[] = {"4.6.0f1", "1.0.0", "5.0.0a0"};
    for (const char* version : versions)
    {
        settings.m_Version = version;
        BuildSettings read(kMemTest);
        ReadObjectBytes(read, WriteObjectBytes(settings));
        EXPECT_TRUE(read.IsIncompatible()) << version;
    }
    EXPECT_FALSE(settings.IsIncompatible()); // only reading judges the version
}
} // namespace
