/*
 * Checks how an animation set's float and transform bindings are resolved against a small rig, and
 * how evaluated values are written back to it. Each test fills a hand-written set, calls Build to
 * lay it out and passes the result to one of two bind functions, mostly through the fixture's
 * Bind. Binding yields target slots and a value array; several tests then overwrite values by
 * ordinal and run the transform, root or float writer. The fixture owns the current bindings, and
 * TearDown expects its allocator to hold no live block, so a test must release whatever else it
 * took from there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindingTestSupport.h"
#include "Runtime/Animation/AnimatorControllerBindings.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectTransfer.h"

namespace
{
// Set bindings written by hand: float and object-reference bindings, then transform bindings (animated ones
// first, constants after with their values), laid out as the set builder lays them out.
class TestSetBindings
{
public:
    // Floats land ahead of the transforms in the layout, whatever order the calls are made in, and
    // the k-th one owns float value k.
    void Float(const GenericBinding& binding) { m_Floats.push_back(binding); }
    void Transform(uint32_t path, uint32_t kind) { m_Transforms.push_back({path, kind}); }
    // The values are appended without a length of their own: four for a rotation, three for a
    // position or scale. A wrong count would shift the defaults of the constants after it.
    // Animated bindings must be added before the first constant, since Build is told only how many
    // of them lead the list.
    void Constant(uint32_t path, uint32_t kind, std::initializer_list<float> values)
    {
        m_Transforms.push_back({path, kind});
        m_Defaults.insert(m_Defaults.end(), values);
    }

    // Valid until the next Build.
    const AnimationSetBindings& Build(uint64_t animatedTransforms)
    {
        // The previous layout goes back to the heap before m_Layout is overwritten; otherwise a
        // rebuild would lose the only pointer to it.
        Release();
        const uint32_t count = uint32_t(m_Floats.size() + m_Transforms.size());
        m_Layout = kinetra::CreateValueArrayConstant(kinetra::kLastType, count, m_Heap);
        uint32_t at = 0;
        for (uint32_t k = 0; k < m_Floats.size(); ++k)
            m_Layout->m_ValueArray[at++] = kinetra::ValueConstant{m_Floats[k].attribute, kinetra::kFloatType, k};
        // One running ordinal per value kind: 0 positions, 1 rotations, 2 scales. Kinds 2 and 4
        // both fall into group 1, so bindings of kinds 1, 2, 4, 3 get position 0, rotation 0,
        // rotation 1 and scale 0.
        uint32_t groups[3] = {};
        for (const AnimationTransformBinding& binding : m_Transforms)
        {
            const uint32_t group = binding.attribute == 1 ? 0 : binding.attribute == 3 ? 2 : 1;
            const uint32_t type = group == 0   ? kinetra::kPositionType
                                  : group == 2 ? kinetra::kScaleType
                                               : kinetra::kQuaternionType;
            m_Layout->m_ValueArray[at++] = kinetra::ValueConstant{binding.path, type, groups[group]++};
        }
        // The set borrows the layout and the vectors' storage. Adding a binding after Build may
        // reallocate a vector and leave these pointers dangling, so a test adds its bindings
        // first.
        m_ClipSet.m_ValuesConstant = m_Layout;
        m_Set.floatBindingCount = m_Floats.size();
        m_Set.floatBindings = m_Floats.data();
        m_Set.transformBindingCount = m_Transforms.size();
        m_Set.transformBindings = m_Transforms.data();
        m_Set.animatedTransformCount = animatedTransforms;
        m_Set.defaultValueCount = m_Defaults.size();
        m_Set.defaultValues = m_Defaults.data();
        m_Set.clipSet = &m_ClipSet;
        return m_Set;
    }
    std::vector<float>& Defaults() { return m_Defaults; }
    // The destructor body runs before the members are destroyed, so the layout is given back while
    // m_Heap is still alive.
    ~TestSetBindings() { Release(); }

private:
    void Release()
    {
        kinetra::DestroyValueArrayConstant(m_Layout, m_Heap);
        // Keeps a second Release, from the next Build or the destructor, from freeing the same
        // block again.
        m_Layout = nullptr;
    }

    kinetra::memory::KinetraAllocator m_Heap{kMemTest};
    std::vector<GenericBinding> m_Floats;
    std::vector<AnimationTransformBinding> m_Transforms;
    std::vector<float> m_Defaults;
    kinetra::ValueArrayConstant* m_Layout = nullptr;
    kinetra::AnimationClipSet m_ClipSet;
    AnimationSetBindings m_Set;
};

// The attribute is stored as the CRC32 of its name, so a misspelt name raises no error here; it
// only shows up as a slot that stays unbound. A nonzero customType refers to the custom binding
// registered in the cache under that number.
GenericBinding PropertyBinding(uint32_t path, uint16_t classID, const char* attribute, uint8_t customType = 0)
{
    GenericBinding binding;
    binding.path = path;
    binding.classID = classID;
    binding.attribute = CRC32OfText(attribute);
    binding.customType = customType;
    return binding;
}

// A component with two animatable floats that counts the awakes the animation writers give it. It poses as
// a class no other animation test binds fields of.
class AnimatedFieldsProbe : public Vanto::Component
{
public:
    explicit AnimatedFieldsProbe(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return Type(); }
    VANTO_DECLARE_TRANSFERS;
    // A copy of Projector's record, made on the first call, which leaves the real record
    // untouched. Tests put its persistentTypeID into their bindings, and GetType returns the same
    // record, so binding and component agree on the class.
    static TypeRecord* Type()
    {
        static TypeRecord s_Type = TypeOf::Projector;
        return &s_Type;
    }
    static AnimatedFieldsProbe& Attach(GameObject& gameObject)
    {
        auto* probe = VANTO_NEW(AnimatedFieldsProbe, kMemBaseObject)(kMemBaseObject);
        // The ID is assigned before attaching, so the game object never holds a probe without one.
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
        return *probe;
    }
    // Counts only the animation writers' mode; an awake for another reason leaves the tally as it
    // is.
    void AwakeFromLoad(int32_t mode) override { awakes += mode == kAnimationAwakeFromLoad ? 1 : 0; }

    float first = 0.0f;
    float second = 0.0f;
    int awakes = 0;
};
// A field binding's hash is matched against the names given here: m_First and m_Second can be
// bound, while m_Missing, which no line transfers, stays unbound.
template <class TransferFunction> void AnimatedFieldsProbe::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(first, "m_First");
    transfer.Transfer(second, "m_Second");
}
VANTO_IMPLEMENT_TRANSFERS(AnimatedFieldsProbe);

class AnimatorGenericBindingsTest : public AnimatorRigTest
{
protected:
    // The bindings go first, while the rig they point into still exists, and only then can the
    // allocator be asked for leftovers. With the base call in front, the targets would be
    // destroyed under live bindings.
    void TearDown() override
    {
        DestroyAnimatorGenericBindings(m_Bindings, m_Allocator);
        EXPECT_EQ(0u, m_Allocator.LiveBlocks());
        AnimatorRigTest::TearDown();
    }
    // Replaces the fixture's bindings, so a reference returned by an earlier Bind is dead after
    // the next one.
    AnimatorGenericBindings& Bind(const AnimationSetBindings& set, bool allowOptimization = true)
    {
        DestroyAnimatorGenericBindings(m_Bindings, m_Allocator);
        m_Bindings = BindGenericWithHierarchy(set, *root, generic, nullptr, allowOptimization, m_Allocator);
        EXPECT_NE(nullptr, m_Bindings);
        return *m_Bindings;
    }

    RecordingAllocator m_Allocator;
    AnimatorGenericBindings* m_Bindings = nullptr;
    TestSetBindings m_Set;
};

// What gets dropped is a tail of the constants: the last one that differs from the scene keeps
// everything before it. With B off, C goes but A stays although it is equal, so 4 bindings become
// 3. In these cases constantsDropped is true only when all the constants went, hence false for
// that row.
TEST_F(AnimatorGenericBindingsTest, ConstantsAlreadyHeldAreDroppedFromTheFirstOneOnThatAllHold)
{
    hips->SetLocalPosition(Vector3f(0, 1, 0));
    spine->SetLocalPosition(Vector3f(0, 2, 0));
    // Animated: the hips' position. Constant: A the hips' rotation, B the spine's position, C its scale.
    m_Set.Transform(PathHash("Hips"), 1);
    m_Set.Constant(PathHash("Hips"), 2, {0, 0, 0, 1});
    m_Set.Constant(PathHash("Hips/Spine"), 1, {0, 2, 0});
    m_Set.Constant(PathHash("Hips/Spine"), 3, {1, 1, 1});
    struct Case
    {
        const char* what;
        size_t value;
        float change;
        uint64_t kept;
        bool dropped;
    };
    // The second column indexes the flat defaults 0,0,0,1, 0,2,0, 1,1,1: entry 4 is the x of B's
    // position and entry 7 the x of C's scale. The two small offsets sit on either side of the
    // tolerance, which thus lies between 0.000005 and 0.00002.
    const Case cases[] = {
        {"all equal", 4, 0.0f, 1, true},
        {"B off by 0.000005 counts as equal", 4, 0.000005f, 1, true},
        {"B off by 0.00002 keeps A and B", 4, 0.00002f, 3, false},
        {"C off keeps all", 7, 0.5f, 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The saved number is put back at the end of the pass instead of subtracting the change,
        // so no rounding error carries over into the next case.
        const float held = m_Set.Defaults()[c.value];
        m_Set.Defaults()[c.value] += c.change;
        AnimatorGenericBindings& bindings = Bind(m_Set.Build(1));
        EXPECT_EQ(c.kept, bindings.transformBindingCount);
        EXPECT_EQ(c.dropped, bindings.constantsDropped);
        EXPECT_EQ(uint32_t(c.kept), bindings.controllerBindings->valueConstant->m_Count) << "the values dropped too";
        m_Set.Defaults()[c.value] = held;
    }
    // Without the optimisation every binding stays, and nothing counts as dropped.
    AnimatorGenericBindings& all = Bind(m_Set.Build(1), false);
    EXPECT_EQ(4u, all.transformBindingCount);
    EXPECT_FALSE(all.constantsDropped);
}

TEST_F(AnimatorGenericBindingsTest, EulerAndQuaternionBindingsShareTheRotationValuesAndTheRootIsWrittenApart)
{
    m_Set.Transform(0, 1);                      // the root's position: position 0
    m_Set.Transform(PathHash("Hips"), 2);       // rotation 0
    m_Set.Transform(PathHash("Hips/Spine"), 4); // Euler: rotation 1
    m_Set.Transform(PathHash("Hips/Spine"), 3); // scale 0
    AnimatorGenericBindings& bindings = Bind(m_Set.Build(4));
    EXPECT_EQ(0, bindings.rootPosition);
    // -1 stands for no binding of the root's rotation; 0 could not, as it is a valid ordinal and
    // here the root's position.
    EXPECT_EQ(-1, bindings.rootRotation);
    EXPECT_EQ(3 | 8, bindings.boundFlags);
    EXPECT_TRUE(HasRootTransformBinding(bindings, false));
    EXPECT_FALSE(HasRootTransformBinding(bindings, true));

    kinetra::ValueArray& values = *bindings.controllerBindings->values;
    ASSERT_EQ(2u, values.m_QuaternionCount);
    values.m_PositionValues[0] = kinetra::float3{5, 0, 0};
    // A quarter turn about z. Slot 1 belongs to the spine's Euler binding, yet it holds a
    // quaternion, and the spine's z comes out as the same 0.707.
    values.m_QuaternionValues[1] = kinetra::float4{0, 0, kHalfSqrt2, kHalfSqrt2};
    values.m_ScaleValues[0] = kinetra::float3{2, 2, 2};
    WriteTransformBindings(bindings, values, *root);
    EXPECT_NEAR(kHalfSqrt2, spine->GetLocalRotation().z, 1e-6f);
    ExpectNearVector(Vector3f(2, 2, 2), spine->GetLocalScale());
    {
        SCOPED_TRACE("the root waits for its own writer");
        ExpectNearVector(Vector3f(0, 0, 0), root->GetLocalPosition());
    }
    // The same values are passed twice. With the last argument true the root has to stay at the
    // origin; only the second call moves it to (5, 0, 0).
    WriteRootTransformBinding(bindings, values, *root, true);
    {
        SCOPED_TRACE("skipped");
        ExpectNearVector(Vector3f(0, 0, 0), root->GetLocalPosition());
    }
    WriteRootTransformBinding(bindings, values, *root, false);
    ExpectNearVector(Vector3f(5, 0, 0), root->GetLocalPosition());
}

// No value is set by hand here: binding samples the scene, so (3, 4, 5) and an active flag of 1
// stand in the array before any writer has run.
TEST_F(AnimatorGenericBindingsTest, TheDefaultsAreTheTransformsAndPropertiesAsTheyStandAtBinding)
{
    spine->SetLocalPosition(Vector3f(3, 4, 5));
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), 1, "m_IsActive"));
    m_Set.Transform(PathHash("Hips/Spine"), 1);
    AnimatorGenericBindings& bindings = Bind(m_Set.Build(1));
    const kinetra::ValueArray& values = *bindings.controllerBindings->values;
    EXPECT_EQ((kinetra::float3{3, 4, 5}), values.m_PositionValues[0]);
    EXPECT_EQ(1.0f, values.m_FloatValues[0]) << "the spine is active";
}

// A binding that finds no target keeps its slot, so the count stays 4 and float value i still
// belongs to binding i. That is why the writes below go to value 1, the spine's. Path 0 names the
// animator's own object and is refused, so the root stays active.
TEST_F(AnimatorGenericBindingsTest, AnActiveCurveBindsAnyObjectButTheAnimatorsOwn)
{
    m_Set.Float(PropertyBinding(0, 1, "m_IsActive"));
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), 1, "m_IsActive"));
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), 1, "m_Name")); // not an animatable game-object flag
    m_Set.Float(PropertyBinding(PathHash("Nowhere"), 1, "m_IsActive"));
    AnimatorGenericBindings& bindings = Bind(m_Set.Build(0));
    ASSERT_EQ(4u, bindings.floatBindingCount);
    EXPECT_EQ(kBoundCurveUnbound, bindings.floatBindings[0].targetType);
    EXPECT_EQ(kBoundGameObjectActive, bindings.floatBindings[1].targetType);
    EXPECT_EQ(kBoundCurveUnbound, bindings.floatBindings[2].targetType);
    EXPECT_EQ(kBoundCurveUnbound, bindings.floatBindings[3].targetType);

    kinetra::ValueArray& values = *bindings.controllerBindings->values;
    values.m_FloatValues[1] = 0.0005f; // within 0.001 of 0: off
    WriteFloatBindings(bindings, values);
    EXPECT_FALSE(spine->GetGameObject().IsActive());
    EXPECT_TRUE(root->GetGameObject().IsActive());
    // Only the distance from 0 matters, not the sign: -1 switches the spine on. The binding also
    // has to keep working on an object that it has itself switched off.
    values.m_FloatValues[1] = -1.0f;
    WriteFloatBindings(bindings, values);
    EXPECT_TRUE(spine->GetGameObject().IsActive());
}

// Destroying the spine must reach into the bindings, or the writers would follow pointers to a
// freed object. The transform slot loses its target but keeps kind 1, because the ordinals follow
// from the kinds: without it the hips would read position 0 instead of 1.
TEST_F(AnimatorGenericBindingsTest, ADestroyedTargetLeavesItsBindingsEmptyAndTheWritersSkipThem)
{
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), 1, "m_IsActive"));
    m_Set.Transform(PathHash("Hips/Spine"), 1);
    m_Set.Transform(PathHash("Hips"), 1);
    AnimatorGenericBindings& bindings = Bind(m_Set.Build(2));
    // The spine pointer dangles from here on, so the checks below use only the bindings and the
    // hips.
    DestroyGameObjectHierarchy(spine->GetGameObject());
    EXPECT_EQ(nullptr, bindings.transformBindings[0].targetObject);
    EXPECT_EQ(1, bindings.transformBindings[0].targetType) << "the kind stays for the ordinals";
    EXPECT_EQ(kBoundCurveUnbound, bindings.floatBindings[0].targetType);
    kinetra::ValueArray& values = *bindings.controllerBindings->values;
    values.m_PositionValues[1] = kinetra::float3{0, 9, 0};
    WriteTransformBindings(bindings, values, *root);
    WriteFloatBindings(bindings, values);
    {
        SCOPED_TRACE("the hips take position 1");
        ExpectNearVector(Vector3f(0, 9, 0), hips->GetLocalPosition());
    }
}

// Paths are looked up among the skeleton's node hashes here. Prop is a child of the root, yet its
// binding stays unbound because no node carries its hash. The root's scale becomes no transform
// binding, so that count is 0; instead the flag of the one exposed transform, the hips, is set.
TEST_F(AnimatorGenericBindingsTest, WithoutAHierarchyPropertiesAreFoundThroughTheSkeleton)
{
    const uint32_t names[] = {0, PathHash("Hips"), PathHash("Spine")};
    generic->m_SkeletonNameIDCount = 3;
    // The array is local to the test while the skeleton belongs to the fixture, so count and
    // pointer are cleared at the end, before the array goes out of scope.
    generic->m_SkeletonNameIDArray.Set(const_cast<uint32_t*>(names));
    Transform& prop = Make("Prop", root);
    static_cast<void>(prop);
    AvatarBinding* exposed = BindAvatarToExposedTransforms(*root, generic, m_Allocator);
    ASSERT_EQ(1u, exposed->exposedCount);

    // The hips' node is skeleton node 1 (path "Hips"); its exposed transform is the root's child "Hips".
    m_Set.Float(PropertyBinding(PathHash("Hips"), 1, "m_IsActive"));
    m_Set.Float(PropertyBinding(PathHash("Prop"), 1, "m_IsActive")); // a path that is no skeleton node
    m_Set.Transform(0, 3); // a scale on the skeleton's root scales the hips below it
    const AnimationSetBindings& set = m_Set.Build(1);
    // Stored straight in the fixture's pointer, still null in this test, so that TearDown releases
    // it like a result of Bind.
    m_Bindings = BindGenericWithoutHierarchy(set, *root, generic, nullptr, *exposed, true, m_Allocator);
    ASSERT_NE(nullptr, m_Bindings);
    EXPECT_EQ(0u, m_Bindings->transformBindingCount);
    EXPECT_EQ(kBoundGameObjectActive, m_Bindings->floatBindings[0].targetType);
    EXPECT_EQ(&hips->GetGameObject(), m_Bindings->floatBindings[0].targetObject);
    EXPECT_EQ(kBoundCurveUnbound, m_Bindings->floatBindings[1].targetType);
    ASSERT_EQ(1u, m_Bindings->exposedScaleFlagCount);
    EXPECT_EQ(1, m_Bindings->exposedScaleFlags[0]);
    // This block comes from m_Allocator too and would otherwise be counted as live in TearDown.
    DestroyAvatarBinding(exposed, m_Allocator);
    generic->m_SkeletonNameIDCount = 0;
    generic->m_SkeletonNameIDArray.Set(nullptr);
}

// Lets the allocator fail at six successive points and destroys whatever the bind hands back.
// Memory is one possible leftover; the other is a callback on the spine, which would later reach
// into freed bindings. The set is built beforehand from its own heap, so its allocations do not
// use up the allowance.
TEST_F(AnimatorGenericBindingsTest, EveryFailedAllocationLeavesNothingBehind)
{
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), 1, "m_IsActive"));
    m_Set.Transform(PathHash("Hips"), 1);
    const AnimationSetBindings& set = m_Set.Build(1);
    for (int fail = 0; fail < 6; ++fail)
    {
        m_Allocator.FailAfter(fail);
        AnimatorGenericBindings* bindings = BindGenericWithHierarchy(set, *root, generic, nullptr, true, m_Allocator);
        DestroyAnimatorGenericBindings(bindings, m_Allocator);
        EXPECT_EQ(0u, m_Allocator.LiveBlocks()) << fail;
        EXPECT_EQ(nullptr, spine->GetGameObject().GetEventList()) << "no callback left on the target";
    }
    m_Allocator.FailAfter(-1);
}
TEST_F(AnimatorGenericBindingsTest, EachRunOfChangedFieldsOnOneTargetWakesItOnce)
{
    AnimatedFieldsProbe& onSpine = AnimatedFieldsProbe::Attach(spine->GetGameObject());
    AnimatedFieldsProbe& onHips = AnimatedFieldsProbe::Attach(hips->GetGameObject());
    const uint16_t probeClass = uint16_t(AnimatedFieldsProbe::Type()->persistentTypeID);
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), probeClass, "m_First"));
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), probeClass, "m_Second"));
    m_Set.Float(PropertyBinding(PathHash("Hips"), probeClass, "m_First"));
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), probeClass, "m_Missing"));
    AnimatorGenericBindings& bindings = Bind(m_Set.Build(0));
    ASSERT_EQ(kBoundFloatField, bindings.floatBindings[0].targetType);
    EXPECT_EQ(kBoundCurveUnbound, bindings.floatBindings[3].targetType);
    kinetra::ValueArray& values = *bindings.controllerBindings->values;
    struct Frame
    {
        const char* what;
        float spineFirst, spineSecond, hipsFirst;
        int spineAwakes, hipsAwakes;
    };
    // The rows build on each other. The fields start at 0, so 1, 2, 3 change all three, and one
    // awake covers the spine's two neighbouring bindings. The same numbers then change nothing,
    // and moving only the second field from 2 to 5 wakes the spine once and the hips not at all.
    const Frame frames[] = {
        {"both of the spine's fields and the hips' change", 1, 2, 3, 1, 1},
        {"nothing changes", 1, 2, 3, 0, 0},
        {"one of the spine's changes", 1, 5, 3, 1, 0},
    };
    for (const Frame& frame : frames)
    {
        SCOPED_TRACE(frame.what);
        // Only the counters start afresh; the fields keep the last frame's values, against which
        // the next write is judged.
        onSpine.awakes = onHips.awakes = 0;
        values.m_FloatValues[0] = frame.spineFirst;
        values.m_FloatValues[1] = frame.spineSecond;
        values.m_FloatValues[2] = frame.hipsFirst;
        WriteFloatBindings(bindings, values);
        EXPECT_EQ(frame.spineFirst, onSpine.first);
        EXPECT_EQ(frame.spineSecond, onSpine.second);
        EXPECT_EQ(frame.hipsFirst, onHips.first);
        EXPECT_EQ(frame.spineAwakes, onSpine.awakes);
        EXPECT_EQ(frame.hipsAwakes, onHips.awakes);
    }
}
// With a custom type the name is looked up among the registered properties, so "second" binds
// although the transfer calls that field m_Second. "first" is not registered, and the hips carry
// no probe, so both of those slots stay unbound.
TEST_F(AnimatorGenericBindingsTest, ACustomBindingOfTheKeysTypeReadsAndWritesItsProperty)
{
    AnimatedFieldsProbe& probe = AnimatedFieldsProbe::Attach(spine->GetGameObject());
    probe.second = 6.0f;
    GenericPropertyBinding custom;
    // Both callbacks cast the target without checking it and rely on the binding's class ID having
    // picked a probe.
    custom.RegisterProperty(
        "second", kAnimatedFloatValueType,
        [](Object* target, const BoundCurve&) { return static_cast<AnimatedFieldsProbe*>(target)->second; },
        [](Object* target, const BoundCurve&, float value)
        { static_cast<AnimatedFieldsProbe*>(target)->second = value; });
    constexpr uint8_t kProbeBindingType = 30;
    AnimationBindingCache& cache = GetAnimationBindingCache();
    cache.SetCustomBinding(kProbeBindingType, &custom);
    const uint16_t probeClass = uint16_t(AnimatedFieldsProbe::Type()->persistentTypeID);
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), probeClass, "second", kProbeBindingType));
    m_Set.Float(PropertyBinding(PathHash("Hips/Spine"), probeClass, "first", kProbeBindingType)); // refused
    m_Set.Float(PropertyBinding(PathHash("Hips"), probeClass, "second", kProbeBindingType));      // no component
    AnimatorGenericBindings& bindings = Bind(m_Set.Build(0));
    EXPECT_EQ(kBoundCustom, bindings.floatBindings[0].targetType);
    EXPECT_EQ(&custom, bindings.floatBindings[0].customBinding);
    EXPECT_EQ(kBoundCurveUnbound, bindings.floatBindings[1].targetType);
    EXPECT_EQ(kBoundCurveUnbound, bindings.floatBindings[2].targetType);
    kinetra::ValueArray& values = *bindings.controllerBindings->values;
    EXPECT_EQ(6.0f, values.m_FloatValues[0]) << "read through the binding at binding time";
    values.m_FloatValues[0] = 9.0f;
    WriteFloatBindings(bindings, values);
    EXPECT_EQ(9.0f, probe.second);
    EXPECT_EQ(0, probe.awakes) << "a custom binding's write reports no change of its own";
    // The cache outlives the test and holds a pointer to the local binding, so the entry is
    // cleared before that goes out of scope.
    cache.SetCustomBinding(kProbeBindingType, nullptr);
}
} // namespace
