/*
 * Merges the bindings of a group of animation clips into one shared value layout and gives each
 * clip tables that map a shared value back to the clip's own curve. CreateAnimationSetBindings
 * resolves instance IDs to clips, lets BuildAnimationSetBindings do the merging, then adds one
 * mask per controller layer. Building runs in a fixed order: collect distinct bindings, sort them,
 * number them per value type, fill the clip tables, write the value constants. The later steps
 * lean on the sorted order, in which varying bindings come before constant ones. The result lives
 * in the caller's allocator and goes back through ReleaseAnimationSetBindings with the same
 * allocator.
 */
#include "Runtime/Animation/AnimationSetBindings.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/Kinetra/Clip.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipRootMotion.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
// How far the clips agree on a binding's value.
enum Constancy : uint8_t
{
    // The numeric order matters: SortsBefore puts the larger value first, so varying entries
    // precede constant ones.
    kUnseen = 0,
    kConstant = 2,
    kVarying = 3,
};

// One distinct binding across the clips. valueIndex counts within the group of its valueType, not
// across the whole layout, and stays -1 for a binding that gets no value.
struct BindingEntry
{
    // This is the binding as first met. A later clip may reach the same entry with another
    // rotation attribute or custom type, so per-clip details must be read from that clip's own
    // binding.
    GenericBinding binding;
    uint32_t valueType = kinetra::kLastType;
    int32_t valueIndex = -1;
    uint8_t constancy = kUnseen;
    // Meaningful only while constancy is kConstant. Curve values are copied straight in, so a
    // transform binding may not have more than four curves.
    float constants[4] = {};
};

bool IsTransformBinding(const GenericBinding& binding)
{
    return binding.classID == kTransformClassID;
}

bool IsRotationAttribute(uint32_t attribute)
{
    return attribute == kBindTransformRotation || attribute == kBindTransformEuler;
}

// A quaternion and an Euler binding of one path are one value; their custom types (the Euler order) do not
// part them.
struct BindingKey
{
    uint32_t path;
    uint32_t attribute;
    int32_t script;
    uint16_t classID;
    uint8_t customType;
    uint8_t isPPtrCurve;

    bool operator==(const BindingKey&) const = default;
};

// Folds the two rotation forms into one key. For one path, a quaternion binding with custom type 0
// and an Euler binding with custom type 14 both yield attribute kBindTransformRotation and custom
// type 0, so they share an entry.
BindingKey KeyOf(const GenericBinding& binding)
{
    const bool rotation = IsRotationAttribute(binding.attribute);
    return BindingKey{binding.path,
                      rotation ? uint32_t(kBindTransformRotation) : binding.attribute,
                      binding.script,
                      binding.classID,
                      rotation ? uint8_t(0) : binding.customType,
                      binding.isPPtrCurve};
}

// No stored binding has every field at its largest value.
constexpr BindingKey kEmptyBindingKey{0xFFFFFFFFu, 0xFFFFFFFFu, -1, 0xFFFF, 0xFF, 0xFF};

struct BindingKeyHash
{
    // Covers the same fields as the equality test, so equal keys hash alike. A field added to
    // BindingKey has to be considered here and in KeyOf.
    size_t operator()(const BindingKey& key) const noexcept
    {
        size_t hash = DenseHash::HashUInt32(key.path);
        hash = hash * 31 + DenseHash::HashUInt32(key.attribute);
        hash = hash * 31 + DenseHash::HashUInt32(static_cast<uint32_t>(key.script));
        // The three small fields fill separate bits of one word: class in the low 16, custom type
        // in the next 8, the curve flag on top. Class 95 with custom type 8 and flag 0 gives 95 +
        // 524288 = 524383.
        hash = hash * 31 + DenseHash::HashUInt32(uint32_t(key.classID) | uint32_t(key.customType) << 16 |
                                                 uint32_t(key.isPPtrCurve) << 24);
        return hash;
    }
};

// Position before rotation (quaternion and Euler alike) before scale, then anything else.
int AttributeOrder(uint32_t attribute)
{
    switch (attribute)
    {
    case kBindTransformPosition:
        return 0;
    case kBindTransformRotation:
    case kBindTransformEuler:
        return 1;
    case kBindTransformScale:
        return 2;
    default:
        return 3;
    }
}

