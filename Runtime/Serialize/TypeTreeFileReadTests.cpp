#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Serialize/CommonString.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/TypeTreeWriter.h"

namespace
{
constexpr const char* kTypeTreeHeaderInvalid = "Fatal error while reading file. Header is invalid!";

// Stored bytes built by hand, in either byte order.
struct FileReadBytes
{
    explicit FileReadBytes(bool bigEndian = false) : big(bigEndian) {}

    FileReadBytes& U32(uint32_t value)
    {
        if (big)
            value = SwapBytes(value);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), bytes, bytes + 4);
        return *this;
    }
    FileReadBytes& Text(const char* text)
    {
        data.insert(data.end(), text, text + std::strlen(text) + 1);
        return *this;
    }
    // One recursive-form node of a version other than 2 and 3.
    FileReadBytes& Node(const char* type, const char* name, int32_t size, uint32_t children, uint32_t index = 0)
    {
        return Text(type).Text(name).U32(uint32_t(size)).U32(index).U32(0).U32(1).U32(0).U32(children);
    }

    std::vector<uint8_t> data;
    bool big;
};

// A tree with common and own names, an array, versions, flags and indices.
void BuildSample(TypeTree& tree)
{
    auto add = [&tree](const TypeTreeIterator& parent, const char* name, const char* type, int32_t size, uint32_t flags)
    {
        TypeTreeIterator child = tree.AddChild(parent);
        TypeTreeNode& node = tree.GetNodes()[child.GetPosition()];
        tree.SetString(node.m_NameStrOffset, name);
        tree.SetString(node.m_TypeStrOffset, type);
        node.m_ByteSize = size;
        node.m_MetaFlag = flags;
        node.m_Index = static_cast<int32_t>(child.GetPosition());
        return child;
    };
    TypeTreeNode& root = tree.GetNodes()[0];
    tree.SetString(root.m_NameStrOffset, "Base");
    tree.SetString(root.m_TypeStrOffset, "ShipHull");
    root.m_Version = 4;
    root.m_Index = 0;
    root.m_MetaFlag = 0x8000;
    add(tree.Root(), "m_Armour", "float", 4, 0x1);
    TypeTreeIterator list = add(tree.Root(), "m_Slots", "vector", -1, 0x8000);
    TypeTreeIterator array = add(list, "Array", "Array", -1, 0x4000);
    tree.GetNodes()[array.GetPosition()].m_IsArray = 1;
    add(array, "size", "int", 4, 0);
    TypeTreeIterator slot = add(array, "data", "SlotInfo", 12, 0);
    tree.GetNodes()[slot.GetPosition()].m_Version = -2;
    add(slot, "m_Weight", "unsigned int", 4, 0x400000);
    add(slot, "m_Position", "Vector2f", 8, 0);
    add(tree.Root(), "m_Sealed", "bool", 1, 0x4000);
}

// Compares what a reader sees: numbers and resolved names, node by node.
void ExpectSameTree(const TypeTree& expected, const TypeTree& actual)
{
    ASSERT_EQ(expected.GetNodes().size(), actual.GetNodes().size());
    for (size_t i = 0; i < expected.GetNodes().size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "node " << i);
        const TypeTreeIterator want(&expected, i);
        const TypeTreeIterator got(&actual, i);
        EXPECT_STREQ(want.GetName(), got.GetName());
        EXPECT_STREQ(want.GetType(), got.GetType());
        const TypeTreeNode& a = want.GetNode();
        const TypeTreeNode& b = got.GetNode();
        EXPECT_EQ(a.m_Version, b.m_Version);
        EXPECT_EQ(a.m_Level, b.m_Level);
        EXPECT_EQ(a.m_IsArray, b.m_IsArray);
        EXPECT_EQ(a.m_ByteSize, b.m_ByteSize);
        EXPECT_EQ(a.m_Index, b.m_Index);
        EXPECT_EQ(a.m_MetaFlag, b.m_MetaFlag);
    }
}

// The tree must be exactly as before a failed read.
void ExpectUntouched(const TypeTree& tree)
{
    TypeTree reference(kMemTest);
    BuildSample(reference);
    ASSERT_EQ(reference.GetNodes().size(), tree.GetNodes().size());
    EXPECT_EQ(0, std::memcmp(reference.GetNodes().data(), tree.GetNodes().data(),
                             tree.GetNodes().size() * sizeof(TypeTreeNode)));
    EXPECT_EQ(std::string(reference.GetStringBuffer().data(), reference.GetStringBuffer().size()),
              std::string(tree.GetStringBuffer().data(), tree.GetStringBuffer().size()));
}

