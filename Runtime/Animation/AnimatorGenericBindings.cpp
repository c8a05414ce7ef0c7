/*
 * Binds a set of animation curves to the objects below an animator's root, then copies evaluated
 * values onto them. The two builders resolve binding paths to transforms or skeleton nodes, may
 * cut off trailing constant transform bindings, allocate one block and pass it to
 * FinishGenericBindings for the value layout, callbacks and defaults. A binding's place in a value
 * array is never stored per binding: transform channels are counted by kind in binding order,
 * while float and object curves use their own index. Builders, default readers and writers must
 * therefore walk the bindings in the same order. Bound targets carry a destroy callback that
 * points back at the block, so the block has to be released through
 * DestroyAnimatorGenericBindings.
 */
#include "Runtime/Animation/AnimatorGenericBindings.h"

#include <cmath>
#include <new>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorControllerBindings.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr uint16_t kGameObjectClassID = 1;
constexpr uint16_t kScriptClassID = 114;
// Compared with the absolute difference of each component, so for Euler bindings it is a tolerance
// in degrees.
constexpr float kConstantTolerance = 1e-5f;
constexpr float kDegreesPerRadian = 57.29578f;

// These numbers are the attribute values of transform bindings and are also stored unchanged in
// BoundCurve::targetType, so both sides must keep agreeing on them.
enum TransformKind : uint32_t
{
    kKindPosition = 1,
    kKindRotation = 2,
    kKindScale = 3,
    kKindEuler = 4,
};

// Floats that one binding takes up in the set's default values: four for a quaternion, three for
// everything else, Euler angles included.
uint32_t KindValueCount(uint32_t kind)
{
    return kind == kKindRotation ? 4 : 3;
}

// Running ordinals per value group: the rotation and Euler kinds share one.
struct KindOrdinals
{
    // Counters start at -1 so that the first Advance of a kind returns 0, the first slot of its
    // value array.
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;

    // Returns the slot of the next binding of this kind. The kinds position, rotation, position,
    // Euler give 0, 0, 1, 1. Call it once for every binding in order, even one that is then
    // skipped, or all later slots of that kind shift. An unknown kind returns -1 and moves no
    // counter.
    int32_t Advance(uint32_t kind)
    {
        switch (kind)
        {
        case kKindPosition:
            return ++position;
        case kKindRotation:
        case kKindEuler:
            return ++rotation;
        case kKindScale:
            return ++scale;
        default:
            return -1;
        }
    }
};

// The binding's current value: 3 or 4 floats.
void ReadLocalValue(const Transform& transform, uint32_t kind, float* out)
{
    if (kind == kKindPosition || kind == kKindScale)
    {
        const Vector3f v = kind == kKindPosition ? transform.GetLocalPosition() : transform.GetLocalScale();
        out[0] = v.x, out[1] = v.y, out[2] = v.z;
        return;
    }
    // Rotation and Euler both start from the local quaternion; any kind other than position,
    // rotation and scale ends up in the Euler conversion.
    const Quaternionf q = transform.GetLocalRotation();
    if (kind == kKindRotation)
    {
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    // The conversion yields radians, while Euler constants are compared in degrees, hence the
    // scaling.
    const Vector3f e = QuaternionToEuler(q, kOrderZXY);
    out[0] = e.x * kDegreesPerRadian, out[1] = e.y * kDegreesPerRadian, out[2] = e.z * kDegreesPerRadian;
}

// The avatar pose's counterpart of ReadLocalValue. Both must give the same component order and
// units, since FindConstantBindingCut compares either result with the same default values.
void ReadPoseValue(const kinetra::xform& x, uint32_t kind, float* out)
{
    switch (kind)
    {
    case kKindPosition:
        out[0] = x.t.x, out[1] = x.t.y, out[2] = x.t.z;
        return;
    case kKindScale:
        out[0] = x.s.x, out[1] = x.s.y, out[2] = x.s.z;
        return;
    case kKindRotation:
        out[0] = x.q.x, out[1] = x.q.y, out[2] = x.q.z, out[3] = x.q.w;
        return;
    default:
    {
        const Vector3f e = QuaternionToEuler(Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), kOrderZXY);
        out[0] = e.x * kDegreesPerRadian, out[1] = e.y * kDegreesPerRadian, out[2] = e.z * kDegreesPerRadian;
    }
    }
}