// Constancy decides first, which leaves the varying transforms as an unbroken run ahead of the
// constant ones; the animated count and the default values depend on that. Within one constancy,
// transforms go by attribute and then path.
bool SortsBefore(const BindingEntry& a, const BindingEntry& b)
{
    if (a.constancy != b.constancy)
        return a.constancy > b.constancy;
    const GenericBinding& x = a.binding;
    const GenericBinding& y = b.binding;
    const bool xTransform = IsTransformBinding(x);
    const bool yTransform = IsTransformBinding(y);
    if (xTransform && yTransform)
    {
        if (AttributeOrder(x.attribute) != AttributeOrder(y.attribute))
            return AttributeOrder(x.attribute) < AttributeOrder(y.attribute);
        if (x.path != y.path)
            return x.path < y.path;
    }
    // Transforms take -1 in place of their class, which puts them ahead of classes numbered below
    // 0x8000.
    const int32_t xClass = xTransform ? -1 : int32_t(int16_t(x.classID));
    const int32_t yClass = yTransform ? -1 : int32_t(int16_t(y.classID));
    if (xClass != yClass)
        return xClass < yClass;
    if (x.isPPtrCurve != y.isPPtrCurve)
        return x.isPPtrCurve < y.isPPtrCurve;
    if (x.customType != y.customType)
        return x.customType < y.customType;
    if (x.path != y.path)
        return x.path < y.path;
    if (x.script != y.script)
        return x.script < y.script;
    // Attributes outside the transform ones rank equal here, so two float bindings that differ
    // only in attribute tie and keep the order in which the clips brought them.
    return AttributeOrder(x.attribute) < AttributeOrder(y.attribute);
}

// Animator muscle curves get kLastType, which no group accepts. They receive no shared value, yet
// still take up curves in their clip.
uint32_t ValueTypeOf(const GenericBinding& binding)
{
    if (binding.classID == kAnimatorClassID && binding.customType == kBindMuscleCurve && !IsTransformBinding(binding))
        return kinetra::kLastType;
    return GetBindingValueType(binding);
}

// A clip takes part when it has a compiled clip.
const kinetra::ClipMuscleConstant* TakingPart(const AnimationClip* clip)
{
    return clip != nullptr ? clip->GetMuscleClip() : nullptr;
}

// Returns null both for an empty source and for a failed allocation; the caller tells them apart
// by comparing counts. FreeSetPart later returns the bytes without running destructors, so T must
// not own anything.
template <typename T> T* CopyIntoAllocator(const dynamic_array<T>& source, kinetra::memory::Allocator& allocator)
{
    if (source.empty())
        return nullptr;
    T* copy = static_cast<T*>(allocator.Allocate(source.size() * sizeof(T), alignof(T)));
    if (copy != nullptr)
        std::uninitialized_copy(source.begin(), source.end(), copy);
    return copy;
}

void FreeSetPart(void* memory, kinetra::memory::Allocator& allocator)
{
    if (memory != nullptr)
        allocator.Deallocate(memory);
}

// A count of 0 gives null without counting as a failure. The flag is only ever raised here, so one
// flag can serve a series of calls and be tested once at the end.
int16_t* NewIndexTable(uint32_t count, int16_t fill, kinetra::memory::Allocator& allocator, bool& failed)
{
    if (count == 0)
        return nullptr;
    int16_t* table = static_cast<int16_t*>(allocator.Allocate(count * sizeof(int16_t), 2));
    if (table == nullptr)
    {
        failed = true;
        return nullptr;
    }
    std::fill_n(table, count, fill);
    return table;
}

// Totals over the merged entries, not over one clip. Every clip's tables are sized from them,
// which keeps any valueIndex in range even for a clip that lacks that binding.
struct KindCounts
{
    uint32_t position = 0;
    uint32_t rotation = 0;
    uint32_t scale = 0;
    uint32_t floats = 0;
    uint32_t objectReferences = 0;
};

