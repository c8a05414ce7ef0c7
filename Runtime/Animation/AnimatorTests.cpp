/*
 * Checks the animator's stored form: its defaults, older layouts, the bytes in both byte orders,
 * the type tree and the remapping of references. StoredAnimator poses as an older writer: its
 * Transfer yields both a type tree and the bytes, and ReadStored feeds the two to a fresh
 * animator. The later tests use AnimatorRecord or the animator's own transfer instead. Animators
 * come from the fixture's Make, are attached to no game object and are freed in TearDown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Tools/Serialize/AnimatorControllerWriter.h"

namespace
{
// An animator as versions 2 and 3 store it; version 2 said "animate physics" with a bool of its own.
struct StoredAnimator
{
    // A plain member and not a constant, so that one struct can pose as versions 1 to 3.
    int version = 2;
    bool storesAnimatePhysics = true;
    PPtr<GameObject> m_GameObject;
    bool m_Enabled = true;
    AvatarReference m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_AnimatePhysics = false;
    bool m_HasTransformHierarchy = true;

    static const char* GetTypeString() { return "Animator"; }
    // The same function produces the tree and the bytes, so the two agree whatever the switches
    // say. The calls run in stored order, and Align pads to 4 bytes: after the root motion
    // switches that means three bools and one pad byte with the physics flag, two and two without
    // it.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(m_GameObject, "m_GameObject");
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(m_Avatar, "m_Avatar");
        transfer.Transfer(m_Controller, "m_Controller");
        transfer.Transfer(m_CullingMode, "m_CullingMode");
        transfer.Transfer(m_UpdateMode, "m_UpdateMode");
        transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion");
        transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending");
        // Leaving the field out differs from storing false: it is absent from the tree too, so the
        // reader finds no value for it.
        if (storesAnimatePhysics)
            transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
        transfer.Align();
        transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy");
        transfer.Align();
    }
};

class AnimatorTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    // The fixture remembers each animator and frees it in TearDown, so a test may make several and
    // must not destroy them itself.
    Animator& Make()
    {
        auto* animator = static_cast<Animator*>(Object::Produce(&TypeOf::Animator, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(animator);
        return *animator;
    }

    // Reads `stored` into a fresh animator through the stored form's own type tree.
    Animator& ReadStored(StoredAnimator& stored)
    {
        TypeTree tree(kMemTest);
        GenerateAnimationRecordTree(stored, tree);
        const dynamic_array<uint8_t> bytes = WriteAnimationRecord(stored);
        Animator& animator = Make();
        EXPECT_TRUE(SafeReadObjectBytes(tree, bytes, animator));
        return animator;
    }

    std::vector<Object*> m_Objects;
};
} // namespace

// A field keeps these values when the stored layout has no entry for it, as the sampling switch
// does in the test of older layouts.
TEST_F(AnimatorTest, DefaultsOfAFreshAnimator)
{
    const Animator& animator = Make();
    EXPECT_EQ(Animator::kCullAlwaysAnimate, animator.GetCullingMode());
    EXPECT_EQ(Animator::kUpdateNormal, animator.GetUpdateMode());
    EXPECT_FALSE(animator.GetApplyRootMotion());
    EXPECT_FALSE(animator.GetLinearVelocityBlending());
    EXPECT_TRUE(animator.GetHasTransformHierarchy());
    EXPECT_TRUE(animator.GetAllowConstantClipSamplingOptimization());
}

// Below version 3 the bool alone decides: set gives kUpdateAnimatePhysics, clear or absent gives
// kUpdateNormal, and the stored mode is overridden. The second row shows it, with 2 stored and
// Normal expected. In version 3 the stored mode counts, so 2 reads as kUpdateUnscaledTime even
// beside a flag that is set.
TEST_F(AnimatorTest, OldestLayoutTurnsAnimatePhysicsIntoTheUpdateMode)
{
    struct Case
    {
        const char* name;
        int version;
        bool storesAnimatePhysics;
        bool animatePhysics;
        int32_t storedUpdateMode;
        int32_t updateMode;
    };
    const Case cases[] = {
        {"version 2, animate physics", 2, true, true, 0, Animator::kUpdateAnimatePhysics},
        {"version 2, no animate physics", 2, true, false, 2, Animator::kUpdateNormal},
        {"version 2, field missing", 2, false, false, 2, Animator::kUpdateNormal},
        {"version 1, animate physics", 1, true, true, 2, Animator::kUpdateAnimatePhysics},
        {"version 3 keeps its mode", 3, false, false, 2, Animator::kUpdateUnscaledTime},
        {"version 3 ignores a stray flag", 3, true, true, 2, Animator::kUpdateUnscaledTime},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StoredAnimator stored;
        stored.version = test.version;
        stored.storesAnimatePhysics = test.storesAnimatePhysics;
        stored.m_AnimatePhysics = test.animatePhysics;
        stored.m_UpdateMode = test.storedUpdateMode;
        // These three differ from a fresh animator's values, so a field lost on the way would
        // show.
        stored.m_CullingMode = Animator::kCullCompletely;
        stored.m_ApplyRootMotion = true;
        stored.m_HasTransformHierarchy = false;
        const Animator& animator = ReadStored(stored);
        EXPECT_EQ(test.updateMode, animator.GetUpdateMode());
        EXPECT_EQ(Animator::kCullCompletely, animator.GetCullingMode());
        EXPECT_TRUE(animator.GetApplyRootMotion());
        EXPECT_FALSE(animator.GetHasTransformHierarchy());
        // Not stored: the default stays.
        EXPECT_TRUE(animator.GetAllowConstantClipSamplingOptimization());
    }
}

// Of the 40 bytes the two references take 12 each and the two modes 4 each, which leaves 8 for
// four bools and their padding. A change of that sum means that the stored layout has changed.
TEST_F(AnimatorTest, FieldsAfterTheBaseTakeFortyBytesAndReadBackInBothByteOrders)
{
    AnimatorRecord record;
    // The first number of the pair is what the animator reports as the instance ID after reading,
    // here 31 and below 32.
    record.avatar = {31, 0};
    record.controller = {32, 0};
    record.cullingMode = Animator::kCullUpdateTransforms;
    record.updateMode = Animator::kUpdateUnscaledTime;
    record.linearVelocityBlending = true;
    record.allowConstantClipSamplingOptimization = false;
    dynamic_array<uint8_t> little(kMemTest);
    WriteAnimator(record, false, little);
    // The behaviour's game object (4 + 8) and enabled flag with its pad come first.
    EXPECT_EQ(size_t(12 + 4 + 40), little.size());
    dynamic_array<uint8_t> big(kMemTest);
    WriteAnimator(record, true, big);
    for (const bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped);
        Animator& animator = Make();
        if (swapped)
            ReadSwappedObjectBytes(animator, big);
        else
            ReadObjectBytes(animator, little);
        EXPECT_EQ(31, animator.GetAvatar().GetInstanceID());
        EXPECT_EQ(32, animator.GetController().GetInstanceID());
        EXPECT_EQ(Animator::kCullUpdateTransforms, animator.GetCullingMode());
        EXPECT_EQ(Animator::kUpdateUnscaledTime, animator.GetUpdateMode());
        EXPECT_TRUE(animator.GetLinearVelocityBlending());
        EXPECT_TRUE(animator.GetHasTransformHierarchy());
        EXPECT_FALSE(animator.GetAllowConstantClipSamplingOptimization());
        // Writing uses the machine's own byte order, so even after the swapped read the result
        // must equal the little-endian bytes. That also covers fields without a check of their own
        // above.
        const dynamic_array<uint8_t> written = WriteObjectBytes(animator);
        EXPECT_EQ(std::vector<uint8_t>(little.begin(), little.end()),
                  std::vector<uint8_t>(written.begin(), written.end()));
    }
}

TEST_F(AnimatorTest, TypeTreeMarksTheSwitchesAndReadsItsOwnStreamBack)
{
    Animator& stored = Make();
    stored.SetUpdateMode(Animator::kUpdateAnimatePhysics);
    stored.SetApplyRootMotion(true);
    // Nothing has to exist under ID 77; the reference is only compared by number.
    stored.SetController(PPtr<RuntimeAnimatorController>(77));
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    EXPECT_EQ(3, tree.Root().GetNode().m_Version);
    for (const char* name : {"m_ApplyRootMotion", "m_LinearVelocityBlending", "m_HasTransformHierarchy",
                             "m_AllowConstantClipSamplingOptimization"})
    {
        const TypeTreeIterator node = FindAnimationTreeNode(tree.Root(), name);
        EXPECT_STREQ("bool", node.GetType()) << name;
        // Masked to a single bit, so the other flags of these nodes play no part.
        EXPECT_EQ(0x800000u, node.GetNode().m_MetaFlag & 0x800000u) << name;
    }
    EXPECT_STREQ("PPtr<Avatar>", FindAnimationTreeNode(tree.Root(), "m_Avatar").GetType());
    EXPECT_STREQ("PPtr<RuntimeAnimatorController>", FindAnimationTreeNode(tree.Root(), "m_Controller").GetType());
    Animator& read = Make();
    // The second animator starts from the defaults, and the three values set on the first all
    // differ from them, so finding them here proves that they went through the stream.
    ASSERT_TRUE(SafeReadObject(stored, read));
    EXPECT_EQ(Animator::kUpdateAnimatePhysics, read.GetUpdateMode());
    EXPECT_TRUE(read.GetApplyRootMotion());
    EXPECT_EQ(77, read.GetController().GetInstanceID());
}

// The log records the IDs it is handed and answers each reference checked here with its ID plus
// 1000, so 5 comes back as 1005. The leading 0 is the game object reference, empty since the
// animator is attached to none. The order is that of the stored fields, so moving a field changes
// the expected list.
TEST_F(AnimatorTest, RemapHandsOverTheAvatarAndTheController)
{
    AnimationReferenceLog log;
    Animator& animator = Make();
    animator.SetAvatar(AvatarReference(5));
    animator.SetController(PPtr<RuntimeAnimatorController>(6));
    RemapObjectReferences(animator, log);
    EXPECT_EQ((std::vector<int32_t>{0, 5, 6}), log.VisitedIDs());
    EXPECT_EQ(1005, animator.GetAvatar().GetInstanceID());
    EXPECT_EQ(1006, animator.GetController().GetInstanceID());
}