// A destroyed target leaves its bindings without one; the writers skip them.
void ForgetDestroyedTarget(void* userData, Object* object, int32_t eventKind)
{
    // The callback is called for other object events too; only destruction may clear bindings.
    if (eventKind != kObjectEventDestroy)
        return;
    // userData is the bindings pointer that WatchTarget registered, so the block must stay at its
    // address while any target is watched.
    auto& bindings = *static_cast<AnimatorGenericBindings*>(userData);
    // A transform binding keeps its kind, which the writers count ordinals by.
    for (uint64_t i = 0; i < bindings.transformBindingCount; ++i)
        if (bindings.transformBindings[i].targetObject == object)
            bindings.transformBindings[i].targetObject = nullptr;
    // Float and object curves can be reset whole, type included, because their value slot is their
    // array index and nothing is counted by type. The unbound type is what makes WriteBindings
    // pass over them.
    for (BoundCurve* curves : {bindings.floatBindings, bindings.objectReferenceBindings})
    {
        // An empty array is a null pointer with count 0. If both arrays are null, the comparison
        // picks the float count, which is then 0 as well.
        const uint64_t count =
            curves == bindings.floatBindings ? bindings.floatBindingCount : bindings.objectReferenceBindingCount;
        for (uint64_t i = 0; curves != nullptr && i < count; ++i)
            if (curves[i].targetObject == object)
                curves[i] = BoundCurve();
    }
}

// Calls apply once per bound curve, not once per object: a target with three curves is visited
// three times. Curves without a target are passed over.
void ForEachTarget(AnimatorGenericBindings& bindings, void (*apply)(AnimatorGenericBindings&, Object&))
{
    for (BoundCurve* curves : {bindings.transformBindings, bindings.floatBindings, bindings.objectReferenceBindings})
    {
        const uint64_t count = curves == bindings.transformBindings ? bindings.transformBindingCount
                               : curves == bindings.floatBindings   ? bindings.floatBindingCount
                                                                    : bindings.objectReferenceBindingCount;
        for (uint64_t i = 0; curves != nullptr && i < count; ++i)
            if (curves[i].targetObject != nullptr)
                apply(bindings, *curves[i].targetObject);
    }
}

void WatchTarget(AnimatorGenericBindings& bindings, Object& target)
{
    // Several curves often share a target, so the check keeps it to one callback per target and
    // bindings block. One is enough, as the callback clears every curve on that object.
    if (!ObjectEventList::HasEvent(target.GetEventList(), &ForgetDestroyedTarget, &bindings))
        ObjectEventList::AddEvent(target.GetEventList(), &ForgetDestroyedTarget, &bindings);
}

void UnwatchTarget(AnimatorGenericBindings& bindings, Object& target)
{
    // Function and user data together identify the entry, so another animator's callback on the
    // same object stays registered.
    ObjectEventList::RemoveEvent(target.GetEventList(), &ForgetDestroyedTarget, &bindings);
}

// Fills bound for one float curve, or leaves it unbound. A custom type takes precedence over the
// class ID; after that the class ID picks the binder.
void BindAnimatorProperty(AnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                          BoundCurve& bound)
{
    GameObject& gameObject = transform.GetGameObject();
    // Stays -1 when no binder accepts the curve; bound is then reset, so whatever a binder wrote
    // there cannot reach the writers.
    int32_t type = -1;
    if (binding.customType != 0)
        type = cache.BindCustom(binding, gameObject, bound);
    else if (binding.classID == kScriptClassID)
        type = cache.BindScriptField(binding, gameObject, bound);
    else if (binding.classID == kAnimatorClassID)
        return; // the animator's own curves drive its parameters
    else if (binding.classID == kGameObjectClassID)
    {
        // Never the animator's own object: it would switch its animator off.
        if (binding.attribute == cache.GetActiveAttribute() && binding.path != 0)
        {
            bound.targetType = kBoundGameObjectActive;
            bound.targetObject = &gameObject;
        }
        // Has to return here: type is still -1, and falling through to the check below would wipe
        // the active-state binding just made.
        return;
    }
    else
        type = cache.BindComponentField(binding, gameObject, bound);
    if (type == -1)
        bound = BoundCurve();
}

// Like BindAnimatorProperty, but only custom bindings and script fields can hold an object
// reference; a curve of any other class stays unbound.
void BindAnimatorObjectReference(AnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                                 BoundCurve& bound)
{
    GameObject& gameObject = transform.GetGameObject();
    int32_t type = -1;
    if (binding.customType != 0)
        type = cache.BindCustom(binding, gameObject, bound);
    else if (binding.classID == kScriptClassID)
        type = cache.BindScriptField(binding, gameObject, bound);
    if (type == -1)
        bound = BoundCurve();
}

