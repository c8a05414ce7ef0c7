/*
 * Checks a type tree that keeps its nodes in one flat list, with a level per node for the nesting
 * and offsets into text buffers for the names. Most tests start from a small sample tree built
 * depth first, so node positions run Base 0, a 1, a1 2, a2 3, b 4, c 5, c1 6. They then walk it,
 * search it by path, or change one node and compare it with an untouched twin. The others start
 * from a bare tree and look at its defaults and at how texts are stored.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Serialize/CommonString.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// The node reference is taken after AddChild because adding a node can move the node array.
// SetString writes the offset into the node's slot and puts new text in a separate buffer, so the
// reference stays usable for both calls.
TypeTreeIterator AddNamed(TypeTree& tree, const TypeTreeIterator& parent, const char* name, const char* type = "int")
{
    TypeTreeIterator child = tree.AddChild(parent);
    TypeTreeNode& node = tree.GetNodes()[child.GetPosition()];
    tree.SetString(node.m_NameStrOffset, name);
    tree.SetString(node.m_TypeStrOffset, type);
    return child;
}

// Base { a { a1, a2 }, b, c { c1 } }
struct SampleTree
{
    TypeTree tree{kMemTest};
    TypeTreeIterator a, a1, a2, b, c, c1;

    SampleTree()
    {
        // The constructor of the tree has already made node 0, so the root needs just its texts.
        // This reference must not be used once the first child is added below.
        TypeTreeNode& root = tree.GetNodes()[0];
        tree.SetString(root.m_NameStrOffset, "Base");
        tree.SetString(root.m_TypeStrOffset, "Sample");
        a = AddNamed(tree, tree.Root(), "a", "Vector3f");
        a1 = AddNamed(tree, a, "a1");
        a2 = AddNamed(tree, a, "a2");
        b = AddNamed(tree, tree.Root(), "b");
        c = AddNamed(tree, tree.Root(), "c", "Rectf");
        c1 = AddNamed(tree, c, "c1");
    }
};
} // namespace

TEST(TypeTree, NewTreeHasOneDefaultRoot)
{
    TypeTree tree(kMemTest);
    ASSERT_EQ(1u, tree.GetNodes().size());
    const TypeTreeNode& root = tree.GetNodes()[0];
    EXPECT_EQ(1, root.m_Version);
    EXPECT_EQ(0, root.m_Level);
    EXPECT_EQ(0, root.m_IsArray);
    EXPECT_EQ(0u, root.m_TypeStrOffset);
    EXPECT_EQ(0u, root.m_NameStrOffset);
    EXPECT_EQ(-1, root.m_ByteSize);
    EXPECT_EQ(-1, root.m_Index);
    EXPECT_EQ(0u, root.m_MetaFlag);
    EXPECT_TRUE(tree.GetStringBuffer().empty());
    EXPECT_TRUE(tree.GetByteOffsets().empty());
    EXPECT_EQ(kMemTest, tree.GetNodes().get_label());
    EXPECT_EQ(kMemTest, tree.GetStringBuffer().get_label());
    EXPECT_EQ(kMemTest, tree.GetByteOffsets().get_label());
    // Offset 0 in an empty buffer points at no text, yet it must read as an empty name.
    EXPECT_STREQ("", tree.Root().GetName());
}

TEST(TypeTree, SetStringReferencesCommonTextsAndReusesOwnOnes)
{
    TypeTree tree(kMemTest);
    uint32_t slot = 0;
    tree.SetString(slot, "int");
    // A common text is stored as a flag plus its position in the shared table. It adds nothing to
    // the tree's own buffer, which is why the first own string below still lands at offset 0.
    EXPECT_EQ(kCommonStringFlag | 222u, slot);
    EXPECT_STREQ("int", tree.GetString(slot));

    uint32_t hull = 0, shield = 0, again = 0, prefix = 0;
    tree.SetString(hull, "m_Hull");
    tree.SetString(shield, "m_Shield");
    tree.SetString(again, "m_Hull");
    tree.SetString(prefix, "m_Hu");
    // Own strings are packed with their terminators: m_Hull takes 7 bytes, so m_Shield starts at
    // 7, and its 9 bytes put the next string at 16. The prefix m_Hu gets its own entry, as reuse
    // needs a match of the whole string.
    EXPECT_EQ(0u, hull);
    EXPECT_EQ(7u, shield);
    EXPECT_EQ(hull, again);
    EXPECT_EQ(16u, prefix);
    const std::string buffer(tree.GetStringBuffer().data(), tree.GetStringBuffer().size());
    // The explicit length 21 keeps the embedded terminators, where a plain literal would end at
    // the first one.
    EXPECT_EQ(std::string("m_Hull\0m_Shield\0m_Hu\0", 21), buffer);
    EXPECT_STREQ("m_Shield", tree.GetString(shield));
    // An offset beyond the 21 bytes in the buffer reads as empty text.
    EXPECT_STREQ("", tree.GetString(500));
}

TEST(TypeTree, SetByteOffsetFillsTheGapWithNone)
{
    SampleTree sample;
    // Position 3 is a2, so the offset list grows to four entries and positions 0 to 2 are filled
    // with 0xFFFFFFFF. The node c1 at position 6 lies past the end of the list and reports the
    // same value.
    sample.tree.SetByteOffset(3, 8);
    const dynamic_array<uint32_t>& offsets = sample.tree.GetByteOffsets();
    ASSERT_EQ(4u, offsets.size());
    EXPECT_EQ(0xFFFFFFFFu, offsets[0]);
    EXPECT_EQ(0xFFFFFFFFu, offsets[2]);
    EXPECT_EQ(8u, sample.a2.GetByteOffset());
    EXPECT_EQ(0xFFFFFFFFu, sample.c1.GetByteOffset());
}

TEST(TypeTree, IteratorsWalkTheFlatTree)
{
    SampleTree s;
    const TypeTreeIterator root = s.tree.Root();
    EXPECT_EQ(s.a, root.FirstChild());
    EXPECT_EQ(s.b, s.a.Next());
    EXPECT_EQ(s.c, s.b.Next());
    EXPECT_TRUE(s.c.Next().IsNull());
    // a2 is the last of its siblings: the scan stops at b, one level up.
    EXPECT_TRUE(s.a2.Next().IsNull());
    // Two ways to have no child: b is followed by c on its own level, while c1 is the last node in
    // the list.
    EXPECT_TRUE(s.b.FirstChild().IsNull());
    EXPECT_TRUE(s.c1.FirstChild().IsNull());
    EXPECT_EQ(s.c, root.LastChild());
    EXPECT_EQ(s.a2, s.a.LastChild());
    EXPECT_TRUE(s.b.LastChild().IsNull());
    EXPECT_EQ(s.a, s.a2.Father());
    EXPECT_EQ(s.c, s.c1.Father());
    EXPECT_EQ(root, s.c.Father());
    EXPECT_TRUE(root.Father().IsNull());
    EXPECT_STREQ("a1", s.a1.GetName());
    EXPECT_STREQ("Vector3f", s.a.GetType());
}

TEST(TypeTree, FindByPathMatchesWholeNames)
{
    SampleTree s;
    struct Case
    {
        const char* path;
        TypeTreeIterator expected;
    };
    // A path is matched step by step from the children of the root. So a1 alone fails because it
    // sits under a, c.c fails although it begins c1, and an empty path or an empty last step finds
    // nothing.
    const Case cases[] = {
        {"a", s.a}, {"a.a2", s.a2}, {"c.c1", s.c1}, {"b", s.b}, {"a.a3", {}},
        {"a1", {}}, {"c.c", {}},    {"", {}},       {"a.", {}}, {"b.x", {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.expected, s.tree.Root().FindByPath(test.path)) << test.path;
}

TEST(TypeTree, EqualityComparesLayoutButOnlyTheAlignBitOfMetaFlags)
{
    struct Case
    {
        const char* what;
        void (*change)(SampleTree&);
        bool equal;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. 0x8041 leaves out
    // bit 0x4000, the one flag that counts for equality.
    const Case cases[] = {
        {"identical", [](SampleTree&) {}, true},
        {"other meta bits", [](SampleTree& s) { s.tree.GetNodes()[s.b.GetPosition()].m_MetaFlag |= 0x8041; }, true},
        {"index", [](SampleTree& s) { s.tree.GetNodes()[s.b.GetPosition()].m_Index = 9; }, true},
        {"align bit", [](SampleTree& s) { s.tree.GetNodes()[s.b.GetPosition()].m_MetaFlag |= 0x4000; }, false},
        {"byte size", [](SampleTree& s) { s.tree.GetNodes()[s.a1.GetPosition()].m_ByteSize = 8; }, false},
        {"version", [](SampleTree& s) { s.tree.GetNodes()[s.c1.GetPosition()].m_Version = 2; }, false},
        {"field name",
         [](SampleTree& s) { s.tree.SetString(s.tree.GetNodes()[s.a2.GetPosition()].m_NameStrOffset, "a3"); }, false},
        {"type name",
         [](SampleTree& s) { s.tree.SetString(s.tree.GetNodes()[s.b.GetPosition()].m_TypeStrOffset, "float"); }, false},
        {"extra child", [](SampleTree& s) { AddNamed(s.tree, s.c, "c2"); }, false},
    };
    for (const Case& test : cases)
    {
        // Both trees are rebuilt for each case so that changes do not pile up.
        SampleTree reference;
        SampleTree changed;
        test.change(changed);
        EXPECT_EQ(test.equal, IsTypeTreeEqual(reference.tree.Root(), changed.tree.Root())) << test.what;
        // The swapped order matters for the extra child, which must be noticed whichever side has
        // it.
        EXPECT_EQ(test.equal, IsTypeTreeEqual(changed.tree.Root(), reference.tree.Root())) << test.what;
    }
}

TEST(TypeTree, EqualityResolvesNamesOfEitherKind)
{
    // The same text as a common reference in one tree and an own string in the other.
    TypeTree common(kMemTest);
    common.SetString(common.GetNodes()[0].m_TypeStrOffset, "int");
    TypeTree own(kMemTest);
    // The text is placed by hand because SetString would choose the common reference. Byte 0 stays
    // a terminator, so the root's untouched name offset 0 still reads as empty and matches the
    // other tree; the type text follows at offset 1.
    own.GetStringBuffer().resize_initialized(5, '\0');
    std::memcpy(own.GetStringBuffer().data() + 1, "int", 4);
    own.GetNodes()[0].m_TypeStrOffset = 1;
    EXPECT_TRUE(IsTypeTreeEqual(common.Root(), own.Root()));
}
