/*
 * Checks that a NamedObject keeps, writes, describes and reads back its name. Two small classes
 * act as assets, both reporting the TextAsset type: one has the name field and the other has not.
 * The fixture runs the type initialisation before each test; the tests then send objects through a
 * plain stream, a type tree or a checked read and compare the result.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"

namespace
{
class Asset : public NamedObject
{
public:
    explicit Asset(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }
};

// Stands for data stored by a class without a name field.
class Unnamed : public EditorExtension
{
public:
    explicit Unnamed(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }
    // This class is only ever the stored side, so it overrides no read. TransferTypeTree has to
    // describe exactly the bytes written here.
    void TransferWrite(StreamWriter& transfer) override { transfer.Transfer(m_Value, "m_Value"); }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "TextAsset", this, 0);
        transfer.Transfer(m_Value, "m_Value");
        transfer.EndTransfer();
    }
    int32_t m_Value = 7;
};

class NamedObjectTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
};

TEST_F(NamedObjectTest, StartsWithAnEmptyNameThatIsNotNull)
{
    Asset asset(kMemTest);
    ASSERT_NE(nullptr, asset.GetName());
    EXPECT_STREQ("", asset.GetName());
}

TEST_F(NamedObjectTest, SettingTheSameNameAgainKeepsTheStoredText)
{
    Asset asset(kMemTest);
    asset.SetName("Crate");
    const char* first = asset.GetName();
    asset.SetName("Crate");
    // Compares the two addresses, not the text: an equal name must not replace the buffer.
    EXPECT_EQ(first, asset.GetName());
    asset.SetName("Barrel");
    EXPECT_STREQ("Barrel", asset.GetName());
}

TEST_F(NamedObjectTest, StreamRoundTripKeepsTheName)
{
    for (const char* name : {"", "a", "abcd", "A longer name with spaces"})
    {
        Asset written(kMemTest);
        written.SetName(name);
        const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
        const size_t length = std::strlen(name);
        // A 4-byte length, then the text rounded up to a multiple of 4: "a" gives 4 + 4 = 8 bytes,
        // the 25 characters of the last name give 4 + 28 = 32, and "" gives 4.
        EXPECT_EQ(4 + (length + 3) / 4 * 4, bytes.size()) << name;

        Asset read(kMemTest);
        // A different name beforehand shows that even a stored "" replaces it.
        read.SetName("previous");
        ReadObjectBytes(read, bytes);
        EXPECT_STREQ(name, read.GetName());
    }
}

TEST_F(NamedObjectTest, TypeTreeDescribesTheNameAsAnAlignedString)
{
    Asset asset(kMemTest);
    TypeTree tree(kMemTest);
    GenerateTypeTree(asset, tree, 0);
    const TypeTreeIterator name = tree.Root().FirstChild();
    ASSERT_FALSE(name.IsNull());
    EXPECT_STREQ("m_Name", name.GetName());
    EXPECT_STREQ("string", name.GetType());
    EXPECT_EQ(1u, name.GetNode().m_MetaFlag & 1u);
    EXPECT_NE(0u, name.GetNode().m_MetaFlag & TransferMetaFlags::AlignAfter);
    const TypeTreeIterator array = name.FirstChild();
    ASSERT_FALSE(array.IsNull());
    EXPECT_STREQ("Array", array.GetName());
    // The element description is the array's second child, so the first is stepped over.
    const TypeTreeIterator element = array.FirstChild().Next();
    ASSERT_FALSE(element.IsNull());
    EXPECT_STREQ("char", element.GetType());
    EXPECT_EQ(1, element.GetNode().m_ByteSize);
}

TEST_F(NamedObjectTest, CheckedReadKeepsTheNameWhenTheStoredDataHasNone)
{
    Unnamed stored(kMemTest);
    Asset read(kMemTest);
    read.SetName("Kept");
    // The read reports success although the field is missing.
    EXPECT_TRUE(SafeReadObject(stored, read));
    EXPECT_STREQ("Kept", read.GetName());
}

TEST_F(NamedObjectTest, CheckedReadTakesAStoredName)
{
    Asset stored(kMemTest);
    stored.SetName("Stored");
    Asset read(kMemTest);
    read.SetName("Old");
    EXPECT_TRUE(SafeReadObject(stored, read));
    EXPECT_STREQ("Stored", read.GetName());
}
} // namespace
