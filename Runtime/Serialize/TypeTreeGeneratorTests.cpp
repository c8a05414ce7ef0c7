/*
 * Checks the type trees that a generator builds when it is passed to a class's own Transfer
 * method. Small sample types are run through the generator inside an opened root, and the
 * resulting nodes are compared in depth-first order by name, type, depth, size, flags and index.
 * Further checks cover the string buffer, stored versions and the byte offsets that tie nodes to
 * live members. The last test goes through a real Object and GenerateTypeTree, with a tree that
 * already holds content.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

namespace
{
// One row of an expected tree. Rows are listed parent first, then its children, so level alone
// fixes the nesting.
struct ExpectedNode
{
    const char* name;
    const char* type;
    int level;
    // -1 marks a variable size, and it spreads upwards: a string or array makes each enclosing
    // node -1 as well.
    int byteSize;
    int isArray;
    // In these tables 0x4000 sits on a node that is followed by alignment, and 0x8000 on the nodes
    // that contain such a node at some depth.
    uint32_t metaFlags;
    // Equals the row's position unless indices are omitted for flagged fields, where it is -1.
    int index;
};

void ExpectNodes(const TypeTree& tree, std::initializer_list<ExpectedNode> expected)
{
    // A fatal failure leaves only this helper, not the calling test. It must come first, because
    // the loop would otherwise read past the end of a tree that is too short.
    ASSERT_EQ(expected.size(), tree.GetNodes().size());
    size_t position = 0;
    for (const ExpectedNode& want : expected)
    {
        // Nodes hold their strings as offsets, so the iterator is needed to turn them into text
        // through the tree.
        const TypeTreeIterator it(&tree, position);
        const TypeTreeNode& node = it.GetNode();
        SCOPED_TRACE(testing::Message() << "node " << position << " " << want.name);
        EXPECT_STREQ(want.name, it.GetName());
        EXPECT_STREQ(want.type, it.GetType());
        EXPECT_EQ(want.level, node.m_Level);
        EXPECT_EQ(want.byteSize, node.m_ByteSize);
        EXPECT_EQ(want.isArray, node.m_IsArray);
        EXPECT_EQ(want.metaFlags, node.m_MetaFlag);
        EXPECT_EQ(want.index, node.m_Index);
        ++position;
    }
}

template <typename T> void Generate(T& value, const char* typeName, TypeTree& tree, uint32_t flags = 0)
{
    // The address and size of value define the region against which member addresses become byte
    // offsets, so value must be the very object that is transferred.
    TypeTreeGenerator generator(flags, tree, &value, sizeof(value));
    // Transfer adds fields only, so the root has to be opened before it and closed after it.
    generator.BeginTransfer("Base", typeName, &value, 0);
    value.Transfer(generator);
    generator.EndTransfer();
}

struct Named
{
    EngineString m_Name;
    uint8_t m_Enabled = 1;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(m_Name, "m_Name");
        transfer.Transfer(m_Enabled, "m_Enabled");
        // Adds no node of its own; it flags the field transferred just before, here m_Enabled.
        transfer.Align();
    }
};

struct Point
{
    static const char* GetTypeString() { return "Vector2f"; }
    float x = 0;
    float y = 0;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Applies to the node currently open, so every node made from a Point carries version 3
        // while its parent keeps 1.
        transfer.SetVersion(3);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y", 0x1000);
    }
};

struct Composite
{
    Point m_Point;
    dynamic_array<Point> m_Points{kMemTest};
    bool m_Flag = false;
    int64_t m_Big = 0;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Point, "m_Point", 0x1);
        transfer.TransferSTLStyleArray(m_Points, "m_Points");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(m_Big, "m_Big");
    }
};
struct Image
{
    dynamic_array<uint8_t> m_Pixels{kMemTest};
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        uint32_t count = static_cast<uint32_t>(m_Pixels.size());
        // The count and the bytes are transferred in two calls, and this one must come first: a
        // reader stands at the first data byte only after it.
        transfer.TransferTypeless(count, "image data");
        transfer.TransferTypelessData(count, m_Pixels.data());
    }
};
} // namespace

TEST(TypeTreeGenerator, NamedClassGivesExactNodes)
{
    Named value;
    TypeTree tree(kMemTest);
    Generate(value, "TextAsset", tree);
    ExpectNodes(tree, {
                          {"Base", "TextAsset", 0, -1, 0, 0x8000, 0},
                          {"m_Name", "string", 1, -1, 0, 0x8000, 1},
                          {"Array", "Array", 2, -1, 1, 0x4000, 2},
                          {"size", "int", 3, 4, 0, 0, 3},
                          {"data", "char", 3, 1, 0, 0, 4},
                          {"m_Enabled", "UInt8", 1, 1, 0, 0x4000, 5},
                      });
    // Every name is common, so nothing lands in the tree's own buffer.
    EXPECT_TRUE(tree.GetStringBuffer().empty());
    for (const TypeTreeNode& node : tree.GetNodes())
        EXPECT_EQ(1, node.m_Version);

    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(0u, root.GetByteOffset());
    EXPECT_EQ(offsetof(Named, m_Name), root.FindByPath("m_Name").GetByteOffset());
    EXPECT_EQ(offsetof(Named, m_Enabled), root.FindByPath("m_Enabled").GetByteOffset());
    // Characters of a string have no fixed place inside the object, which is reported as all bits
    // set.
    EXPECT_EQ(0xFFFFFFFFu, root.FindByPath("m_Name.Array.data").GetByteOffset());
}

TEST(TypeTreeGenerator, CompositesInheritFlagsAndSumSizes)
{
    Composite value;
    TypeTree tree(kMemTest);
    Generate(value, "Composite", tree);
    // Flags given to a field pass down to its children: m_Point has 0x1, so its y becomes 0x1 |
    // 0x1000 = 0x1001, while the y under m_Points stays 0x1000. Sizes add up the same way, 4 + 4 =
    // 8 for a Point.
    ExpectNodes(tree, {
                          {"Base", "Composite", 0, -1, 0, 0x8000, 0},
                          {"m_Point", "Vector2f", 1, 8, 0, 0x1, 1},
                          {"x", "float", 2, 4, 0, 0x1, 2},
                          {"y", "float", 2, 4, 0, 0x1001, 3},
                          {"m_Points", "vector", 1, -1, 0, 0, 4},
                          {"Array", "Array", 2, -1, 1, 0, 5},
                          {"size", "int", 3, 4, 0, 0, 6},
                          {"data", "Vector2f", 3, 8, 0, 0, 7},
                          {"x", "float", 4, 4, 0, 0, 8},
                          {"y", "float", 4, 4, 0, 0x1000, 9},
                          {"m_Flag", "bool", 1, 1, 0, 0x4000, 10},
                          {"m_Big", "SInt64", 1, 8, 0, 0, 11},
                      });
    // Node 1 is m_Point and node 7 the element of m_Points, the two places where a Point is
    // opened.
    EXPECT_EQ(3, tree.GetNodes()[1].m_Version);
    EXPECT_EQ(3, tree.GetNodes()[7].m_Version);
    EXPECT_EQ(1, tree.GetNodes()[0].m_Version);
    // Names outside the common list are stored once each.
    EXPECT_EQ(std::string("Composite\0m_Point\0x\0y\0m_Points\0m_Flag\0m_Big\0", 44),
              std::string(tree.GetStringBuffer().data(), tree.GetStringBuffer().size()));

    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(offsetof(Composite, m_Point) + offsetof(Point, y), root.FindByPath("m_Point.y").GetByteOffset());
    EXPECT_EQ(offsetof(Composite, m_Points), root.FindByPath("m_Points").GetByteOffset());
    EXPECT_EQ(0xFFFFFFFFu, root.FindByPath("m_Points.Array.data.x").GetByteOffset());
    EXPECT_EQ(offsetof(Composite, m_Big), root.FindByPath("m_Big").GetByteOffset());
}

TEST(TypeTreeGenerator, FlaggedFieldsLoseTheirIndexOnlyWhenAsked)
{
    Composite value;
    TypeTree tree(kMemTest);
    Generate(value, "Composite", tree, TransferFlags::OmitFlaggedIndices);
    const TypeTreeIterator root = tree.Root();
    // Both y fields carry 0x1000, the flag that this option acts on.
    EXPECT_EQ(-1, root.FindByPath("m_Point.y").GetNode().m_Index);
    EXPECT_EQ(-1, root.FindByPath("m_Points.Array.data.y").GetNode().m_Index);
    // The numbering skips them.
    EXPECT_EQ(7, root.FindByPath("m_Points.Array.data.x").GetNode().m_Index);
    // m_Big has index 11 in the full numbering; the two skipped y fields before it bring it down
    // to 9.
    EXPECT_EQ(9, root.FindByPath("m_Big").GetNode().m_Index);
}

TEST(TypeTreeGenerator, TypelessDataIsAnAlignedByteArray)
{
    Image value;
    TypeTree tree(kMemTest);
    Generate(value, "Texture2D", tree);
    ExpectNodes(tree, {
                          {"Base", "Texture2D", 0, -1, 0, 0x8000, 0},
                          {"image data", "TypelessData", 1, -1, 1, 0x4000, 1},
                          {"size", "int", 2, 4, 0, 0, 2},
                          {"data", "UInt8", 2, 1, 0, 0, 3},
                      });
}

TEST(TypeTreeGenerator, OffsetsOutsideTheObjectUseTheSecondRegion)
{
    struct Scripted
    {
        int m_Native = 0;
    } native;
    struct ScriptFields
    {
        int first = 0;
        float second = 0;
    } script;
    int elsewhere = 0;

    TypeTree tree(kMemTest);
    TypeTreeGenerator generator(0, tree, &native, sizeof(native));
    // Must be set before the fields are transferred, since each offset is worked out from the
    // field's address.
    generator.SetSecondRegion(&script, sizeof(script));
    generator.BeginTransfer("Base", "NovaBehaviour", &native, 0);
    generator.Transfer(native.m_Native, "m_Native");
    generator.Transfer(script.second, "second");
    generator.Transfer(elsewhere, "elsewhere");
    generator.EndTransfer();

    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(0u, root.FindByPath("m_Native").GetByteOffset());
    // The top bit marks the second region and the remaining bits hold the offset within it. With a
    // 4-byte int first, second gives 0x80000004.
    EXPECT_EQ(0x80000000u | offsetof(ScriptFields, second), root.FindByPath("second").GetByteOffset());
    // An address in neither region gets no offset, yet the field still has its node.
    EXPECT_EQ(0xFFFFFFFFu, root.FindByPath("elsewhere").GetByteOffset());
}

namespace
{
class Generated : public Object
{
public:
    explicit Generated(MemLabelIdentifier label) : Object(label) {}

    static const TypeRecord s_Type;
    const TypeRecord* GetType() const override { return &s_Type; }

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.TransferString(m_Label, "m_Label");
    }
    // Opens and closes the root itself, unlike the sample structs above, which rely on Generate
    // for that.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", GetType()->className, this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }

    int32_t m_Count = 0;
    EngineString m_Label;
};
const TypeRecord Generated::s_Type = MakeTestTypeRecord("Generated", sizeof(Generated));

// Lets unique_ptr release the object through DeleteUnregisteredObject, since it comes from
// VANTO_NEW and not from plain new.
struct DeleteGeneratedObject
{
    void operator()(Object* object) const { DeleteUnregisteredObject(object); }
};
} // namespace

TEST(TypeTreeGenerator, GenerateTypeTreeReplacesTheTree)
{
    std::unique_ptr<Generated, DeleteGeneratedObject> object(VANTO_NEW(Generated, kMemTest)(kMemTest));
    TypeTree tree(kMemTest);
    // Leftovers of an earlier generation must go.
    tree.AddChild(tree.Root());
    tree.SetString(tree.GetNodes()[1].m_NameStrOffset, "stale");
    tree.SetByteOffset(7, 1);

    GenerateTypeTree(*object, tree, 0);
    // The six nodes are Base, m_Count, m_Label and the string's Array, size and data. The child
    // added beforehand would make a seventh if it survived.
    ASSERT_EQ(6u, tree.GetNodes().size());
    EXPECT_STREQ("Base", tree.Root().GetName());
    EXPECT_STREQ("Generated", tree.Root().GetType());
    // The lengths with terminators are 10 + 8 + 8 = 26. The explicit length keeps the embedded
    // zeros in the comparison, and a surviving "stale" would show up here.
    EXPECT_EQ(std::string("Generated\0m_Count\0m_Label\0", 26),
              std::string(tree.GetStringBuffer().data(), tree.GetStringBuffer().size()));
    // Measured from live addresses because offsetof is only conditionally supported for a class
    // with virtual functions.
    const auto countOffset =
        reinterpret_cast<const uint8_t*>(&object->m_Count) - reinterpret_cast<const uint8_t*>(object.get());
    EXPECT_EQ(static_cast<uint32_t>(countOffset), tree.Root().FindByPath("m_Count").GetByteOffset());
    EXPECT_EQ(1, tree.Root().FindByPath("m_Count").GetNode().m_Index);
    EXPECT_EQ(0xFFFFFFFFu, TypeTreeIterator(&tree, 4).GetByteOffset());

    TypeTree again(kMemTest);
    GenerateTypeTree(*object, again, 0);
    // A tree generated into an empty one must match the reused one, so earlier content leaves no
    // trace in the comparison.
    EXPECT_TRUE(IsTypeTreeEqual(tree.Root(), again.Root()));
}