bool Read(TypeTree& tree, const std::vector<uint8_t>& bytes, int version, bool swap, size_t* consumed = nullptr)
{
    const uint8_t* cursor = bytes.data();
    const bool ok = TypeTree::ReadFromFile(tree, cursor, bytes.data() + bytes.size(), version, swap);
    if (consumed != nullptr)
        *consumed = static_cast<size_t>(cursor - bytes.data());
    return ok;
}

std::vector<uint8_t> Written(const TypeTree& tree, int version, bool bigEndian)
{
    dynamic_array<uint8_t> out(kMemTest);
    WriteTypeTree(tree, version, bigEndian, out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// A root with `children` leaves, in the recursive form.
std::vector<uint8_t> WideTree(uint32_t children)
{
    FileReadBytes bytes;
    bytes.Node("Wide", "Base", -1, children);
    for (uint32_t i = 0; i < children; ++i)
        bytes.Node("int", "v", 4, 0, i + 1);
    return bytes.data;
}

// A chain whose deepest node sits at `deepestLevel`.
std::vector<uint8_t> DeepTree(int deepestLevel)
{
    FileReadBytes bytes;
    for (int level = 0; level <= deepestLevel; ++level)
        bytes.Node("Deep", "n", -1, level == deepestLevel ? 0 : 1);
    return bytes.data;
}
} // namespace

TEST(TypeTreeFileRead, WrittenTreesReadBackInEveryFormAndByteOrder)
{
    TypeTree source(kMemTest);
    BuildSample(source);
    for (int version : {5, 6, 9, 10, 11, 12, 15, 17})
    {
        for (bool bigEndian : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "version " << version << (bigEndian ? " big" : " little"));
            std::vector<uint8_t> bytes = Written(source, version, bigEndian);
            const size_t treeSize = bytes.size();
            bytes.push_back(0xEE); // the next item of the file stays unread

            TypeTree read(kMemTest);
            size_t consumed = 0;
            ASSERT_TRUE(Read(read, bytes, version, bigEndian, &consumed));
            EXPECT_EQ(treeSize, consumed);
            ExpectSameTree(source, read);
            EXPECT_TRUE(IsTypeTreeEqual(source.Root(), read.Root()));
        }
    }
}

TEST(TypeTreeFileRead, BlobIsTheNodeArrayAndStringsVerbatim)
{
    TypeTree source(kMemTest);
    BuildSample(source);
    const std::vector<uint8_t> little = Written(source, 17, false);
    const std::vector<uint8_t> big = Written(source, 17, true);
    ASSERT_EQ(8 + 24 * source.GetNodes().size() + source.GetStringBuffer().size(), big.size());
    // Node count 9 stored big-endian; the first node's level and array bytes are not swapped.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 9}), std::vector<uint8_t>(big.begin(), big.begin() + 4));
    EXPECT_EQ(0, big[8]);
    EXPECT_EQ(4, big[9]);

    TypeTree fromLittle(kMemTest);
    TypeTree fromBig(kMemTest);
    ASSERT_TRUE(Read(fromLittle, little, 17, false));
    ASSERT_TRUE(Read(fromBig, big, 17, true));
    ASSERT_EQ(source.GetNodes().size(), fromBig.GetNodes().size());
    EXPECT_EQ(0, std::memcmp(fromLittle.GetNodes().data(), fromBig.GetNodes().data(),
                             fromBig.GetNodes().size() * sizeof(TypeTreeNode)));
    EXPECT_EQ(0, std::memcmp(source.GetNodes().data(), fromBig.GetNodes().data(),
                             fromBig.GetNodes().size() * sizeof(TypeTreeNode)));
    EXPECT_EQ(std::string(source.GetStringBuffer().data(), source.GetStringBuffer().size()),
              std::string(fromBig.GetStringBuffer().data(), fromBig.GetStringBuffer().size()));
}

