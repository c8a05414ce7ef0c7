/*
 * Exercises the texture table through its static functions, and once through a null device that
 * registers native textures. The fixture creates the table only if none exists and then destroys
 * just the one it made. Since a table found in place outlives the test, the tests use separate
 * identifiers and remove what they add.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
class TextureIdMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_WasCreated = TextureIdMap::IsCreated();
        if (!m_WasCreated)
            TextureIdMap::Create();
    }
    void TearDown() override
    {
        if (!m_WasCreated)
            TextureIdMap::Destroy();
    }

    static void* Record(uintptr_t value) { return reinterpret_cast<void*>(value); }
    // An absent identifier and an entry holding null both come back as null; a test that must tell
    // them apart compares the iterator with End().
    static void* Lookup(TextureID texture)
    {
        const TextureIdMap::Iterator it = TextureIdMap::QueryNativeTexture(texture);
        return it == TextureIdMap::End() ? nullptr : it->second;
    }

private:
    bool m_WasCreated = false;
};

TEST_F(TextureIdMapTest, ErasedIdentifierGivesEnd)
{
    TextureIdMap::Set(101, Record(0x10));
    TextureIdMap::Set(102, Record(0x20));
    EXPECT_TRUE(TextureIdMap::Erase(101));
    EXPECT_FALSE(TextureIdMap::Erase(101));
    EXPECT_TRUE(TextureIdMap::QueryNativeTexture(101) == TextureIdMap::End());
    EXPECT_EQ(Record(0x20), Lookup(102)); // a neighbour past the deleted bucket is still found
    // Zero is not a reserved key, so this runs a real search that finds nothing.
    EXPECT_TRUE(TextureIdMap::QueryNativeTexture(0) == TextureIdMap::End());
    TextureIdMap::Erase(102);
}

TEST_F(TextureIdMapTest, RegisteringAgainKeepsTheLaterPointer)
{
    NullGfxDevice device;
    device.RegisterNativeTexture(201, Record(0x1), 0);
    device.RegisterNativeTexture(201, Record(0x2), 0);
    EXPECT_EQ(Record(0x2), Lookup(201));
    device.UnregisterNativeTexture(201);
    // One unregister is enough after two registrations, since the second replaced the entry
    // instead of adding another.
    EXPECT_EQ(nullptr, Lookup(201));
}

TEST_F(TextureIdMapTest, ReservedKeysAreNeverStored)
{
    TextureIdMap::Set(TextureIdMap::kEmptyKey, Record(0x3));
    TextureIdMap::Set(TextureIdMap::kDeletedKey, Record(0x4));
    EXPECT_TRUE(TextureIdMap::QueryNativeTexture(TextureIdMap::kEmptyKey) == TextureIdMap::End());
    EXPECT_TRUE(TextureIdMap::QueryNativeTexture(TextureIdMap::kDeletedKey) == TextureIdMap::End());
    EXPECT_FALSE(TextureIdMap::Erase(TextureIdMap::kDeletedKey));
}

TEST_F(TextureIdMapTest, ManyEntriesSurviveGrowthAndChurn)
{
    constexpr TextureID kFirst = 1000;
    constexpr TextureID kCount = 5000;
    for (TextureID id = kFirst; id < kFirst + kCount; ++id)
        TextureIdMap::Set(id, Record(id));
    for (TextureID id = kFirst; id < kFirst + kCount; id += 2)
        EXPECT_TRUE(TextureIdMap::Erase(id));
    // The erase loop starts at 1000 and steps by 2, so even identifiers such as 1002 must give
    // null while odd ones such as 1003 keep their record.
    for (TextureID id = kFirst; id < kFirst + kCount; ++id)
        ASSERT_EQ(id % 2 == 0 ? nullptr : Record(id), Lookup(id)) << id;
    for (TextureID id = kFirst + 1; id < kFirst + kCount; id += 2)
        TextureIdMap::Erase(id);
}

} // namespace