// Walks the clip's bindings against the entries and fills its index tables. False when a table could not
// be made.
bool FillClipTables(const AnimationClip& clip, const kinetra::ClipMuscleConstant& muscle, const KindCounts& counts,
                    const DenseHashTable<BindingKey, uint32_t, BindingKeyHash>& map,
                    const dynamic_array<BindingEntry>& entries, kinetra::AnimationClipSetEntry& entry,
                    kinetra::memory::Allocator& allocator)
{
    bool failed = false;
    int16_t* position = NewIndexTable(counts.position, -1, allocator, failed);
    int16_t* quaternion = NewIndexTable(counts.rotation, -1, allocator, failed);
    // Quaternion, Euler and order tables share the rotation numbering. A clip sets its curve in
    // the table of the form it uses, and the other keeps -1 at that index.
    int16_t* euler = NewIndexTable(counts.rotation, -1, allocator, failed);
    int16_t* order = NewIndexTable(counts.rotation, 0, allocator, failed);
    int16_t* scale = NewIndexTable(counts.scale, -1, allocator, failed);
    int16_t* floats = NewIndexTable(counts.floats, -1, allocator, failed);
    int16_t* objectReferences = NewIndexTable(counts.objectReferences, -1, allocator, failed);
    // The tables are stored before the failure test, so those that were made can still be reached
    // through the set when the caller destroys it.
    kinetra::ClipValueBinding& binding = entry.m_Binding;
    binding.m_PositionIndex = position;
    binding.m_QuaternionIndex = quaternion;
    binding.m_EulerIndex = euler;
    binding.m_RotationOrder = order;
    binding.m_ScaleIndex = scale;
    binding.m_FloatIndex = floats;
    binding.m_IntIndex = objectReferences;
    if (failed)
        return false;

    // Running start of the current binding among the clip's curves. Bindings with 3, 4 and 3
    // curves start at 0, 3 and 7.
    uint32_t curve = 0;
    uint32_t lastVarying = 0;
    for (const GenericBinding& generic : clip.m_ClipBindingConstant.genericBindings)
    {
        // The lookup is not checked because the build step has already inserted the bindings of
        // each clip that takes part. The map must hold the positions from after the sort.
        const BindingEntry& shared = entries[map.Find(KeyOf(generic))->second];
        const int32_t index = shared.valueIndex;
        // The tables hold 16-bit entries, so a start has to stay at or below 32767 to be kept
        // intact.
        const int16_t at = static_cast<int16_t>(curve);
        switch (shared.valueType)
        {
        case kinetra::kPositionType:
            position[index] = at;
            break;
        case kinetra::kQuaternionType:
            // Asks the clip's own binding, since the shared entry may have come from a clip that
            // uses the other rotation form.
            if (generic.attribute == kBindTransformEuler)
            {
                euler[index] = at;
                // The order is the custom type less 10, so custom type 14 is stored as 4.
                order[index] = static_cast<int16_t>(int32_t(generic.customType) - 10);
            }
            else
                quaternion[index] = at;
            break;
        case kinetra::kScaleType:
            scale[index] = at;
            break;
        case kinetra::kFloatType:
            floats[index] = at;
            break;
        case kinetra::kInt32Type:
            objectReferences[index] = at;
            break;
        // A binding without a shared value writes no table, but its curves must still be counted
        // below or later bindings would point at the wrong curves.
        default:
            break;
        }
        curve += GetBindingCurveCount(generic);
        // Ends up just past the last varying binding. With 3 varying, 4 varying and 3 constant
        // curves it is 7; a constant binding lying between varying ones stays included.
        if (shared.constancy == kVarying)
            lastVarying = curve;
    }
    // Starting at -1 makes a clip without muscle indices contribute 0 to the curve count.
    int32_t largestMuscleIndex = -1;
    for (const int32_t index : muscle.m_IndexArray)
        largestMuscleIndex = std::max(largestMuscleIndex, index);
    // The count has to reach the muscle curves too. With lastVarying 7 and a largest muscle index
    // of 9 the result is 10.
    entry.m_CurveCount = std::max<int32_t>(int32_t(lastVarying), largestMuscleIndex + 1);
    const auto& mapping = clip.m_ClipBindingConstant.pptrCurveMapping;
    // Points into the clip's own mapping and copies nothing, so the clip must outlive the set and
    // leave that mapping in place. The bytes are stepped through with
    // GetAnimationSetMappingStride.
    binding.m_ObjectReferenceMapping = reinterpret_cast<const uint8_t*>(mapping.data());
    binding.m_ObjectReferenceCount = static_cast<uint32_t>(mapping.size());
    return true;
}
} // namespace