// Block layout: header, then the three BoundCurve arrays, then the exposed scale flags.
AnimatorGenericBindings* AllocateGenericBindings(uint64_t transformCount, uint64_t floatCount, uint64_t referenceCount,
                                                 uint64_t exposedCount, kinetra::memory::Allocator& allocator)
{
    // Rounds the header size up to the alignment of BoundCurve so the first array starts aligned.
    // A size of 108 with alignment 8 gives (108 + 7) & ~7 = 112. The mask works because alignments
    // are powers of two.
    const size_t header = (sizeof(AnimatorGenericBindings) + alignof(BoundCurve) - 1) & ~(alignof(BoundCurve) - 1);
    const size_t curves = sizeof(BoundCurve) * (transformCount + floatCount + referenceCount);
    // The flags are single bytes and come last, so they need no padding after the curves.
    uint8_t* block = static_cast<uint8_t*>(allocator.Allocate(header + curves + exposedCount, 64));
    if (block == nullptr)
        return nullptr;
    auto* bindings = new (block) AnimatorGenericBindings();
    BoundCurve* next = reinterpret_cast<BoundCurve*>(block + header);
    // Every curve is constructed before anything can fail later, so walking the arrays during
    // clean-up only meets valid, unbound entries.
    for (uint64_t i = 0; i < transformCount + floatCount + referenceCount; ++i)
        new (next + i) BoundCurve();
    bindings->transformBindingCount = transformCount;
    // Empty arrays get a null pointer instead of the address of their neighbour, which lets the
    // loops above tell the arrays apart by pointer.
    bindings->transformBindings = transformCount != 0 ? next : nullptr;
    next += transformCount;
    bindings->floatBindingCount = floatCount;
    bindings->floatBindings = floatCount != 0 ? next : nullptr;
    next += floatCount;
    bindings->objectReferenceBindingCount = referenceCount;
    bindings->objectReferenceBindings = referenceCount != 0 ? next : nullptr;
    next += referenceCount;
    bindings->exposedScaleFlagCount = exposedCount;
    // The flag bytes are not initialised here; BindGenericWithoutHierarchy writes each of them.
    bindings->exposedScaleFlags = exposedCount != 0 ? reinterpret_cast<uint8_t*>(next) : nullptr;
    return bindings;
}

// The node rows of the kept transform bindings: where each node's channels lie in the values.
void AssignSkeletonNodeBindings(const AnimationSetBindings& set, const kinetra::AvatarConstant* avatar, uint64_t kept,
                                const int32_t* entryIndices, const dynamic_array<TransformPathEntry>& entries,
                                ControllerBindings& controller)
{
    // Without node rows or an avatar there is nothing to map.
    if (controller.nodeBindings == nullptr || avatar == nullptr)
        return;
    const kinetra::Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    KindOrdinals ordinals;
    for (uint64_t i = 0; i < kept; ++i)
    {
        const AnimationTransformBinding& binding = set.transformBindings[i];
        // Advanced before the node lookup so that a binding without a node still uses up its slot.
        const int32_t ordinal = ordinals.Advance(binding.attribute);
        int32_t node = -1;
        // With a hierarchy, the entry found earlier already knows its node, and entries rejected
        // as human-driven are -1 here, so they get no row. Without one, the path is looked up in
        // the skeleton directly.
        if (entryIndices != nullptr)
            node = entryIndices[i] >= 0 ? entries[entryIndices[i]].nodeIndex : -1;
        else
            node = kinetra::FindSkeletonNodeById(skeleton, binding.path);
        if (node < 0)
            continue;
        // If several bindings drive the same channel of a node, the last one wins. Euler bindings
        // go to the rotation index because they share the rotation ordinals.
        kinetra::SkeletonNodeBinding& row = controller.nodeBindings[node];
        if (binding.attribute == kKindPosition)
            row.m_PositionIndex = ordinal;
        else if (binding.attribute == kKindScale)
            row.m_ScaleIndex = ordinal;
        else
            row.m_RotationIndex = ordinal;
    }
}