TEST(TypeTreeFileRead, Version3StoresNoIndexOrFlagsAndVersion2PadsAfterTheSize)
{
    FileReadBytes v3;
    v3.Text("Old").Text("Base").U32(uint32_t(-1)).U32(0).U32(2).U32(1);
    v3.Text("float").Text("m_Speed").U32(4).U32(0).U32(1).U32(0);
    TypeTree tree3(kMemTest);
    ASSERT_TRUE(Read(tree3, v3.data, 3, false));
    ASSERT_EQ(2u, tree3.GetNodes().size());
    for (const TypeTreeNode& node : tree3.GetNodes())
    {
        EXPECT_EQ(-1, node.m_Index);
        EXPECT_EQ(0u, node.m_MetaFlag);
    }
    EXPECT_EQ(2, tree3.GetNodes()[0].m_Version);
    EXPECT_STREQ("m_Speed", TypeTreeIterator(&tree3, 1).GetName());

    // The 4 bytes after each byte size carry junk the reader must skip.
    FileReadBytes v2(true);
    v2.Text("Old").Text("Base").U32(uint32_t(-1)).U32(0xDEADBEEF).U32(0).U32(0).U32(2).U32(0x10).U32(1);
    v2.Text("float").Text("m_Speed").U32(4).U32(0xDEADBEEF).U32(1).U32(0x101).U32(1).U32(0x4000).U32(0);
    TypeTree tree2(kMemTest);
    size_t consumed = 0;
    ASSERT_TRUE(Read(tree2, v2.data, 2, true, &consumed));
    EXPECT_EQ(v2.data.size(), consumed);
    ASSERT_EQ(2u, tree2.GetNodes().size());
    const TypeTreeNode& speed = tree2.GetNodes()[1];
    EXPECT_EQ(4, speed.m_ByteSize);
    EXPECT_EQ(1, speed.m_Index);
    // Only the low-order byte of the stored is-array word counts.
    EXPECT_EQ(1, speed.m_IsArray);
    EXPECT_EQ(0x4000u, speed.m_MetaFlag);
    EXPECT_EQ(0x10u, tree2.GetNodes()[0].m_MetaFlag);
}

TEST(TypeTreeFileRead, RecursiveFormRenamesSizedIntegerTypes)
{
    FileReadBytes bytes;
    bytes.Node("Counters", "Base", -1, 3);
    bytes.Node("SInt32", "m_Signed", 4, 0).Node("UInt32", "m_Unsigned", 4, 0).Node("SInt16", "m_Short", 2, 0);
    TypeTree tree(kMemTest);
    ASSERT_TRUE(Read(tree, bytes.data, 9, false));
    EXPECT_EQ(kCommonStringFlag | 222u, tree.GetNodes()[1].m_TypeStrOffset);
    EXPECT_STREQ("unsigned int", TypeTreeIterator(&tree, 2).GetType());
    EXPECT_STREQ("SInt16", TypeTreeIterator(&tree, 3).GetType());
    EXPECT_EQ(std::string("Counters\0m_Signed\0m_Unsigned\0m_Short\0", 37),
              std::string(tree.GetStringBuffer().data(), tree.GetStringBuffer().size()));
}

TEST(TypeTreeFileRead, RecursiveFormFillsTheExistingRootAndAddsChildrenAfterTheTreesNodes)
{
    // The caller's tree already holds a child, an own name and a byte offset.
    TypeTree tree(kMemTest);
    TypeTreeNode& root = tree.GetNodes()[0];
    tree.SetString(root.m_TypeStrOffset, "Prior");
    tree.SetString(root.m_NameStrOffset, "Base");
    const TypeTreeIterator kept = tree.AddChild(tree.Root());
    tree.SetString(tree.GetNodes()[kept.GetPosition()].m_NameStrOffset, "m_Kept");
    tree.SetByteOffset(1, 8);

    FileReadBytes bytes;
    bytes.Node("Counters", "Base", -1, 2).Node("int", "m_Value", 4, 0, 1).Node("Tally", "m_Tally", 4, 0, 2);
    ASSERT_TRUE(Read(tree, bytes.data, 9, false));

    ASSERT_EQ(4u, tree.GetNodes().size());
    EXPECT_STREQ("Counters", tree.Root().GetType());
    EXPECT_STREQ("m_Kept", TypeTreeIterator(&tree, 1).GetName());
    EXPECT_STREQ("m_Value", TypeTreeIterator(&tree, 2).GetName());
    EXPECT_STREQ("m_Tally", TypeTreeIterator(&tree, 3).GetName());
    EXPECT_STREQ("Tally", TypeTreeIterator(&tree, 3).GetType());
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(1, tree.GetNodes()[i].m_Level);
    // Own names the tree held stay where they were; new ones are appended.
    EXPECT_EQ(std::string("Prior\0m_Kept\0Counters\0m_Value\0Tally\0m_Tally\0", 44),
              std::string(tree.GetStringBuffer().data(), tree.GetStringBuffer().size()));
    EXPECT_EQ(8u, TypeTreeIterator(&tree, 1).GetByteOffset());
}