size_t GetAnimationSetMappingStride()
{
    return sizeof(PPtr<Object>);
}

// Null clips and clips without a compiled clip keep their slot but add no bindings. Returns null
// when an allocation fails. Layer masks are not filled here; that is left to
// CreateAnimationSetBindings.
AnimationSetBindings* BuildAnimationSetBindings(AnimationClip* const* clips, size_t clipCount, uint32_t layerCount,
                                                const kinetra::ValueArrayConstant* parameters,
                                                kinetra::memory::Allocator& allocator)
{
    const uint32_t parameterCount = parameters != nullptr ? parameters->m_Count : 0;
    kinetra::AnimationClipSet* set =
        kinetra::AllocateAnimationClipSet(uint32_t(clipCount), layerCount, parameterCount, allocator);
    if (set == nullptr)
        return nullptr;

    // Accumulate every distinct binding and how far the clips agree on its value.
    DenseHashTable<BindingKey, uint32_t, BindingKeyHash> map(kMemTempAlloc);
    map.SetEmptyKey(kEmptyBindingKey);
    dynamic_array<BindingEntry> entries(kMemTempAlloc);
    for (size_t i = 0; i < clipCount; ++i)
    {
        const AnimationClip* clip = clips[i];
        set->m_Clips[i].m_Clip = clip;
        const kinetra::ClipMuscleConstant* muscle = TakingPart(clip);
        if (muscle == nullptr)
            continue;
        set->m_HasRootMotion = set->m_HasRootMotion || kinetra::HasMotionCurves(*muscle);
        const kinetra::Clip* curves = muscle->m_Clip.Get();
        // Constant curves are numbered after the streamed and dense ones. Without curve data both
        // limits are 0, so a binding with at least one curve fails the range test and counts as
        // varying.
        const uint64_t firstConstant =
            curves != nullptr ? uint64_t(curves->m_StreamedClip.curveCount) + curves->m_DenseClip.m_CurveCount : 0;
        const uint64_t constantCount = curves != nullptr ? curves->m_ConstantClip.dataSize : 0;
        uint64_t curve = 0;
        for (const GenericBinding& binding : clip->m_ClipBindingConstant.genericBindings)
        {
            const uint32_t count = GetBindingCurveCount(binding);
            // The index offered is the size before the append, so map and entries stay in step. A
            // key already present keeps its old index and nothing is appended.
            const auto inserted = map.Insert(KeyOf(binding), uint32_t(entries.size()));
            if (inserted.second)
            {
                BindingEntry added;
                added.binding = binding;
                entries.push_back(added);
            }
            // Taken only after the append, because growing the array may move its elements.
            BindingEntry& entry = entries[inserted.first->second];
            // A constant outside the stored constants is read as varying rather than past the data.
            if (curve < firstConstant || !IsTransformBinding(binding) || curve - firstConstant + count > constantCount)
                entry.constancy = kVarying;
            else
            {
                // With 10 streamed, 5 dense and 8 constant curves, a 4-curve binding at curve 18
                // has offset 3 and ends at 7, so it is read here. At curve 20 it would end at 9,
                // past the 8 stored, and counts as varying.
                const float* values = curves->m_ConstantClip.data.Get() + (curve - firstConstant);
                // The first clip stores its values, and later clips must match them bit for bit,
                // so 0.0 against -0.0 already makes the entry varying. Once varying, it stays so.
                // A clip that lacks the binding has no say.
                if (entry.constancy == kUnseen)
                {
                    entry.constancy = kConstant;
                    std::memcpy(entry.constants, values, count * sizeof(float));
                }
                else if (entry.constancy == kConstant &&
                         std::memcmp(entry.constants, values, count * sizeof(float)) != 0)
                    entry.constancy = kVarying;
            }
            curve += count;
        }
    }

    // The sort must be stable, since SortsBefore leaves some distinct bindings tied and their
    // numbering would otherwise be arbitrary.
    std::stable_sort(entries.begin(), entries.end(), SortsBefore);
    // Sorting moved the entries, so the indices in the map are stale until rewritten.
    // FillClipTables finds its entries through this map.
    for (uint32_t i = 0; i < entries.size(); ++i)
        map[KeyOf(entries[i].binding)] = i;

    KindCounts counts;
    dynamic_array<GenericBinding> floatBindings(kMemTempAlloc);
    dynamic_array<GenericBinding> objectReferenceBindings(kMemTempAlloc);
    dynamic_array<AnimationTransformBinding> transformBindings(kMemTempAlloc);
    dynamic_array<float> defaultValues(kMemTempAlloc);
    uint64_t animatedTransforms = 0;
    // Numbers are handed out in sorted order, so within each type the varying values get lower
    // indices than the constant ones: two varying positions and one constant position become 0, 1
    // and 2.
    for (BindingEntry& entry : entries)
    {
        const GenericBinding& binding = entry.binding;
        entry.valueType = ValueTypeOf(binding);
        switch (entry.valueType)
        {
        case kinetra::kPositionType:
            entry.valueIndex = int32_t(counts.position++);
            break;
        case kinetra::kQuaternionType:
            entry.valueIndex = int32_t(counts.rotation++);
            break;
        case kinetra::kScaleType:
            entry.valueIndex = int32_t(counts.scale++);
            break;
        case kinetra::kInt32Type:
            entry.valueIndex = int32_t(counts.objectReferences++);
            objectReferenceBindings.push_back(binding);
            break;
        case kinetra::kFloatType:
            entry.valueIndex = int32_t(counts.floats++);
            floatBindings.push_back(binding);
            break;
        default:
            entry.valueIndex = -1;
            break;
        }
        if (IsTransformBinding(binding))
        {
            transformBindings.push_back(AnimationTransformBinding{binding.path, binding.attribute});
            // Varying transforms come first, so this ends as the length of the varying run. With
            // five transforms of which three vary it is 3, and defaultValues holds the curves of
            // the last two, back to back in the same order.
            if (entry.constancy == kVarying)
                animatedTransforms = transformBindings.size();
            else
            {
                for (uint32_t c = 0; c < GetBindingCurveCount(binding); ++c)
                    defaultValues.push_back(entry.constants[c]);
            }
        }
    }

    bool complete = true;
    // Stops at the first clip whose tables could not be made; the steps below then fall through to
    // the shared cleanup.
    for (size_t i = 0; complete && i < clipCount; ++i)
    {
        if (const kinetra::ClipMuscleConstant* muscle = TakingPart(clips[i]))
            complete = FillClipTables(*clips[i], *muscle, counts, map, entries, set->m_Clips[i], allocator);
    }

    // The layout: floats, object references, then the transforms with their value-type indices.
    const uint32_t valueCount =
        uint32_t(floatBindings.size() + objectReferenceBindings.size() + transformBindings.size());
    kinetra::ValueArrayConstant* constant =
        complete ? kinetra::CreateValueArrayConstant(kinetra::kLastType, valueCount, allocator) : nullptr;
    // A null constant is accepted when there are no values to describe.
    complete = complete && (constant != nullptr || valueCount == 0);
    set->m_ValuesConstant = constant;
    if (constant != nullptr)
    {
        uint32_t at = 0;
        // k equals the valueIndex given earlier, because the list and the counter grew together.
        // The clip tables and this layout therefore agree.
        for (uint32_t k = 0; k < floatBindings.size(); ++k, ++at)
            constant->m_ValueArray[at] = kinetra::ValueConstant{floatBindings[k].attribute, kinetra::kFloatType, k};
        for (uint32_t k = 0; k < objectReferenceBindings.size(); ++k, ++at)
            constant->m_ValueArray[at] =
                kinetra::ValueConstant{objectReferenceBindings[k].attribute, kinetra::kInt32Type, k};
        // Walks the entries rather than transformBindings because type and index are kept only
        // there. Both have the same order, so with 2 floats and 1 object reference, transform j
        // sits at 3 + j.
        for (const BindingEntry& entry : entries)
        {
            if (!IsTransformBinding(entry.binding))
                continue;
            if (entry.valueIndex >= 0)
                constant->m_ValueArray[at] =
                    kinetra::ValueConstant{entry.binding.path, entry.valueType, uint32_t(entry.valueIndex)};
            // Advances even when the transform has no value index, to keep later slots aligned
            // with transformBindings.
            ++at;
        }
    }

    // Parameters driven by an animator float curve of their own name.
    for (uint32_t k = 0; parameters != nullptr && k < floatBindings.size(); ++k)
    {
        if (floatBindings[k].classID != kAnimatorClassID)
            continue;
        // The float's attribute serves as the parameter's identifier. If two floats match one
        // parameter, the later one stays.
        const int32_t parameter = kinetra::FindValueIndex(*parameters, floatBindings[k].attribute);
        if (parameter >= 0)
            set->m_ParameterBindings[parameter] = int32_t(k);
    }
    const int32_t gravity =
        kinetra::FindValueIndex(constant, kinetra::GetValueNameId(kinetra::kGravityWeightValueName));
    // Stores the index inside the value's group, not its place in the whole layout; -1 means no
    // clip animates it.
    set->m_GravityWeightIndex = gravity >= 0 ? int32_t(constant->m_ValueArray[gravity].m_Index) : -1;

    // The record is requested only if everything before it worked, so the single null test below
    // covers the earlier failures as well.
    void* record = complete ? allocator.Allocate(sizeof(AnimationSetBindings), 8) : nullptr;
    if (record == nullptr)
    {
        kinetra::DestroyAnimationClipSet(set, allocator);
        return nullptr;
    }
    AnimationSetBindings* bindings = new (record) AnimationSetBindings();
    bindings->clipSet = set;
    bindings->floatBindings = CopyIntoAllocator(floatBindings, allocator);
    bindings->objectReferenceBindings = CopyIntoAllocator(objectReferenceBindings, allocator);
    bindings->transformBindings = CopyIntoAllocator(transformBindings, allocator);
    bindings->defaultValues = CopyIntoAllocator(defaultValues, allocator);
    // A failed copy is recorded as 0 entries, so the counts never promise data behind a null
    // pointer.
    bindings->floatBindingCount = bindings->floatBindings != nullptr ? floatBindings.size() : 0;
    bindings->objectReferenceBindingCount =
        bindings->objectReferenceBindings != nullptr ? objectReferenceBindings.size() : 0;
    bindings->transformBindingCount = bindings->transformBindings != nullptr ? transformBindings.size() : 0;
    bindings->defaultValueCount = bindings->defaultValues != nullptr ? defaultValues.size() : 0;
    bindings->animatedTransformCount = animatedTransforms;
    // Shows up failed copies: three floats that could not be copied give 0 against 3, while an
    // empty list gives 0 against 0 and passes.
    if (bindings->floatBindingCount != floatBindings.size() ||
        bindings->objectReferenceBindingCount != objectReferenceBindings.size() ||
        bindings->transformBindingCount != transformBindings.size() ||
        bindings->defaultValueCount != defaultValues.size())
    {
        // Release skips null parts, so it can take a record that is only partly filled.
        ReleaseAnimationSetBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

namespace
{
// Every float is in; any other value when a weighted element of the mask names its identifier, or the
// identifier is 0. The byte goes into the group of the value's type.
void FillLayerMask(const kinetra::ValueArrayConstant& constant, const kinetra::SkeletonMask* skeletonMask,
                   kinetra::ValueArrayMask& mask)
{
    // A missing or empty skeleton mask restricts nothing. It also makes the element loop below
    // stop before it touches a null mask.
    const bool everything = skeletonMask == nullptr || skeletonMask->m_Count == 0;
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const kinetra::ValueConstant& value = constant.m_ValueArray[i];
        // For transforms the identifier is the path, for object references the attribute, as
        // written by BuildAnimationSetBindings.
        bool in = everything || value.m_Type == kinetra::kFloatType || value.m_ID == 0;
        for (uint32_t e = 0; !in && e < skeletonMask->m_Count; ++e)
        {
            const kinetra::SkeletonMaskElement& element = skeletonMask->m_Data[e];
            in = element.m_Weight > 0.0f && element.m_PathHash == value.m_ID;
        }
        bool* group = nullptr;
        uint32_t count = 0;
        switch (value.m_Type)
        {
        case kinetra::kPositionType:
            group = mask.m_PositionValues.Get(), count = mask.m_PositionCount;
            break;
        case kinetra::kQuaternionType:
            group = mask.m_QuaternionValues.Get(), count = mask.m_QuaternionCount;
            break;
        case kinetra::kScaleType:
            group = mask.m_ScaleValues.Get(), count = mask.m_ScaleCount;
            break;
        case kinetra::kFloatType:
            group = mask.m_FloatValues.Get(), count = mask.m_FloatCount;
            break;
        case kinetra::kInt32Type:
            group = mask.m_IntValues.Get(), count = mask.m_IntCount;
            break;
        default:
            break;
        }
        // m_Index counts within the type's group, so it is checked against that group's size.
        // Values of a type without a group are passed over.
        if (group != nullptr && value.m_Index < count)
            group[value.m_Index] = in;
    }
}
} // namespace

// The clip order follows the IDs. An ID that is 0, unknown or not an animation clip leaves a null
// in its slot, so the remaining clips keep their positions. The caller owns the result; null means
// an allocation failed.
AnimationSetBindings* CreateAnimationSetBindings(const kinetra::ControllerConstant* controller,
                                                 const int32_t* clipInstanceIDs, size_t clipCount,
                                                 kinetra::memory::Allocator& allocator)
{
    dynamic_array<AnimationClip*> clips(kMemTempAlloc);
    clips.resize_initialized(clipCount, nullptr);
    for (size_t i = 0; i < clipCount; ++i)
    {
        Object* object = clipInstanceIDs[i] != 0 ? FindObjectInRegistry(clipInstanceIDs[i]) : nullptr;
        // The type test has to come before the cast, since an ID may name an object of another
        // kind.
        if (object != nullptr && object->IsDerivedFrom(&TypeOf::AnimationClip))
            clips[i] = static_cast<AnimationClip*>(object);
    }
    // Without a controller there are no layers and no parameters, so the mask loop does not run
    // and controller is not dereferenced there.
    const uint32_t layers = controller != nullptr ? controller->m_LayerCount : 0;
    const kinetra::ValueArrayConstant* parameters = controller != nullptr ? controller->m_Values.Get() : nullptr;
    AnimationSetBindings* bindings = BuildAnimationSetBindings(clips.data(), clipCount, layers, parameters, allocator);
    if (bindings == nullptr)
        return nullptr;
    kinetra::AnimationClipSet& set = *bindings->clipSet;
    for (uint32_t layer = 0; layer < layers; ++layer)
    {
        kinetra::ValueArrayMask* mask = kinetra::CreateValueArrayMask(set.m_ValuesConstant, allocator);
        if (mask == nullptr)
        {
            ReleaseAnimationSetBindings(bindings, allocator);
            return nullptr;
        }
        // Stored at once, so that if a later layer fails, the release can reach this mask through
        // the set.
        set.m_LayerMasks[layer] = mask;
        if (set.m_ValuesConstant != nullptr)
            FillLayerMask(*set.m_ValuesConstant, controller->m_LayerArray[layer]->m_SkeletonMask.Get(), *mask);
    }
    return bindings;
}

// Accepts null. The allocator must be the one used for building, and the clips themselves are not
// released here.
void ReleaseAnimationSetBindings(AnimationSetBindings* bindings, kinetra::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    FreeSetPart(bindings->floatBindings, allocator);
    FreeSetPart(bindings->objectReferenceBindings, allocator);
    FreeSetPart(bindings->transformBindings, allocator);
    FreeSetPart(bindings->defaultValues, allocator);
    // The set has to go before the record, because its pointer is read from the record.
    kinetra::DestroyAnimationClipSet(bindings->clipSet, allocator);
    allocator.Deallocate(bindings);
}