// Fills the default values from what the objects hold now: transforms or the avatar pose first,
// then float and object properties, then the controller's parameter defaults. It needs the node
// rows and the bound curves to be complete.
void ReadBindingDefaults(AnimatorGenericBindings& bindings, const kinetra::AvatarConstant* avatar, BindingMode mode)
{
    ControllerBindings& controller = *bindings.controllerBindings;
    kinetra::ValueArray& values = *controller.values;
    if (mode == BindingMode::kHierarchy)
    {
        KindOrdinals ordinals;
        for (uint64_t i = 0; i < bindings.transformBindingCount; ++i)
        {
            const BoundCurve& bound = bindings.transformBindings[i];
            const uint32_t kind = uint32_t(bound.targetType);
            // Counted before the null test, since a binding whose transform was not found still
            // owns a slot in the values.
            const int32_t ordinal = ordinals.Advance(kind);
            const auto* transform = static_cast<const Transform*>(bound.targetObject);
            if (transform == nullptr || ordinal < 0)
                continue;
            if (kind == kKindPosition && uint32_t(ordinal) < values.m_PositionCount)
            {
                const Vector3f p = transform->GetLocalPosition();
                values.m_PositionValues[ordinal] = kinetra::float3{p.x, p.y, p.z};
            }
            else if (kind == kKindScale && uint32_t(ordinal) < values.m_ScaleCount)
            {
                const Vector3f s = transform->GetLocalScale();
                values.m_ScaleValues[ordinal] = kinetra::float3{s.x, s.y, s.z};
            }
            else if (uint32_t(ordinal) < values.m_QuaternionCount)
            {
                const Quaternionf q = transform->GetLocalRotation();
                values.m_QuaternionValues[ordinal] = kinetra::float4{q.x, q.y, q.z, q.w};
            }
        }
    }
    else if (avatar != nullptr && avatar->HasSkeleton() && !avatar->m_AvatarSkeletonPose.IsNull() &&
             controller.nodeBindings != nullptr)
        kinetra::SkeletonPoseToValues(avatar->m_AvatarSkeleton->m_Count, *avatar->m_AvatarSkeletonPose,
                                      controller.nodeBindings, values);

    // Curve i owns float value i. An unbound curve leaves its value as it was, and the second
    // limit guards against a layout with fewer floats than curves.
    for (uint64_t i = 0; i < bindings.floatBindingCount && i < values.m_FloatCount; ++i)
        if (bindings.floatBindings[i].targetType != kBoundCurveUnbound)
            values.m_FloatValues[i] = AnimationBindingCache::GetFloatValue(bindings.floatBindings[i]);
    for (uint64_t i = 0; i < bindings.objectReferenceBindingCount && i < values.m_IntCount; ++i)
        if (bindings.objectReferenceBindings[i].targetType != kBoundCurveUnbound)
            values.m_IntValues[i] = AnimationBindingCache::GetObjectValue(bindings.objectReferenceBindings[i]);

    const kinetra::ControllerConstant* constant = controller.controller;
    if (constant == nullptr || constant->m_Values.IsNull() || constant->m_DefaultValues.IsNull())
        return;
    // Parameter defaults are pushed last, after the values read from objects.
    const kinetra::ValueArrayConstant& parameters = *constant->m_Values;
    dynamic_array<int32_t> map(kMemTempAlloc);
    map.resize_uninitialized(parameters.m_Count);
    // For each controller parameter, the index of the value with the same ID in the bindings' own
    // layout, which can order its values differently.
    for (uint32_t i = 0; i < parameters.m_Count; ++i)
        map[i] = kinetra::FindValueIndex(*controller.valueConstant, parameters.m_ValueArray[i].m_ID);
    kinetra::CopyValuesByIdPush(parameters, *constant->m_DefaultValues, *controller.valueConstant, values, map.data());
}

// Number of values in the clip set's layout, or 0 without one, which also makes the count in
// FinishGenericBindings 0.
uint32_t SetValueCount(const AnimationSetBindings& set)
{
    return set.clipSet != nullptr && set.clipSet->m_ValuesConstant != nullptr ? set.clipSet->m_ValuesConstant->m_Count
                                                                              : 0;
}