TEST(TypeTreeFileRead, RecursiveLimitsOfChildrenAndDepth)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
    };
    const Case cases[] = {
        {"5000 children", WideTree(5000), true},
        {"5001 children", WideTree(5001), false},
        {"deepest node at level 49", DeepTree(49), true},
        {"deepest node at level 50", DeepTree(50), false},
        // A negative count is a huge unsigned one.
        {"negative child count", FileReadBytes().Node("Wide", "Base", -1, uint32_t(-1)).data, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        TypeTree tree(kMemTest);
        BuildSample(tree);
        LogCapture log;
        EXPECT_EQ(test.ok, Read(tree, test.bytes, 9, false));
        if (test.ok)
        {
            EXPECT_EQ(0u, log.Count());
            continue;
        }
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(kTypeTreeHeaderInvalid, log.Messages()[0].text);
        EXPECT_EQ(kLogModeError, log.Messages()[0].mode);
        ExpectUntouched(tree);
    }
}

TEST(TypeTreeFileRead, TruncatedRecursiveTreeFailsQuietlyAndKeepsTheTree)
{
    const std::vector<uint8_t> whole =
        FileReadBytes().Node("Counters", "Base", -1, 1).Node("int", "m_Value", 4, 0).data;
    // Every cut: inside a name (no terminator before the end), inside a number, before a child.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        SCOPED_TRACE(testing::Message() << "length " << length);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
        TypeTree tree(kMemTest);
        BuildSample(tree);
        LogCapture log;
        size_t consumed = 99;
        EXPECT_FALSE(Read(tree, cut, 9, false, &consumed));
        EXPECT_EQ(0u, consumed);
        EXPECT_EQ(0u, log.Count());
        ExpectUntouched(tree);
    }
}

TEST(TypeTreeFileRead, BlobThatDoesNotFitOrIsInconsistentIsRejected)
{
    TypeTree source(kMemTest);
    BuildSample(source);
    const std::vector<uint8_t> valid = Written(source, 17, false);
    const uint32_t ownName = source.GetNodes()[1].m_NameStrOffset; // "m_Armour"
    const uint32_t stringSize = static_cast<uint32_t>(source.GetStringBuffer().size());

    auto patchU32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value)
    {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    auto patchByte = [](std::vector<uint8_t> bytes, size_t at, uint8_t value)
    {
        bytes[at] = value;
        return bytes;
    };
    auto nodeField = [](size_t node, size_t offset) { return 8 + 24 * node + offset; };
    std::vector<uint8_t> wrapping(64, 0);
    // 24 * 0x0AAAAAAB is 8 in 32-bit arithmetic.
    wrapping = patchU32(wrapping, 0, 0x0AAAAAABu);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"shorter than the header", std::vector<uint8_t>(valid.begin(), valid.begin() + 7)},
        {"one byte short", std::vector<uint8_t>(valid.begin(), valid.end() - 1)},
        {"node count past the end", patchU32(valid, 0, 0x01000000u)},
        {"string size past the end", patchU32(valid, 4, 0xFFFFFFF0u)},
        {"size that wraps in 32 bits", wrapping},
        {"no nodes", patchU32(patchU32(valid, 0, 0), 4, 0)},
        {"common offset past the buffer", patchU32(valid, nodeField(1, 4), kCommonStringFlag | 1052u)},
        {"own offset past the buffer", patchU32(valid, nodeField(1, 8), stringSize)},
        {"own text without terminator", patchByte(valid, valid.size() - 1, 'x')},
        {"root not at level 0", patchByte(valid, nodeField(0, 2), 1)},
        {"level jump of two", patchByte(valid, nodeField(3, 2), 3)},
    };
    ASSERT_LT(ownName, stringSize);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        TypeTree tree(kMemTest);
        BuildSample(tree);
        size_t consumed = 99;
        EXPECT_FALSE(Read(tree, test.bytes, 17, false, &consumed));
        EXPECT_EQ(0u, consumed);
        ExpectUntouched(tree);
    }

    // Offsets anywhere inside the common buffer are accepted, string starts or not.
    TypeTree tree(kMemTest);
    EXPECT_TRUE(Read(tree, patchU32(valid, nodeField(1, 4), kCommonStringFlag | 1051u), 17, false));
    EXPECT_TRUE(Read(tree, patchU32(valid, nodeField(1, 4), kCommonStringFlag | 1u), 17, false));
    EXPECT_STREQ("ABB", TypeTreeIterator(&tree, 1).GetType());
}
