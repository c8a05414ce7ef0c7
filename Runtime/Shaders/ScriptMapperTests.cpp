/*
 * Exercises the shader name map through its public calls: names go in through Insert, come out
 * through FindShader, and cross a byte buffer through the two stream helpers. The fixture gives
 * each test a fresh mapper and a pool of blank shaders. Insert does not touch the lookup index, so
 * an entry can be found only after RebuildNameIndex, while a read rebuilds the index itself. The
 * storage tests rest on a layout of a four-byte count, the rows, then one byte for the preload
 * flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"

namespace
{
using namespace ShaderSketch;

// Shaders that exist only to be found: their names are the map's, not their own.
class ScriptMapperTest : public testing::Test
{
protected:
    ScriptMapperTest()
    {
        // Types are set up first because Produce makes the mapper from its type record.
        EnsureAllTypesInitialized();
        mapper = static_cast<ScriptMapper*>(Object::Produce(&TypeOf::ScriptMapper, 0, kMemTest, kCreateObjectDefault));
    }
    // The body runs before the members are destroyed, so the mapper goes while the shaders it
    // refers to still exist.
    ~ScriptMapperTest() override { DestroyAndFreeObject(mapper); }

    // Files a blank shader under the given name. Each call brings a new instance identifier, so
    // entering one name twice gives two entries of equal name, not a replacement.
    Shader* Enter(const char* name)
    {
        Shader* shader = shaders.Add(SerializedShader{}, false);
        mapper->GetShaders().Insert(shader->GetInstanceID(), name);
        mapper->GetShaders().RebuildNameIndex();
        return shader;
    }

    Shaders shaders;
    ScriptMapper* mapper;
};

std::vector<uint8_t> ScriptMapperWrite(ScriptMapper& mapper, uint32_t flags)
{
    // Declared outside the inner block so that it outlives the writer and the cache that fill it;
    // the bytes are copied out only once both are gone.
    dynamic_array<uint8_t> bytes(kMemTest);
    {
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(flags);
        writer.GetCachedWriter().InitWrite(cache);
        mapper.TransferWrite(writer);
        EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Loads stored bytes into a mapper that may already hold entries. StreamReader goes to
// TransferRead, any other reader type to TransferSwappedRead.
template <typename Reader> void ScriptMapperRead(ScriptMapper& mapper, const std::vector<uint8_t>& stored)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    bytes.assign(stored.data(), stored.data() + stored.size());
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    if constexpr (std::is_same_v<Reader, StreamReader>)
        mapper.TransferRead(reader);
    else
        mapper.TransferSwappedRead(reader);
    reader.GetCachedReader().End();
}

TEST_F(ScriptMapperTest, OldBuiltinNamesFindTheirCurrentShaderOnlyAfterAMiss)
{
    // "Specular" is entered next to its "Legacy Shaders/" counterpart to show that an exact hit
    // ends the search, whereas "Diffuse" is absent and so must go through the table of old names.
    Shader* diffuse = Enter("Legacy Shaders/Diffuse");
    Shader* specular = Enter("Specular");
    Enter("Legacy Shaders/Specular");
    const struct
    {
        const char* name;
        Shader* expected;
    } cases[] = {
        {"Diffuse", diffuse},
        {" Diffuse", diffuse},
        {"diffuse", nullptr},
        {"Specular", specular},
        {"Legacy Shaders/Diffuse", diffuse},
        {"Legacy Shaders/Diffuse ", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, mapper->FindShader(c.name)) << '"' << c.name << '"';
    // These go straight to the table, with no such shader entered. Not every old name just gains a
    // prefix: the Lightmap splat pass becomes the Diffuse one, and " Diffuse (fast)" loses its
    // space and brackets. A current name is no key, hence the null at the end.
    EXPECT_STREQ("Legacy Shaders/Transparent/Cutout/Soft Edge Unlit",
                 GetUpgradedShaderName("Transparent/Cutout/Soft Edge Unlit"));
    EXPECT_STREQ("Hidden/TerrainEngine/Splatmap/Diffuse-AddPass",
                 GetUpgradedShaderName("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"));
    EXPECT_STREQ("Legacy Shaders/Diffuse Fast", GetUpgradedShaderName(" Diffuse (fast)"));
    EXPECT_EQ(nullptr, GetUpgradedShaderName("Legacy Shaders/Diffuse"));
}

TEST_F(ScriptMapperTest, AmongEqualNamesTheLastLoadedShaderThatIsNotWhollyHiddenWins)
{
    // In reference order: the lower instance identifier first.
    std::vector<Shader*> dup = {Enter("Dup"), Enter("Dup"), Enter("Dup")};
    // Equal names are ranked by their order in the index, which follows ascending identifiers. The
    // sort makes dup[2] the last candidate even if identifiers were not handed out in rising
    // order.
    std::sort(dup.begin(), dup.end(), [](Shader* a, Shader* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    Shader* first = dup[0];
    Shader* second = dup[1];
    // The entry stays in the map but its shader no longer loads, so the search has to pass over it
    // and settle on the second.
    shaders.Destroy(dup[2]);
    EXPECT_EQ(second, mapper->FindShader("Dup"));
    second->SetHideFlags(61);
    EXPECT_EQ(first, mapper->FindShader("Dup")) << "the later one is wholly hidden";
    // 61 is binary 111101 and 60 is 111100: with bit 0 missing the shader counts as visible again,
    // so some hide bits alone do not rule it out.
    second->SetHideFlags(60);
    EXPECT_EQ(second, mapper->FindShader("Dup")) << "one bit short of wholly hidden";
    first->SetHideFlags(61);
    second->SetHideFlags(61);
    EXPECT_EQ(first, mapper->FindShader("Dup")) << "all hidden: the first loaded";
    first->SetHideFlags(0);
    second->SetHideFlags(0);
}

TEST_F(ScriptMapperTest, TheStoredMapRoundTripsAndRebuildsTheIndex)
{
    Shader* a = Enter("A");
    Shader* b = Enter("B");
    // The identifier of a is already a key, so this changes nothing, which is why the index below
    // holds two entries and not three.
    mapper->GetShaders().Insert(a->GetInstanceID(), "Other name");
    const std::vector<uint8_t> stored = ScriptMapperWrite(*mapper, 0);

    ScriptMapper* copy =
        static_cast<ScriptMapper*>(Object::Produce(&TypeOf::ScriptMapper, 0, kMemTest, kCreateObjectDefault));
    // No RebuildNameIndex follows, so the lookups below succeed only if the read built the index.
    ScriptMapperRead<StreamReader>(*copy, stored);
    EXPECT_EQ(a, copy->FindShader("A")) << "a repeated reference keeps its first name";
    EXPECT_EQ(b, copy->FindShader("B"));
    EXPECT_EQ(nullptr, copy->FindShader("Other name"));
    EXPECT_EQ(2u, copy->GetShaders().GetNameToObject().size());
    EXPECT_EQ(stored, ScriptMapperWrite(*copy, 0));
    DestroyAndFreeObject(copy);
}

TEST_F(ScriptMapperTest, StoredCountsBelowOneLeaveTheMapEmpty)
{
    Enter("A");
    for (const int32_t count : {0, -1, -2147483647})
    {
        // Four bytes of count and one of flag, with no rows. On the first pass the mapper still
        // holds "A", so an empty result also shows that a read replaces the old content.
        std::vector<uint8_t> stored(5, 0);
        std::memcpy(stored.data(), &count, 4);
        ScriptMapperRead<StreamReader>(*mapper, stored);
        EXPECT_TRUE(mapper->GetShaders().GetObjectToName().empty()) << count;
        EXPECT_TRUE(mapper->GetShaders().GetNameToObject().empty()) << count;
        EXPECT_EQ(nullptr, mapper->FindShader("A")) << count;
        // The same count with its bytes reversed, then a flag of 1. Finding the flag set
        // afterwards shows that the reader consumed exactly the count and took no rows.
        std::vector<uint8_t> swapped = {stored[3], stored[2], stored[1], stored[0], 1};
        ScriptMapperRead<SwappedStreamReader>(*mapper, swapped);
        EXPECT_TRUE(mapper->GetShaders().GetObjectToName().empty()) << count;
        EXPECT_TRUE(mapper->GetPreloadShaders()) << count;
        mapper->SetPreloadShaders(false);
    }
}

TEST_F(ScriptMapperTest, UnderTheOmittingFlagOnlyAPreloadingMapperStoresItsMap)
{
    Enter("A");
    // Preloading is off by default, so the single byte written is the flag itself, without even a
    // count for the map.
    EXPECT_EQ(std::vector<uint8_t>{0}, ScriptMapperWrite(*mapper, kTransferOmitsShaderNameMap));
    mapper->SetPreloadShaders(true);
    const std::vector<uint8_t> stored = ScriptMapperWrite(*mapper, kTransferOmitsShaderNameMap);
    EXPECT_EQ(ScriptMapperWrite(*mapper, 0), stored);
    EXPECT_GT(stored.size(), 1u);
    EXPECT_EQ(1, stored.back());
}

TEST_F(ScriptMapperTest, ATypeTreeCheckedReadRebuildsTheSameIndex)
{
    // "A" is entered on both sides of "B" so that the index holds a repeated name whose order has
    // to survive the read.
    Enter("A");
    Shader* b = Enter("B");
    Enter("A");
    mapper->SetPreloadShaders(true);
    TypeTree tree(kMemTest);
    // Generated with the same flags as the write below, so the tree describes exactly the bytes
    // that the reader walks.
    GenerateTypeTree(*mapper, tree, 0);
    const std::vector<uint8_t> stored = ScriptMapperWrite(*mapper, 0);
    dynamic_array<uint8_t> bytes(kMemTest);
    bytes.assign(stored.data(), stored.data() + stored.size());
    ScriptMapper* copy =
        static_cast<ScriptMapper*>(Object::Produce(&TypeOf::ScriptMapper, 0, kMemTest, kCreateObjectDefault));
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    EXPECT_TRUE(reader.ReadObject(*copy));
    EXPECT_EQ(mapper->FindShader("A"), copy->FindShader("A"));
    EXPECT_EQ(b, copy->FindShader("B"));
    // Multimap equality compares entry by entry in order, so this also checks that the two
    // references named "A" kept their order.
    EXPECT_EQ(mapper->GetShaders().GetNameToObject(), copy->GetShaders().GetNameToObject());
    EXPECT_TRUE(copy->GetPreloadShaders());
    DestroyAndFreeObject(copy);
}
} // namespace