// Steps shared by both builders once the block exists: the value layout, the node rows, the destroy
// callbacks and the defaults. False when the allocator fails.
bool FinishGenericBindings(AnimatorGenericBindings& bindings, const AnimationSetBindings& set, uint64_t kept,
                           const kinetra::AvatarConstant* avatar, const kinetra::ControllerConstant* controller,
                           const int32_t* entryIndices, const dynamic_array<TransformPathEntry>& entries,
                           BindingMode mode, kinetra::memory::Allocator& allocator)
{
    const uint32_t total = SetValueCount(set);
    // Each dropped transform binding takes away one value, whatever its number of floats. With 10
    // values, 6 transform bindings and 4 kept, 8 values remain. The comparison below stops the
    // unsigned subtraction from wrapping.
    const uint32_t dropped = uint32_t(set.transformBindingCount - kept);
    const uint32_t valueCount = total > dropped ? total - dropped : 0;
    // Static so that the reference handed to CreateControllerBindings refers to an object that
    // outlives this call.
    static const kinetra::ValueArrayConstant kEmpty;
    const kinetra::ValueArrayConstant& layout =
        set.clipSet != nullptr && set.clipSet->m_ValuesConstant != nullptr ? *set.clipSet->m_ValuesConstant : kEmpty;
    bindings.controllerBindings =
        CreateControllerBindings(controller, set.clipSet, layout, valueCount, avatar, allocator);
    if (bindings.controllerBindings == nullptr)
        return false;
    // The rows must be set before the defaults are read, because in avatar mode
    // SkeletonPoseToValues uses them to place the pose in the values.
    AssignSkeletonNodeBindings(set, avatar, kept, entryIndices, entries, *bindings.controllerBindings);
    ForEachTarget(bindings, &WatchTarget);
    ReadBindingDefaults(bindings, avatar, mode);
    return true;
}
} // namespace

// Walks the constant bindings, which follow the animated ones, and returns how many transform
// bindings to keep. Only a tail can be dropped, since removing one from the middle would shift the
// ordinals behind it. With 2 animated bindings out of 5 and a mismatch only at index 3, the result
// is 4: index 2 stays although it matches, and index 4 goes.
uint64_t FindConstantBindingCut(const AnimationSetBindings& set, const dynamic_array<TransformPathEntry>& entries,
                                const int32_t* entryIndices, const kinetra::AvatarConstant* avatar, BindingMode mode)
{
    // If no constant differs, only the animated bindings are kept.
    uint64_t cut = set.animatedTransformCount;
    // Position of the binding's first float in defaultValues, which starts at the first constant
    // binding. A position, a rotation and a scale lie at 0, 3 and 7.
    uint64_t offset = 0;
    for (uint64_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i)
    {
        const AnimationTransformBinding& binding = set.transformBindings[i];
        const uint32_t n = KindValueCount(binding.attribute);
        float current[4] = {};
        // Stays false when there is no transform or node to compare with; such a binding does not
        // move the cut, as it gives no reason to keep it.
        bool known = false;
        if (mode == BindingMode::kHierarchy)
        {
            // Hierarchy mode reads entryIndices without a null check, so the caller must pass one
            // index per transform binding.
            if (entryIndices[i] >= 0)
            {
                ReadLocalValue(*entries[entryIndices[i]].transform, binding.attribute, current);
                known = true;
            }
        }
        else if (avatar != nullptr && !avatar->m_AvatarSkeletonPose.IsNull())
        {
            const int32_t node = kinetra::FindSkeletonNodeById(avatar->m_AvatarSkeleton.Get(), binding.path);
            if (node >= 0 && uint32_t(node) < avatar->m_AvatarSkeletonPose->m_Count)
            {
                ReadPoseValue(avatar->m_AvatarSkeletonPose->m_X[node], binding.attribute, current);
                known = true;
            }
        }
        for (uint32_t k = 0; known && k < n && offset + k < set.defaultValueCount; ++k)
        {
            if (std::fabs(set.defaultValues[offset + k] - current[k]) > kConstantTolerance)
            {
                // Later mismatches overwrite this, so cut ends just past the last constant that
                // differs. One differing component is enough.
                cut = i + 1;
                break;
            }
        }
        // Advances for skipped bindings too, otherwise the next one would be compared with the
        // wrong floats.
        offset += n;
    }
    return cut;
}

