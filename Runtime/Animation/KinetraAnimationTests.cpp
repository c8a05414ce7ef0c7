/*
 * Tests the animation module from publishing to clean-up, the stepping of its update lists, the
 * bone lookup for skinning, the keys of animation bindings, and how an animator binds to an
 * avatar's rig or to its own empty one. ModuleScope publishes the module for one test and restores
 * the earlier interface afterwards. The fixture adds animators and avatars to the rig of
 * AnimatorRigTest. List tests use bare nodes in place of components, and everything they put in
 * global slots has to be taken out again before their locals end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorBindingTestSupport.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animation/LegacyAnimationUpdate.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Testing/LogCapture.h"

namespace
{
const char kBoneMessage[] =
    "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated in "
    "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.";

// Fills the avatar's name into the expected text, the way the lookup builds its message from
// GetName.
std::string BoneMessage(const char* avatar)
{
    std::string text = kBoneMessage;
    text.replace(text.find("%s"), 2, avatar);
    return text;
}

// The module as the engine's start-up publishes it; whatever was published before comes back after.
class ModuleScope
{
public:
    // Needs no live KinetraAnimation beforehand: Initialize would return early on it and the slot
    // cleared here would stay null.
    ModuleScope() : m_Previous(GetIAnimation())
    {
        SetIAnimation(nullptr);
        KinetraAnimation::Initialize();
    }
    ~ModuleScope()
    {
        // Cleanup leaves the slot null, so the earlier interface is put back after it.
        KinetraAnimation::Cleanup();
        SetIAnimation(m_Previous);
    }
    ModuleScope(const ModuleScope&) = delete;
    ModuleScope& operator=(const ModuleScope&) = delete;

private:
    IAnimation* m_Previous;
};

class KinetraAnimationTest : public AnimatorRigTest
{
protected:
    void SetUp() override
    {
        AnimatorRigTest::SetUp();
        EnsureAllTypesInitialized();
    }
    void TearDown() override
    {
        // Avatars go before the base class takes down its rig, the reverse of the set-up order.
        for (Avatar* avatar : m_Avatars)
            DestroyAndFreeObject(avatar);
        AnimatorRigTest::TearDown();
    }

    // An animator attached to an active object binds at once, so a test that needs another
    // starting state has to call ClearBindings or set the state up before attaching.
    Animator& AttachAnimator(Transform& transform)
    {
        auto* animator = static_cast<Animator*>(Object::Produce(&TypeOf::Animator, 0, kMemTest, kCreateObjectDefault));
        transform.GetGameObject().AttachComponent(*animator);
        return *animator;
    }

    // An avatar asset over the rig's skeleton.
    Avatar& MakeAvatar(const char* name)
    {
        auto* avatar = static_cast<Avatar*>(Object::Produce(&TypeOf::Avatar, 0, kMemTest, kCreateObjectDefault));
        avatar->SetName(name);
        // The rig is built in the avatar's own blob allocator and handed to that avatar, so an
        // animator using it only borrows it.
        kinetra::AvatarConstant* rig = kinetra::CreateAvatarConstant(skeleton, nullptr, nullptr, nullptr, nullptr, -1,
                                                                     kinetra::xform(), avatar->GetBlobAllocator());
        avatar->SetAvatarConstant(rig, 1);
        m_Avatars.push_back(avatar);
        return *avatar;
    }

    // What MakeAvatar produced; TearDown destroys these, so tests must not free the references
    // they get.
    std::vector<Avatar*> m_Avatars;
};

// A binding that takes one attribute and counts what it is asked.
class OneAttributeBinding final : public IAnimationBinding
{
public:
    explicit OneAttributeBinding(const char* attribute) : m_Attribute(attribute) {}
    float ReadFloat(const BoundCurve&) const override { return 0.0f; }
    void WriteFloat(const BoundCurve&, float) const override {}
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    bool MatchAttribute(const char* attribute, bool, GenericBinding&) const override
    {
        ++asked;
        return m_Attribute == attribute;
    }
    int32_t BindCurve(Object*, const GenericBinding&, int32_t&) const override { return kAnimatedFloatValueType; }

    // Counts each MatchAttribute call, whether or not the attribute is taken. Mutable because the
    // interface makes that method const.
    mutable int asked = 0;

private:
    std::string m_Attribute;
};
} // namespace

TEST(KinetraAnimationModule, IsPublishedWithItsSlotsAtStartUpAndWithdrawnAtCleanUp)
{
    IAnimation* previous = GetIAnimation();
    SetIAnimation(nullptr);
    // Points into the live slot table, so the same pointer shows the hooks after start-up and
    // their absence after clean-up.
    PlayerLoopFunction* frame = GetPlayerLoopSlots().frame;
    KinetraAnimation::Initialize();
    IAnimation* module = GetIAnimation();
    EXPECT_NE(nullptr, dynamic_cast<KinetraAnimation*>(module));
    EXPECT_NE(nullptr, GetAnimationUpdateLists());
    EXPECT_EQ(&AnimationUpdateHook, frame[kAnimatorFixedUpdate]);
    EXPECT_EQ(&AnimationUpdateHook, frame[kAnimatorUpdate]);
    EXPECT_EQ(&StepLegacyAnimation, GetAnimationListStep());
    EXPECT_EQ(&OnLegacyAnimationClipChanged, GetAnimationClipChangedCallback());
    EXPECT_NE(nullptr, dynamic_cast<AnimationStateNetworkProvider*>(GetAnimationStateNetworkProvider()));
    KinetraAnimation::Initialize();
    EXPECT_EQ(module, GetIAnimation()) << "a second start-up keeps the module";

    KinetraAnimation::Cleanup();
    EXPECT_EQ(nullptr, GetIAnimation());
    EXPECT_EQ(nullptr, GetAnimationUpdateLists());
    EXPECT_EQ(nullptr, frame[kAnimatorFixedUpdate]);
    EXPECT_EQ(nullptr, frame[kAnimatorUpdate]);
    EXPECT_EQ(nullptr, GetAnimationListStep());
    EXPECT_EQ(nullptr, GetAnimationClipChangedCallback());
    EXPECT_EQ(nullptr, GetAnimationStateNetworkProvider());
    // A second clean-up finds no module and returns early; only then is the earlier interface put
    // back.
    KinetraAnimation::Cleanup();
    SetIAnimation(previous);
}

// Through the frame loop with only the module's slots: each list steps in its own kind of step.
TEST(KinetraAnimationModule, TheFrameSlotStepsTheFrameListAndTheFixedSlotOnlyTheFixedList)
{
    // Static because the time source and the step are lambdas without captures, which can reach
    // statics but not locals.
    static double s_Now = 10.0;
    // The initialiser above runs once per process, so a repeated run of the test needs this reset.
    s_Now = 10.0;
    SetTimeSinceStartupSource([] { return s_Now; });
    TimeManager time(kMemTest);
    time.ResetTime(true);
    SetManagerByIndex(ManagerContext::kTimeManager, &time);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    const PlayerLoopSlots saved = slots;
    // Emptied before the module starts, so that Initialize adds its hooks to a bare table;
    // clearing it later would wipe them.
    slots = PlayerLoopSlots{};
    slots.frame[kUpdateFrameTime] = [] { GetTimeManager().Update(); };
    ModuleScope module;
    struct Step
    {
        bool fixedList;
        bool inFixedStep;
    };
    static std::vector<Step> s_Steps;
    s_Steps.clear();
    AnimationListNode frameNode;
    AnimationListNode fixedNode;
    // The node's own address poses as its component. Nothing may use it as a Behaviour; the step
    // only casts it back to see which node it was.
    frameNode.component = reinterpret_cast<Behaviour*>(&frameNode);
    fixedNode.component = reinterpret_cast<Behaviour*>(&fixedNode);
    frameNode.InsertBefore(GetAnimationUpdateLists()->frame);
    fixedNode.InsertBefore(GetAnimationUpdateLists()->fixedStep);
    static AnimationListNode* s_Fixed = nullptr;
    s_Fixed = &fixedNode;
    // Replaces the step that Initialize installed, which would treat the nodes' addresses as real
    // components.
    SetAnimationListStep(
        [](Behaviour& component, double)
        {
            s_Steps.push_back(
                {reinterpret_cast<AnimationListNode*>(&component) == s_Fixed, GetTimeManager().IsInFixedStep()});
        });
    PlayerLoop();
    s_Now += 0.05;
    PlayerLoop();
    // All globals are restored before the first ASSERT, which leaves the test when it fails. The
    // time manager and the nodes are locals, so nothing global may still point to them by then.
    slots = saved;
    SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
    SetTimeSinceStartupSource(nullptr);
    SetAnimationListStep(nullptr);
    // The nodes leave while the module is still up; its destructor runs at the end of the test and
    // withdraws the lists.
    frameNode.Unlink();
    fixedNode.Unlink();

    ASSERT_TRUE(IsWorldPlayingThisFrame());
    size_t frameSteps = 0;
    for (const Step& step : s_Steps)
    {
        // Holds both ways: a fixed-list node may step only inside a fixed step, and a frame-list
        // node only outside one.
        EXPECT_EQ(step.fixedList, step.inFixedStep);
        frameSteps += step.fixedList ? 0 : 1;
    }
    EXPECT_EQ(2u, frameSteps) << "once a frame";
    EXPECT_EQ(2u, s_Steps.size() - frameSteps) << "once per fixed step: 50 ms in steps of 20";
}

// Components stand in as their nodes; what each does during its step is scripted.
TEST(KinetraAnimationModule, APassStepsEachNodeOnceAndLeavesOutWhatLeftAndWhatJoined)
{
    struct Script
    {
        // Four of these start in the list; the fifth stays outside until node 0's step inserts it.
        AnimationListNode nodes[5];
        AnimationListNode* head = nullptr;
        std::vector<int> stepped;
        std::vector<double> times;
    };
    // Lets the captureless step reach the local script; cleared again at the end.
    static Script* s_Script = nullptr;
    Script script;
    s_Script = &script;
    AnimationListNode head;
    script.head = &head;
    for (int i = 0; i < 4; ++i)
    {
        script.nodes[i].component = reinterpret_cast<Behaviour*>(&script.nodes[i]);
        script.nodes[i].InsertBefore(head);
    }
    script.nodes[4].component = reinterpret_cast<Behaviour*>(&script.nodes[4]);
    const AnimationListStep step = [](Behaviour& component, double time)
    {
        Script& s = *s_Script;
        // Each component is its node's own address, so the distance from the start of the array is
        // the node's index.
        const int index = static_cast<int>(reinterpret_cast<AnimationListNode*>(&component) - s.nodes);
        s.stepped.push_back(index);
        s.times.push_back(time);
        // Node 0 removes node 2, which has not had its turn, and adds node 4 at the tail. Node 1
        // then removes itself during its own step. That leaves 0, 1 and 3 as the nodes stepped in
        // this pass.
        if (index == 0)
        {
            // Disables a later one before its turn and enables a fifth.
            s.nodes[2].Unlink();
            s.nodes[4].InsertBefore(*s.head);
        }
        if (index == 1)
            s.nodes[1].Unlink(); // leaves by itself
    };
    StepAnimationList(head, 2.5, step);
    EXPECT_EQ((std::vector<int>{0, 1, 3}), script.stepped);
    EXPECT_EQ((std::vector<double>(3, 2.5)), script.times);

    // The list holds, in order, what is still in it: the fifth joined before those put back after it.
    std::vector<int> order;
    // Walks the ring from the node after the head until it is back at the head. Node 0 stands
    // before 4, so it was in the list again by the time its own step inserted 4 at the tail; put
    // back after the step, it would have come second.
    for (AnimationListNode* node = head.next; node != &head; node = node->next)
        order.push_back(static_cast<int>(node - script.nodes));
    EXPECT_EQ((std::vector<int>{0, 4, 3}), order);

    // Cleared so that the second pass is recorded by itself.
    script.stepped.clear();
    StepAnimationList(head, 3.0,
                      [](Behaviour& component, double) {
                          s_Script->stepped.push_back(
                              static_cast<int>(reinterpret_cast<AnimationListNode*>(&component) - s_Script->nodes));
                      });
    EXPECT_EQ((std::vector<int>{0, 4, 3}), script.stepped) << "the joined one steps from the next pass";
    // Takes out the first node until the head is alone, so that no links remain when the locals
    // end.
    while (head.IsInList())
        head.next->Unlink();
    s_Script = nullptr;
}

TEST_F(KinetraAnimationTest, BoneIndicesComeFromTheBoundSkeletonAndTheFirstMissStopsWithOneMessage)
{
    ModuleScope module;
    Animator& animator = AttachAnimator(*root);
    Avatar& avatar = MakeAvatar("Hero");
    animator.SetAvatar(AvatarReference(avatar.GetInstanceID()));
    IAnimation& animation = *GetIAnimation();

    // Hash 0 stands for the skeleton's root. In this rig the root is node 0, Hips is 1 and
    // Hips/Spine is 2, so the expected answer 2, 0, 1 follows the order of the request and not
    // that of the skeleton.
    const uint32_t bones[] = {PathHash("Hips/Spine"), 0, PathHash("Hips")};
    // 99 is no node of this small rig, so an entry that still holds it was never written.
    uint16_t indices[3] = {99, 99, 99};
    ASSERT_TRUE(animation.GetBoneIndices(animator, bones, 3, indices));
    EXPECT_EQ((std::vector<uint16_t>{2, 0, 1}), std::vector<uint16_t>(indices, indices + 3));
    // With a count of zero the loop never runs, so the null output is not touched. The animator
    // still has to have a skeleton for this to succeed.
    EXPECT_TRUE(animation.GetBoneIndices(animator, bones, 0, nullptr)) << "no bones";

    const uint32_t missing[] = {PathHash("Hips"), PathHash("Tail"), PathHash("Hips/Spine")};
    uint16_t partial[3] = {99, 99, 99};
    LogCapture log;
    EXPECT_FALSE(animation.GetBoneIndices(animator, missing, 3, partial));
    // Hips is written as 1, Tail misses and ends the loop. Hips/Spine would have been found, but
    // its entry keeps 99 because it is never looked up.
    EXPECT_EQ((std::vector<uint16_t>{1, 99, 99}), std::vector<uint16_t>(partial, partial + 3));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(BoneMessage("Hero"), log.Messages()[0].text);
    EXPECT_EQ(avatar.GetInstanceID(), log.Messages()[0].instanceID);
}

TEST_F(KinetraAnimationTest, BoneIndicesNeedABoundSkeleton)
{
    ModuleScope module;
    IAnimation& animation = *GetIAnimation();
    const uint32_t bones[] = {PathHash("Hips")};
    uint16_t index = 99;
    LogCapture log;

    // The owned rig of an animator without avatar has no skeleton.
    Animator& plain = AttachAnimator(*root);
    // This animator is bound, but its rig has no skeleton to search, so the call ends before the
    // loop.
    EXPECT_FALSE(animation.GetBoneIndices(plain, bones, 1, &index));
    Animator& optimised = AttachAnimator(*hips);
    // Set before the bindings are cleared: with no hierarchy and no avatar there is nothing to
    // bind to again, so this animator has no rig at all.
    optimised.SetHasTransformHierarchy(false);
    optimised.ClearBindings();
    EXPECT_FALSE(animation.GetBoneIndices(optimised, bones, 1, &index));
    // A Transform is a component too, but not an animator, so the type check turns it away.
    EXPECT_FALSE(animation.GetBoneIndices(*root, bones, 1, &index)) << "not an animator";
    EXPECT_EQ(99, index);
    // These refusals are silent; the error message is kept for a bone that an existing skeleton
    // does not contain.
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(nullptr, animation.GetEvaluationFence(plain).group);
}

TEST_F(KinetraAnimationTest, WithoutAvatarOrHierarchyTheAnimatorStaysUnboundAndTriesAgain)
{
    Animator& animator = AttachAnimator(*root);
    animator.SetHasTransformHierarchy(false);
    // Attaching already bound the animator to an owned rig; this drops that binding so that
    // EnsureBound has to start afresh.
    animator.ClearBindings();
    EXPECT_FALSE(animator.EnsureBound());
    // Asked twice to show that a failed try leaves nothing behind that a later one would take for
    // a binding.
    EXPECT_FALSE(animator.EnsureBound());
    EXPECT_EQ(nullptr, animator.GetAvatarDataSet().avatarConstant);

    // The next try after a change finds something to bind.
    animator.SetHasTransformHierarchy(true);
    EXPECT_TRUE(animator.EnsureBound());
}

TEST_F(KinetraAnimationTest, WithoutAvatarAnOwnedEmptyRigIsMadeAndFreedOnUnbinding)
{
    // Set before the animator is attached, because attaching binds at once and the binding takes
    // its starting position from the transform.
    root->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Animator& animator = AttachAnimator(*root);
    ASSERT_TRUE(animator.EnsureBound());
    // A reference, so the checks after ClearBindings read the animator's current state and not a
    // copy from before.
    const Animator::AvatarDataSet& set = animator.GetAvatarDataSet();
    EXPECT_TRUE(set.ownsAvatarConstant);
    ASSERT_NE(nullptr, set.avatarConstant);
    EXPECT_FALSE(set.avatarConstant->HasSkeleton());
    EXPECT_FALSE(set.avatarConstant->IsHuman());
    EXPECT_EQ(-1, set.avatarConstant->m_RootMotionBoneIndex);
    ASSERT_NE(nullptr, set.memory);
    EXPECT_EQ((kinetra::float3{1.0f, 2.0f, 3.0f}), set.memory->m_AvatarX.t) << "the root starts where the object is";
    EXPECT_TRUE(set.memory->m_FirstEval) << "a fresh binding evaluates once even while culled";

    animator.ClearBindings();
    EXPECT_FALSE(set.bound);
    EXPECT_FALSE(set.ownsAvatarConstant);
    EXPECT_EQ(nullptr, set.avatarConstant);
    EXPECT_EQ(nullptr, set.memory);

    // An asset's rig is not the animator's to free.
    Avatar& avatar = MakeAvatar("Hero");
    animator.SetAvatar(AvatarReference(avatar.GetInstanceID()));
    ASSERT_TRUE(animator.EnsureBound());
    EXPECT_FALSE(set.ownsAvatarConstant);
    // The same pointer as the asset's, so the rig is shared. That is why ownsAvatarConstant is
    // false here and why unbinding must leave the asset's rig alone.
    EXPECT_EQ(avatar.GetAvatarConstant(), set.avatarConstant);
    animator.ClearBindings();
    EXPECT_NE(nullptr, avatar.GetAvatarConstant());
}

TEST_F(KinetraAnimationTest, AnInactiveAnimatorDoesNotBind)
{
    Animator& animator = AttachAnimator(*root);
    ASSERT_TRUE(animator.GetAvatarDataSet().bound) << "bound when added to an active object";
    root->GetGameObject().SetActive(false);
    EXPECT_FALSE(animator.GetAvatarDataSet().bound) << "deactivation unbinds";
    // An explicit request is refused as well, so the object has to be active again before binding
    // can succeed.
    EXPECT_FALSE(animator.EnsureBound());
    root->GetGameObject().SetActive(true);
    EXPECT_TRUE(animator.EnsureBound());
}

TEST(AnimationBindingCacheKeys, AnAnimatorMuscleCurveTakesItsSlotAndOtherCurvesTheFirstRangeThatTakesThem)
{
    EnsureAllTypesInitialized();
    AnimationBindingCache cache;
    OneAttributeBinding animatorProperty("m_Speed");
    OneAttributeBinding rendererProperty("m_Glow");
    OneAttributeBinding later("m_Glow");
    cache.RegisterBinding(kAnimatorClassID, 12, &animatorProperty);
    cache.RegisterBinding(TypeOf::Renderer.persistentTypeID, 21, &rendererProperty);
    // Takes the same attribute on the same class as the binding before it, so only the order of
    // registration decides between them.
    cache.RegisterBinding(TypeOf::Renderer.persistentTypeID, 22, &later);
    EXPECT_EQ(&rendererProperty, cache.GetCustomBinding(21));

    // A muscle curve on the animator is keyed by its number, here 50; the other cases are keyed by
    // the CRC32 of the attribute's text.
    const std::string muscle = kinetra::GetMuscleCurveName(50);
    // One curve to bind and the key expected for it. A customType of 0 means that no registered
    // binding took the attribute; 12 and 21 are the kinds registered above.
    struct Case
    {
        const char* what;
        const char* attribute;
        int32_t classID;
        bool isPPtrCurve;
        uint32_t attributeKey;
        uint8_t customType;
    };
    const Case cases[] = {
        {"a muscle on the animator", muscle.c_str(), kAnimatorClassID, false, 50, kBindMuscleCurve},
        {"a muscle name as a reference curve", muscle.c_str(), kAnimatorClassID, true, CRC32OfText(muscle.c_str()), 0},
        {"another animator attribute falls through", "m_Speed", kAnimatorClassID, false, CRC32OfText("m_Speed"), 12},
        {"a derived renderer takes the base's range", "m_Glow", TypeOf::MeshRenderer.persistentTypeID, false,
         CRC32OfText("m_Glow"), 21},
        {"nothing takes it", "m_Other", TypeOf::MeshRenderer.persistentTypeID, false, CRC32OfText("m_Other"), 0},
        {"muscle names mean nothing elsewhere", muscle.c_str(), TypeOf::MeshRenderer.persistentTypeID, false,
         CRC32OfText(muscle.c_str()), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counter runs on across the cases, and one that nothing takes may ask this binding
        // too, so each case compares with the count at its own start.
        const int laterAsked = later.asked;
        const GenericBinding key = cache.CreateBinding("Body/Arm", c.attribute, c.classID, 7, c.isPPtrCurve);
        EXPECT_EQ(PathHash("Body/Arm"), key.path);
        EXPECT_EQ(c.attributeKey, key.attribute);
        EXPECT_EQ(c.customType, key.customType);
        EXPECT_EQ(c.classID, key.classID);
        EXPECT_EQ(7, key.script);
        EXPECT_EQ(c.isPPtrCurve ? 1 : 0, key.isPPtrCurve);
        // Left out for type 0, where no binding ends the search and the later one may rightly be
        // asked.
        if (c.customType != 0)
        {
            EXPECT_EQ(laterAsked, later.asked) << "the first range that takes the attribute ends the search";
        }
    }
}

TEST_F(KinetraAnimationTest, TheAvatarRootIsWhereTheSkeletonSitsBelowTheAnimator)
{
    // The rig's Hips/Spine under a "Model" child of another object's animator.
    Transform& holder = Make("Holder");
    // The chain is Holder, Model, Hips, Spine. The skeleton's root therefore matches Model, one
    // level below the object that carries the animator.
    Transform& model = Make("Model", &holder);
    Transform& modelHips = Make("Hips", &model);
    Make("Spine", &modelHips);
    holder.SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    // Differs from the holder's 4 so that the position check below can tell which of the two
    // transforms was read.
    model.SetPosition(Vector3f(9.0f, 0.0f, 0.0f));
    Avatar& avatar = MakeAvatar("Hero");

    Animator& plain = AttachAnimator(holder);
    ASSERT_TRUE(plain.EnsureBound());
    EXPECT_EQ(&holder, &plain.GetAvatarRoot()) << "an owned rig has no skeleton to look for";

    // The animator is already bound to its own rig here; once the avatar is set, EnsureBound has
    // to end with the avatar's rig and a new root.
    plain.SetAvatar(AvatarReference(avatar.GetInstanceID()));
    ASSERT_TRUE(plain.EnsureBound());
    EXPECT_EQ(&model, &plain.GetAvatarRoot());
    // x is 4, the holder's, and not Model's 9, although Model is now the avatar root.
    EXPECT_EQ((kinetra::float3{4.0f, 0.0f, 0.0f}), plain.GetAvatarDataSet().memory->m_AvatarX.t)
        << "the avatar's root motion moves the animator's own transform";

    // Nothing below matches: the animator's own transform.
    Transform& bare = Make("Bare");
    // A child is present, but its name is not in the skeleton, so this tests a failed match and
    // not an empty object. Binding still succeeds and the root falls back to the animator's
    // transform.
    Make("Other", &bare);
    Animator& unmatched = AttachAnimator(bare);
    unmatched.SetAvatar(AvatarReference(avatar.GetInstanceID()));
    ASSERT_TRUE(unmatched.EnsureBound());
    EXPECT_EQ(&bare, &unmatched.GetAvatarRoot());
}
