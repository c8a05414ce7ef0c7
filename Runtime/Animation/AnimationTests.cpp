#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
dynamic_array<uint8_t> ComponentBytes(const AnimationComponentRecord& record, bool bigEndian = false)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAnimationComponent(record, bigEndian, bytes);
    return bytes;
}

// A std::vector compares by content and the test library can print it when a comparison fails.
std::vector<uint8_t> ComponentVector(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class AnimationFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
};

// Compares the component's own output with the record writer's bytes, then checks sizes and
// padding by offset, so an error shared by both writers still shows up.
TEST_F(AnimationFieldsTest, TwoClipsTakeFourPlusTwiceTwelveBytesAndTheFlagsPadWithZeros)
{
    AnimationComponentRecord record;
    record.animation = {5, 0};
    record.animations = {{5, 0}, {6, 0}};
    record.wrapMode = 2;
    record.playAutomatically = false;
    record.animatePhysics = true;
    record.cullingType = 1;
    const dynamic_array<uint8_t> stored = ComponentBytes(record);
    Animation animation(kMemTest);
    ReadObjectBytes(animation, stored);
    ASSERT_EQ(2u, animation.m_Animations.size());
    EXPECT_EQ(6, animation.m_Animations[1].GetInstanceID());
    EXPECT_FALSE(animation.m_PlayAutomatically);
    EXPECT_TRUE(animation.m_AnimatePhysics);

    const dynamic_array<uint8_t> written = WriteObjectBytes(animation);
    EXPECT_EQ(ComponentVector(stored), ComponentVector(written));
    // Behaviour (12 + 4), the default clip (12), then the list's count and its two references.
    constexpr size_t kList = 16 + 12;
    // The list starts at 28 and the wrap mode at 28 + 4 + 24 = 56. Wrap mode, padded flags and
    // culling type take 4 bytes each, which makes 68 in all.
    constexpr size_t kWrap = kList + 4 + 2 * 12;
    uint32_t count = 0;
    std::memcpy(&count, written.data() + kList, 4);
    EXPECT_EQ(2u, count);
    ASSERT_EQ(kWrap + 4 + 4 + 4, written.size());
    // Offset 60 holds the play flag and 61 the physics flag; 62 and 63 are padding and must be
    // zero for the output to be repeatable.
    EXPECT_EQ(0, written[kWrap + 4]);
    EXPECT_EQ(1, written[kWrap + 5]);
    EXPECT_EQ(0, written[kWrap + 6]);
    EXPECT_EQ(0, written[kWrap + 7]);
}

// The folding has to happen in every reader, so each stored value goes through the plain, the
// swapped and the type-tree path.
TEST_F(AnimationFieldsTest, CullingTypesTwoAndThreeReadAsOneInEveryReadingKind)
{
    struct Case
    {
        int32_t stored;
        int32_t read;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 1}})
    {
        AnimationComponentRecord record;
        record.cullingType = c.stored;
        Animation streamed(kMemTest);
        ReadObjectBytes(streamed, ComponentBytes(record));
        EXPECT_EQ(c.read, streamed.m_CullingType) << "stored " << c.stored;
        Animation swapped(kMemTest);
        ReadSwappedObjectBytes(swapped, ComponentBytes(record, true));
        EXPECT_EQ(c.read, swapped.m_CullingType) << "stored " << c.stored;
        Animation source(kMemTest);
        // Set directly on the field, because folding happens on reading and would otherwise
        // replace 2 or 3 before the checked read.
        source.m_CullingType = c.stored;
        Animation checked(kMemTest);
        ASSERT_TRUE(SafeReadObject(source, checked));
        EXPECT_EQ(c.read, checked.m_CullingType) << "stored " << c.stored;
    }
}