// Collects the paths below root, resolves each transform binding to an entry, decides how many to
// keep, then fills the block. The entry lists are temporary; only the transform and object
// pointers stay in the bindings.
AnimatorGenericBindings* BindGenericWithHierarchy(const AnimationSetBindings& set, Transform& root,
                                                  const kinetra::AvatarConstant* avatar,
                                                  const kinetra::ControllerConstant* controller,
                                                  bool allowConstantOptimization, kinetra::memory::Allocator& allocator)
{
    dynamic_array<TransformPathEntry> entries(kMemTempAlloc);
    CollectTransformPaths(root, 0, entries, avatar, true);
    // A transform a human node drives is the human pose's, not a curve's.
    dynamic_array<int32_t> entryIndices(kMemTempAlloc);
    entryIndices.resize_uninitialized(set.transformBindingCount);
    const bool human = avatar != nullptr && avatar->IsHuman();
    for (uint64_t i = 0; i < set.transformBindingCount; ++i)
    {
        int32_t entry = FindTransformPathEntry(entries, set.transformBindings[i].path);
        if (human && entry >= 0)
        {
            // The reverse index maps a skeleton node to its human node, with -1 for none. Clearing
            // the entry leaves the binding in place without a target, so it keeps its ordinal but
            // is never written.
            const int32_t node = entries[entry].nodeIndex;
            if (node >= 0 && uint32_t(node) < avatar->m_HumanSkeletonReverseIndexCount &&
                avatar->m_HumanSkeletonReverseIndexArray[node] != -1)
                entry = -1;
        }
        entryIndices[i] = entry;
    }
    const uint64_t kept = allowConstantOptimization ? FindConstantBindingCut(set, entries, entryIndices.data(), avatar,
                                                                             BindingMode::kHierarchy)
                                                    : set.transformBindingCount;

    AnimatorGenericBindings* bindings =
        AllocateGenericBindings(kept, set.floatBindingCount, set.objectReferenceBindingCount, 0, allocator);
    if (bindings == nullptr)
        return nullptr;
    // Also true when the set has no constant bindings at all, because kept then equals the
    // animated count.
    bindings->constantsDropped = allowConstantOptimization && kept == set.animatedTransformCount;

    KindOrdinals ordinals;
    for (uint64_t i = 0; i < kept; ++i)
    {
        const uint32_t kind = set.transformBindings[i].attribute;
        BoundCurve& bound = bindings->transformBindings[i];
        // The kind is stored even if no transform is found, because the writers count ordinals
        // from it.
        bound.targetType = int32_t(kind);
        const int32_t ordinal = ordinals.Advance(kind);
        if (entryIndices[i] < 0)
            continue;
        Transform* transform = entries[entryIndices[i]].transform;
        bound.targetObject = transform;
        // A scale adds 3 | 8 = 11, any other kind adds 3. Bindings without a transform add
        // nothing.
        bindings->boundFlags |= kind == kKindScale ? 3 | 8 : 3;
        if (transform != &root)
            continue;
        // The root is left out by WriteTransformBindings, so its slots are remembered here for
        // WriteRootTransformBinding.
        if (kind == kKindPosition)
            bindings->rootPosition = ordinal;
        else if (kind == kKindScale)
            bindings->rootScale = ordinal;
        else
            bindings->rootRotation = ordinal;
    }

    AnimationBindingCache& cache = GetAnimationBindingCache();
    for (uint64_t i = 0; i < set.floatBindingCount; ++i)
    {
        // Looked up afresh from the entries, so the human-node exclusion above does not apply:
        // properties on a human-driven transform can still be animated. Curves whose path is not
        // found stay unbound but keep their index.
        const int32_t entry = FindTransformPathEntry(entries, set.floatBindings[i].path);
        if (entry >= 0)
            BindAnimatorProperty(cache, set.floatBindings[i], *entries[entry].transform, bindings->floatBindings[i]);
    }
    for (uint64_t i = 0; i < set.objectReferenceBindingCount; ++i)
    {
        const int32_t entry = FindTransformPathEntry(entries, set.objectReferenceBindings[i].path);
        if (entry >= 0)
            BindAnimatorObjectReference(cache, set.objectReferenceBindings[i], *entries[entry].transform,
                                        bindings->objectReferenceBindings[i]);
    }
    if (!FinishGenericBindings(*bindings, set, kept, avatar, controller, entryIndices.data(), entries,
                               BindingMode::kHierarchy, allocator))
    {
        DestroyAnimatorGenericBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

// Builds bindings without transform curves; the transform channels reach the skeleton through the
// node rows instead. The kept count therefore only affects those rows and the number of values.
AnimatorGenericBindings* BindGenericWithoutHierarchy(const AnimationSetBindings& set, Transform& root,
                                                     const kinetra::AvatarConstant* avatar,
                                                     const kinetra::ControllerConstant* controller,
                                                     const AvatarBinding& exposed, bool allowConstantOptimization,
                                                     kinetra::memory::Allocator& allocator)
{
    dynamic_array<TransformPathEntry> entries(kMemTempAlloc);
    CollectTransformPaths(root, 0, entries, avatar, false);
    const uint64_t kept = allowConstantOptimization
                              ? FindConstantBindingCut(set, entries, nullptr, avatar, BindingMode::kAvatar)
                              : set.transformBindingCount;
    AnimatorGenericBindings* bindings = AllocateGenericBindings(
        0, set.floatBindingCount, set.objectReferenceBindingCount, exposed.exposedCount, allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->constantsDropped = allowConstantOptimization && kept == set.animatedTransformCount;

    // A scale curve on a node scales what hangs below it, unless a human node drives that.
    const kinetra::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const uint32_t nodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    // One flag per skeleton node, first set for nodes with a scale curve of their own and then
    // spread to their descendants.
    dynamic_array<uint8_t> scaled(kMemTempAlloc);
    scaled.resize_initialized(nodeCount, 0);
    for (uint64_t i = 0; i < set.transformBindingCount; ++i)
    {
        if (set.transformBindings[i].attribute != kKindScale)
            continue;
        const int32_t node = kinetra::FindSkeletonNodeById(skeleton, set.transformBindings[i].path);
        if (node >= 0)
            scaled[node] = 1;
    }
    const bool human = avatar != nullptr && avatar->IsHuman();
    // A single forward pass, which relies on parents having lower indices than their children.
    // Node 0 keeps just its own flag. If node 2 is scaled and is the parent of 5, then 5 becomes
    // 1; if 5 is human-driven it becomes 0 and its children inherit nothing from it.
    for (uint32_t node = 1; node < nodeCount; ++node)
    {
        const bool humanDriven = human && node < avatar->m_HumanSkeletonReverseIndexCount &&
                                 avatar->m_HumanSkeletonReverseIndexArray[node] != -1;
        const int32_t parent = skeleton->m_Node[node].m_ParentId;
        if (humanDriven)
            scaled[node] = 0;
        else if (parent >= 0 && scaled[parent] != 0)
            scaled[node] = 1;
    }
    for (uint64_t i = 0; i < exposed.exposedCount; ++i)
    {
        const int32_t node = exposed.exposedTransforms[i].nodeIndex;
        // An exposed transform without a valid skeleton node gets 0.
        bindings->exposedScaleFlags[i] = node >= 0 && uint32_t(node) < nodeCount ? scaled[node] : 0;
    }

    // Properties are found by skeleton node, then by the first exposed path entry of that node.
    AnimationBindingCache& cache = GetAnimationBindingCache();
    const auto targetOf = [&](uint32_t path) -> Transform*
    {
        const int32_t node = kinetra::FindSkeletonNodeById(skeleton, path);
        // The test for node >= 0 keeps a path that is missing from the skeleton from matching an
        // entry that has no node either.
        for (const TransformPathEntry& entry : entries)
            if (node >= 0 && entry.nodeIndex == node)
                return entry.transform;
        return nullptr;
    };
    for (uint64_t i = 0; i < set.floatBindingCount; ++i)
        if (Transform* target = targetOf(set.floatBindings[i].path))
            BindAnimatorProperty(cache, set.floatBindings[i], *target, bindings->floatBindings[i]);
    for (uint64_t i = 0; i < set.objectReferenceBindingCount; ++i)
        if (Transform* target = targetOf(set.objectReferenceBindings[i].path))
            BindAnimatorObjectReference(cache, set.objectReferenceBindings[i], *target,
                                        bindings->objectReferenceBindings[i]);

    // Null entry indices make AssignSkeletonNodeBindings find nodes by path.
    if (!FinishGenericBindings(*bindings, set, kept, avatar, controller, nullptr, entries, BindingMode::kAvatar,
                               allocator))
    {
        DestroyAnimatorGenericBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, kinetra::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Callbacks go first: they hold the address of this block, and finding their targets needs the
    // curve arrays intact.
    ForEachTarget(*bindings, &UnwatchTarget);
    DestroyControllerBindings(bindings->controllerBindings, allocator);
    // The header was built with placement new, so its destructor is called by hand before the
    // memory goes back. The arrays lie in the same block and need no release of their own.
    bindings->~AnimatorGenericBindings();
    allocator.Deallocate(bindings);
}

// Recomputes each binding's slot by counting kinds, so the values must come from the layout made
// for these bindings and cover every kept ordinal.
void WriteTransformBindings(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values,
                            const Transform& root)
{
    KindOrdinals ordinals;
    for (uint64_t i = 0; i < bindings.transformBindingCount; ++i)
    {
        const BoundCurve& bound = bindings.transformBindings[i];
        const uint32_t kind = uint32_t(bound.targetType);
        const int32_t ordinal = ordinals.Advance(kind);
        auto* transform = static_cast<Transform*>(bound.targetObject);
        // Tested after Advance, so the root and destroyed transforms are skipped without
        // disturbing the slots of the others.
        if (transform == nullptr || transform == &root || ordinal < 0)
            continue;
        if (kind == kKindPosition)
        {
            const kinetra::float3& p = values.m_PositionValues[ordinal];
            transform->SetLocalPositionWithoutNotification(Vector3f(p.x, p.y, p.z));
        }
        else if (kind == kKindScale)
        {
            const kinetra::float3& s = values.m_ScaleValues[ordinal];
            transform->SetLocalScaleWithoutNotification(Vector3f(s.x, s.y, s.z));
        }
        else
        {
            // Euler bindings arrive here as well: their value is held as a quaternion, like that
            // of a rotation binding.
            const kinetra::float4& q = values.m_QuaternionValues[ordinal];
            transform->SetLocalRotationWithoutNotification(Quaternionf(q.x, q.y, q.z, q.w));
        }
    }
}

void WriteRootTransformBinding(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values,
                               Transform& root, bool skipPositionAndRotation)
{
    if (!skipPositionAndRotation)
    {
        // The slots recorded at bind time are used directly, with no counting; -1 means the root
        // has no such channel.
        if (bindings.rootPosition != -1)
        {
            const kinetra::float3& p = values.m_PositionValues[bindings.rootPosition];
            root.SetLocalPositionWithoutNotification(Vector3f(p.x, p.y, p.z));
        }
        if (bindings.rootRotation != -1)
        {
            const kinetra::float4& q = values.m_QuaternionValues[bindings.rootRotation];
            root.SetLocalRotationWithoutNotification(Quaternionf(q.x, q.y, q.z, q.w));
        }
    }
    // Scale is written even when position and rotation are skipped.
    if (bindings.rootScale != -1)
    {
        const kinetra::float3& s = values.m_ScaleValues[bindings.rootScale];
        root.SetLocalScaleWithoutNotification(Vector3f(s.x, s.y, s.z));
    }
    // The setters above do not notify, so this has to follow them. It runs even if no root channel
    // was written.
    root.FlushPendingTransformChanged();
}

// With scaleOnly, tells whether WriteRootTransformBinding would write anything while skipping
// position and rotation.
bool HasRootTransformBinding(const AnimatorGenericBindings& bindings, bool scaleOnly)
{
    if (scaleOnly)
        return bindings.rootScale != -1;
    return bindings.rootPosition != -1 || bindings.rootRotation != -1 || bindings.rootScale != -1;
}

namespace
{
// Changed targets are told once per run of bindings on the same target.
template <typename Write> void WriteBindings(const BoundCurve* curves, uint64_t count, uint32_t valueCount, Write write)
{
    // The target changed last and not yet awoken. Waiting until another target changes lets it
    // receive all values of its run first.
    Object* pending = nullptr;
    for (uint64_t i = 0; i < count && i < valueCount; ++i)
    {
        const BoundCurve& bound = curves[i];
        // write returns whether the curve counts as changed. Curves that did not change neither
        // start nor end a run, so changes on A, none on B, then A again wake A once.
        if (bound.targetType == kBoundCurveUnbound || !write(bound, i))
            continue;
        // With changes on A, A, B, A, this wakes A when B is reached and B when A returns; the
        // check after the loop wakes the last A, three calls in total.
        if (bound.targetObject != pending && pending != nullptr)
            pending->AwakeFromLoad(kAnimationAwakeFromLoad);
        pending = bound.targetObject;
    }
    if (pending != nullptr)
        pending->AwakeFromLoad(kAnimationAwakeFromLoad);
}
} // namespace

void WriteFloatBindings(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values)
{
    // Float curves take m_FloatValues by their own index, the same pairing ReadBindingDefaults
    // uses.
    WriteBindings(bindings.floatBindings, bindings.floatBindingCount, values.m_FloatCount,
                  [&values](const BoundCurve& bound, uint64_t i)
                  { return SetBoundCurveFloatValue(bound, values.m_FloatValues[i]); });
}

void WriteObjectReferenceBindings(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values)
{
    // Object references travel as integers in m_IntValues, again one per curve index.
    WriteBindings(bindings.objectReferenceBindings, bindings.objectReferenceBindingCount, values.m_IntCount,
                  [&values](const BoundCurve& bound, uint64_t i)
                  { return SetBoundCurveObjectValue(bound, values.m_IntValues[i]); });
}