// The component as version 2 stored it: a visibility flag after the wrap mode and, when asked, a culling type.
class VersionTwoAnimation : public Behaviour
{
public:
    VersionTwoAnimation(bool storesVisibility, bool visible, bool storesCullingType, int32_t cullingType)
        : Behaviour(kMemTest), m_StoresVisibility(storesVisibility), m_Visible(visible),
          m_StoresCullingType(storesCullingType), m_CullingType(cullingType)
    {
    }
    // Claims Animation's type, and the root node below uses its name too, so the reader takes this
    // object's data for a stored Animation.
    const TypeRecord* GetType() const override { return &TypeOf::Animation; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "Animation", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

protected:
    // The object only supplies bytes, so it joins no manager.
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The stored version is what sends the reader down its upgrade path; the field order below
        // is the old layout and must stay as it is.
        transfer.SetVersion(2);
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        if (m_StoresVisibility)
            transfer.Transfer(m_Visible, "m_AnimateOnlyIfVisible");
        // Pads the one-byte flag to four bytes, so the culling type starts on an aligned offset.
        transfer.Align();
        if (m_StoresCullingType)
            transfer.Transfer(m_CullingType, "m_CullingType");
    }
    // Not touched by the cases; reading 4 back shows that the fields around the old flag still
    // line up.
    int32_t m_WrapMode = 4;
    bool m_StoresVisibility;
    bool m_Visible;
    bool m_StoresCullingType;
    int32_t m_CullingType;
};

TEST_F(AnimationFieldsTest, VersionTwoVisibilityBecomesTheCullingTypeUnlessOneIsStored)
{
    struct Case
    {
        bool storesVisibility;
        bool visible;
        bool storesCullingType;
        int32_t cullingType;
        int32_t read;
    };
    // In the last case visibility gives 0 first, then the stored 3 replaces it and folds to 1. In
    // the third nothing is stored and the result is still 0.
    const Case cases[] = {
        {true, true, false, 0, 1},
        {true, false, false, 0, 0},
        {false, false, false, 0, 0},
        // A stored culling type read afterwards overrides, and is then folded.
        {true, true, true, 0, 0},
        {true, false, true, 3, 1},
    };
    for (const Case& c : cases)
    {
        VersionTwoAnimation stored(c.storesVisibility, c.visible, c.storesCullingType, c.cullingType);
        Animation read(kMemTest);
        // Starts at 1, so an expected 0 proves that the read really set the field.
        read.m_CullingType = 1;
        ASSERT_TRUE(SafeReadObject(stored, read));
        EXPECT_EQ(c.read, read.m_CullingType)
            << c.storesVisibility << c.visible << c.storesCullingType << c.cullingType;
        EXPECT_EQ(4, read.m_WrapMode);
    }
    // A current component without the field keeps its culling type, folded all the same.
    Animation source(kMemTest);
    Animation read(kMemTest);
    read.m_CullingType = 3;
    TypeTree tree(kMemTest);
    GenerateTypeTree(source, tree, 0);
    ASSERT_TRUE(SafeReadObjectBytes(tree, WriteObjectBytes(source), read));
    EXPECT_EQ(0, read.m_CullingType);
}

// Returns each identifier unchanged, so logging the visits does not alter the references.
class ComponentReferenceLog : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        visits.push_back(instanceID);
        return instanceID;
    }
    std::vector<int32_t> visits;
};

TEST_F(AnimationFieldsTest, TheRemapperVisitsTheDefaultClipThenTheListInOrder)
{
    AnimationComponentRecord record;
    record.animation = {21, 0};
    record.animations = {{22, 0}, {23, 0}};
    Animation animation(kMemTest);
    ReadObjectBytes(animation, ComponentBytes(record));
    ComponentReferenceLog log;
    RemapObjectReferences(animation, log);
    // The base class may visit references of its own first, so only the last three visits are
    // compared.
    ASSERT_GE(log.visits.size(), 3u);
    EXPECT_EQ((std::vector<int32_t>{21, 22, 23}), std::vector<int32_t>(log.visits.end() - 3, log.visits.end()));
}
} // namespace
