// The sampling half of the legacy Animation component: binds every distinct curve of its states' clips and
// blends the weighted states onto the bound properties, layer by layer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/LegacyAnimationMaterials.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Weights at or below this count as no contribution, both when states are chosen and when their
// normalised weights are written. The same value is the floor for the total that
// ComputeBlendWeights divides by.
constexpr float kWeightEpsilon = 1e-4f;
constexpr int32_t kTransformClassID = 4;
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kScriptClassID = 114;
constexpr int32_t kMaterialClassID = 21;
// Null until SetLegacyMaterialWriter is called. Until then material curves still bind and blend,
// but WriteBlended drops their values.
LegacyMaterialWriter s_MaterialWriter = nullptr;
// The channel values are separate bits, because RebuildBindings ORs them into one mask that
// NotifyAnimatedTransforms passes on as change flags.
constexpr uint32_t kChannelPosition = 1;
constexpr uint32_t kChannelRotation = 2;
constexpr uint32_t kChannelScale = 8;
constexpr int32_t kAwakeFromAnimation = 16;
constexpr int32_t kTransformChangedByPhysicsAnimation = 32;
constexpr int kEulerOrder = 4;

// Shifts in four bits per character and folds the top nibble back into the low bits, so the result
// stays below 0x10000000 and is not negative. For "ab" the steps give 0x61, then 0x610 + 0x62 =
// 0x672. Characters are widened as signed, so bytes from 0x80 up hash the same whether plain char
// is signed or not.
int32_t ElfHash(const char* text)
{
    uint32_t hash = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        hash = (hash << 4) + uint32_t(int32_t(static_cast<signed char>(*c)));
        const uint32_t high = hash & 0xF0000000u;
        if (high != 0)
            hash ^= high >> 24;
        hash &= ~high;
    }
    return int32_t(hash);
}

// Identifies one animated property, so curves from different clips that drive the same property
// compare equal and share a binding. The strings are borrowed, not copied: a key is good only
// while the clip strings it points to stay in place.
struct CurveKey
{
    const char* path;
    int32_t classID;
    const char* attribute;
    int32_t script;
    int32_t hash;

    bool operator==(const CurveKey& o) const
    {
        // The cheap integer comparisons run first, so the two string comparisons are reached only
        // when hash, class and script already agree.
        return hash == o.hash && classID == o.classID && script == o.script && std::strcmp(path, o.path) == 0 &&
               std::strcmp(attribute, o.attribute) == 0;
    }
};

struct CurveKeyHash
{
    size_t operator()(const CurveKey& key) const { return size_t(uint32_t(key.hash)); }
};

CurveKey MakeKey(const char* path, int32_t classID, const char* attribute, int32_t script)
{
    // Class and script are left out of the hash. Keys that differ only in those land in the same
    // bucket and are told apart by operator==.
    int32_t hash = (ElfHash(path) ^ 4) ^ ElfHash(attribute);
    // Results 0 and 1 are moved to 2. Equal keys go through the same step, so they still hash
    // alike, and a clash with a real 2 is settled by operator==.
    if (hash < 2 && hash >= 0)
        hash = 2;
    return CurveKey{path, classID, attribute, script, hash};
}

// Each curve of a clip with its key, in binding order: rotations, Euler angles, positions, scales, floats.
template <typename Visit> void ForEachCurve(AnimationClip& clip, Visit visit)
{
    // The visitor gets each curve twice: as an untyped pointer, which is what the curve tables
    // store, and as a typed reference, so a generic lambda can call members of the curve's own
    // type. RebuildBindings runs this twice over the same clips and relies on both passes building
    // equal keys.
    for (const QuaternionCurve& c : clip.m_RotationCurves)
        visit(MakeKey(c.path.c_str(), kTransformClassID, "m_LocalRotation", 0), &c.curve, c.curve);
    for (const Vector3Curve& c : clip.m_EulerCurves)
        visit(MakeKey(c.path.c_str(), kTransformClassID, "m_LocalEuler", 0), &c.curve, c.curve);
    for (const Vector3Curve& c : clip.m_PositionCurves)
        visit(MakeKey(c.path.c_str(), kTransformClassID, "m_LocalPosition", 0), &c.curve, c.curve);
    for (const Vector3Curve& c : clip.m_ScaleCurves)
        visit(MakeKey(c.path.c_str(), kTransformClassID, "m_LocalScale", 0), &c.curve, c.curve);
    for (const FloatCurve& c : clip.m_FloatCurves)
        visit(MakeKey(c.path.c_str(), c.classID, c.attribute.c_str(), c.script.GetInstanceID()), &c.curve, c.curve);
}

template <typename Curve> bool HasFiniteRange(const Curve& curve)
{
    // Only the first and last key times are tested, and a curve without keys fails before any key
    // is read. Curves that pass have a key 0, which ApplyAdditiveStates later reads as its
    // reference.
    return curve.GetKeyCount() > 0 && std::isfinite(curve.GetKey(0).time) &&
           std::isfinite(curve.GetKey(curve.GetKeyCount() - 1).time);
}

// "[index]." selects the material (default 0), the name runs to the first '.', and the letter after it picks
// the component; false for an attribute of another shape.
bool ParseMaterialAttribute(const char* attribute, int32_t& materialIndex, uint32_t& binding)
{
    materialIndex = 0;
    const char* name = attribute;
    if (name[0] == '[')
    {
        const char* digits = name + 1;
        const char* end = digits;
        while (*end >= '0' && *end <= '9')
            ++end;
        // The prefix counts only if digits are followed by "]." exactly. Otherwise the bracket
        // stays part of the property name and the index stays 0.
        if (end != digits && end[0] == ']' && end[1] == '.')
        {
            materialIndex = std::atoi(digits);
            name = end + 2;
        }
    }
    const char* dot = std::strchr(name, '.');
    uint32_t kind = kLegacyMaterialFloat;
    uint32_t component = 0;
    if (dot != nullptr)
    {
        // "[2]._Color.g" gives index 2, property "_Color" and component 1. For scale and offset
        // the last character of the whole attribute picks the axis: "_MainTex.offset.y" gives 2 +
        // 1 = 3, "_MainTex.scale.x" gives 0.
        const char letter = dot[1];
        const char last = attribute[std::strlen(attribute) - 1];
        kind = kLegacyMaterialVectorComponent;
        // Of the letters, only 'r' must end the attribute. A longer suffix that starts with 'r'
        // falls through the other branches and is rejected.
        if ((letter == 'r' && dot[2] == '\0') || letter == 'x')
            component = 0;
        else if (letter == 'g' || letter == 'y')
            component = 1;
        else if (letter == 'b' || letter == 'z')
            component = 2;
        else if (letter == 'a' || letter == 'w')
            component = 3;
        else if (letter == 's' || letter == 'o')
        {
            kind = kLegacyMaterialScaleOffsetComponent;
            component = (letter == 's' ? 0u : 2u) + (last == 'x' ? 0u : 1u);
        }
        else
            return false;
    }
    const std::string property(name, dot != nullptr ? size_t(dot - name) : std::strlen(name));
    const int32_t id = GetPropertyID(property.c_str());
    // Bits 4 to 27 hold the identifier: built-in values and names past them do not bind.
    if (id < 0 || uint32_t(id) > 0xFFFFFFu)
        return false;
    // Packs everything the writer needs into one word: the kind in the low bits, the identifier
    // from bit 4 and the component from bit 28. With identifier 0x12 and component 2 the upper
    // parts are 0x120 and 0x20000000.
    binding = kind | (uint32_t(id) << 4) | (component << 28);
    return true;
}

// Binds one key below `root`: a transform channel, an active flag, or a field or custom property through the
// binding cache.
bool BindKey(const CurveKey& key, Transform& root, LegacyBoundCurve& out)
{
    // An empty path means the root itself; other paths are looked up from the root. On failure
    // `out` may already be partly filled, so the caller has to reset it.
    Transform* target = key.path[0] == '\0' ? &root : root.Find(key.path);
    if (target == nullptr)
        return false;
    GameObject& gameObject = *target->GetGameObjectPtr();
    if (key.classID == kTransformClassID)
    {
        // The order is part of the logic: the position in this table plus one becomes the binding
        // type, so it must match the order of the transform types in LegacyBoundCurve.
        static const char* const kAttributes[] = {"m_LocalPosition", "m_LocalRotation", "m_LocalScale", "m_LocalEuler"};
        for (int32_t i = 0; i < 4; ++i)
        {
            if (std::strcmp(key.attribute, kAttributes[i]) != 0)
                continue;
            out.type = i + 1;
            out.bound.targetObject = target;
            out.bound.targetPtr = target;
            return true;
        }
        // Any other transform field is found in the transform's fields like any component's.
    }
    if (key.classID == kGameObjectClassID)
    {
        if (std::strcmp(key.attribute, "m_IsActive") != 0)
            return false;
        out.bound.targetObject = &gameObject;
        out.bound.targetType = kBoundGameObjectActive;
        out.type = kBoundGameObjectActive;
        return true;
    }
    if (key.classID == kMaterialClassID)
    {
        // The renderer becomes the target, not the material. The material index and packed
        // property travel in the binding and are handed to the writer with each value.
        Vanto::Component* renderer = gameObject.QueryComponentByType(&TypeOf::Renderer);
        if (renderer == nullptr || !ParseMaterialAttribute(key.attribute, out.materialIndex, out.materialBinding))
            return false;
        out.type = LegacyBoundCurve::kMaterial;
        out.bound.targetObject = renderer;
        return true;
    }
    AnimationBindingCache& cache = GetAnimationBindingCache();
    GenericBinding binding;
    binding.classID = uint16_t(key.classID);
    binding.script = key.script;
    binding.attribute = CRC32OfText(key.attribute);
    int32_t bound = -1;
    // Custom bindings are asked before plain fields, and the first that both matches the attribute
    // and binds wins. Each attempt works on a fresh copy of the binding, so a failed one leaves no
    // changes behind for the next or for the field lookup below.
    for (int32_t custom = 1; custom < AnimationBindingCache::kCustomBindingCount && bound == -1; ++custom)
    {
        IAnimationBinding* customBinding = cache.GetCustomBinding(custom);
        GenericBinding candidate = binding;
        if (customBinding == nullptr || !customBinding->MatchAttribute(key.attribute, false, candidate))
            continue;
        candidate.customType = uint8_t(custom);
        bound = cache.BindCustom(candidate, gameObject, out.bound);
    }
    if (bound == -1)
        bound = key.classID == kScriptClassID ? cache.BindScriptField(binding, gameObject, out.bound)
                                              : cache.BindComponentField(binding, gameObject, out.bound);
    // Curves bound here are blended as float sums, which has no meaning for an object reference,
    // so such targets are refused.
    if (bound == -1 || bound == kBoundObjectReference || out.bound.targetType == kBoundObjectReference)
        return false;
    out.type = out.bound.targetType;
    return true;
}

// Depth first in child order: the transforms of the subtree that receive a transform binding.
void CollectMarked(Transform& root, const std::unordered_set<const Transform*>& marked, dynamic_array<Transform*>& out)
{
    // Adding the node before its children puts parents ahead of their descendants. Each transform
    // is added once, however many of its channels are animated.
    if (marked.count(&root) != 0)
        out.push_back(&root);
    for (Transform* child : root.GetChildren())
        CollectMarked(*child, marked, out);
}

bool CoversTransform(const std::map<int32_t, bool>& mixing, const Transform& target)
{
    for (const auto& [instanceID, recursive] : mixing)
    {
        // A recursive entry covers its transform and everything below it, so the walk climbs from
        // the target through its parents. A non-recursive entry tests the target alone, and the
        // loop ends after one step.
        for (const Transform* t = &target; t != nullptr; t = recursive ? t->GetParent() : nullptr)
            if (t->GetInstanceID() == instanceID)
                return true;
    }
    return false;
}

Quaternionf EulerDegreesToQuaternion(const Vector3f& degrees)
{
    // The factor is pi / 180: 90 degrees becomes about 1.5708 radians.
    return EulerToQuaternion(degrees * 0.017453292f, kEulerOrder);
}

Quaternionf SampleRotation(const LegacyBoundCurve& binding, const void* curve, float time)
{
    // Euler curves are interpolated as angles and converted afterwards, so that blending between
    // states works on quaternions for both kinds of rotation curve.
    if (binding.type == LegacyBoundCurve::kEuler)
        return EulerDegreesToQuaternion(static_cast<const AnimationCurveVector3f*>(curve)->EvaluateClamp(time));
    return static_cast<const AnimationCurveQuaternionf*>(curve)->EvaluateClamp(time);
}

Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    // Weighted rotations can nearly cancel out. Dividing by such a tiny length would give huge or
    // non-finite components, so identity is returned instead.
    const float length = Magnitude(q);
    return length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : q / length;
}

// Layer by layer: higher layers take up to their full weight first, lower ones share the rest; normalised.
void ComputeBlendWeights(AnimationState* const* states, const bool* contributing, size_t count, float* weights)
{
    float groupSums[Animation::kMaxActiveStates + 1] = {};
    dynamic_array<float> heapSums(kMemTempAlloc);
    float* sums = groupSums;
    // The stack arrays cover the usual number of states. BlendAllStates can pass more, and since
    // there cannot be more groups than states, `count` entries are enough on the heap.
    if (count > Animation::kMaxActiveStates)
    {
        heapSums.resize_initialized(count, 0.0f);
        sums = heapSums.data();
    }
    dynamic_array<int32_t> groups(kMemTempAlloc);
    groups.resize_initialized(count, 0);
    int32_t group = 0;
    bool first = true;
    for (size_t i = 0; i < count; ++i)
    {
        if (!contributing[i])
            continue;
        if (!first && states[i]->GetLayer() != states[i - 1]->GetLayer())
            ++group;
        first = false;
        groups[i] = group;
        sums[group] += states[i]->GetWeight();
    }
    float factors[Animation::kMaxActiveStates + 1] = {};
    dynamic_array<float> heapFactors(kMemTempAlloc);
    float* factor = factors;
    if (count > Animation::kMaxActiveStates)
    {
        heapFactors.resize_initialized(count, 0.0f);
        factor = heapFactors.data();
    }
    float remaining = 1.0f;
    for (int32_t g = 0; g <= group; ++g)
    {
        // With a sum of 0.3 in the first group and 1.0 in the second, the factors are 1 and 0.7,
        // giving weights 0.3 and 0.7. If the first group sums to 2, its factor is 0.5 and nothing
        // remains for later groups. Sums below 1 are not scaled up here.
        factor[g] = remaining / std::max(sums[g], 1.0f);
        const float left = remaining - sums[g] * remaining;
        remaining = left > 0.0f ? left : 0.0f;
    }
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        weights[i] = contributing[i] ? states[i]->GetWeight() * factor[groups[i]] : 0.0f;
        total += weights[i];
    }
    // Dividing by the total makes the weights add up to 1, so a single state at weight 0.3 with
    // nothing beneath it is applied in full. A total too small to divide by gives zeros.
    for (size_t i = 0; i < count; ++i)
        weights[i] = total > kWeightEpsilon ? weights[i] / total : 0.0f;
}
} // namespace

void SetLegacyMaterialWriter(LegacyMaterialWriter writer)
{
    s_MaterialWriter = writer;
}

LegacyMaterialWriter GetLegacyMaterialWriter()
{
    return s_MaterialWriter;
}

void Animation::ReleaseBindings()
{
    m_BoundCurves.clear_dealloc();
}

void Animation::ValidateBoundObjects()
{
    // Looks each object up by its stored instance ID and compares pointers without following the
    // cached one, because the object may have been destroyed. One mismatch drops all bindings, and
    // the loop must stop there since its array is gone. SampleInternal calls this first, so the
    // rebind happens in the same sample.
    for (const LegacyBoundCurve& curve : m_BoundCurves)
    {
        if (FindObjectInRegistry(curve.targetInstanceID) != curve.bound.targetObject)
        {
            ReleaseBindings();
            m_DirtyFlags |= kRebindNeeded;
            return;
        }
    }
}

void Animation::RebuildBindings()
{
    // The keys point into strings owned by the clips, so the map stays local to this call, during
    // which the clips are not changed.
    std::unordered_map<CurveKey, int32_t, CurveKeyHash> keys;
    keys.reserve(1024);
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (root != nullptr)
    {
        // The map size before insertion serves as the new index. A repeated key keeps its first
        // index and uses up no number, so indices run from 0 to size - 1 without gaps and can
        // address m_BoundCurves directly.
        for (AnimationState* state : m_States)
            if (AnimationClip* clip = state->GetClip())
                ForEachCurve(*clip, [&](const CurveKey& key, const void*, const auto&)
                             { keys.emplace(key, int32_t(keys.size())); });
        m_BoundCurves.clear();
        m_BoundCurves.resize_initialized(keys.size(), LegacyBoundCurve());
        m_AnimatedTransforms.clear();
        m_AnimatedChannels = 0;
        std::unordered_set<const Transform*> marked;
        for (const auto& [key, index] : keys)
        {
            LegacyBoundCurve& bound = m_BoundCurves[size_t(index)];
            if (!BindKey(key, *root, bound))
            {
                // Clears whatever BindKey filled in before it failed. The default entry counts as
                // unbound, which is what the compaction below looks for.
                bound = LegacyBoundCurve();
                continue;
            }
            bound.targetInstanceID = bound.bound.targetObject->GetInstanceID();
            if (bound.type >= LegacyBoundCurve::kPosition && bound.type <= LegacyBoundCurve::kEuler)
            {
                marked.insert(static_cast<const Transform*>(bound.bound.targetObject));
                // Rotation and Euler curves both write the local rotation and share its channel
                // bit.
                m_AnimatedChannels |= bound.type == LegacyBoundCurve::kPosition ? kChannelPosition
                                      : bound.type == LegacyBoundCurve::kScale  ? kChannelScale
                                                                                : kChannelRotation;
            }
        }
        CollectMarked(*root, marked, m_AnimatedTransforms);
        // Compact, keeping the order; a key whose curve found no target has no index any more.
        dynamic_array<int32_t> newIndex(kMemTempAlloc);
        // Maps old indices to compacted ones. If the middle of three curves is unbound, the map
        // reads 0, -1, 1 and two curves are kept.
        newIndex.resize_initialized(m_BoundCurves.size(), -1);
        size_t kept = 0;
        for (size_t i = 0; i < m_BoundCurves.size(); ++i)
        {
            if (m_BoundCurves[i].type == LegacyBoundCurve::kUnbound)
                continue;
            newIndex[i] = int32_t(kept);
            // `kept` is never ahead of `i`, so copying within the same array does not overwrite an
            // entry still to be read.
            m_BoundCurves[kept++] = m_BoundCurves[i];
        }
        m_BoundCurves.resize_uninitialized(kept);
        for (AnimationState* state : m_States)
        {
            LegacyCurveTable& table = state->MakeOwnCurves(kept);
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            ForEachCurve(
                *clip,
                [&](const CurveKey& key, const void* curve, const auto& typed)
                {
                    // A curve that fails here leaves its slot unfilled, so this state does not
                    // take part in that property although the property itself stays bound.
                    if (!HasFiniteRange(typed))
                        return;
                    // The lookup succeeds for each key because the first pass visited the same
                    // clips. The stored number predates compaction and has to go through newIndex.
                    const int32_t index = newIndex[size_t(keys.find(key)->second)];
                    if (index < 0)
                        return;
                    const LegacyBoundCurve& bound = m_BoundCurves[size_t(index)];
                    // Mixing transforms restrict transform channels only; fields, active flags and
                    // material properties play whatever the mix. The type test also has to come
                    // before the cast to Transform.
                    if (bound.type <= LegacyBoundCurve::kEuler && !state->m_MixingTransforms.empty() &&
                        !CoversTransform(state->m_MixingTransforms, *static_cast<Transform*>(bound.bound.targetObject)))
                        return;
                    // The table holds a pointer into the clip, not a copy, so it is good only
                    // while the clip's curves stay in place. If a clip has two curves with the
                    // same key, the later one in visiting order wins.
                    table[size_t(index)] = curve;
                });
        }
    }
    // The new bindings start with empty state masks. Forgetting the active count makes
    // UpdateActiveStates fill them again as soon as a state is active, even if the same states are
    // playing as before.
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~kRebindNeeded;
}

bool Animation::UpdateActiveStates()
{
    int32_t count = 0;
    bool changed = false;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        AnimationState* state = m_States[i];
        if (state->GetClip() == nullptr || !state->IsEnabled() || state->GetWeight() <= kWeightEpsilon ||
            state->GetBlendMode() != AnimationState::kBlend)
            continue;
        // The fixed slots are full and another state qualifies. Returning false sends
        // SampleInternal to BlendAllStates, which has no such limit.
        if (count == kMaxActiveStates)
            return false;
        // Slots are compared one by one, so a new order of the same states also counts as a
        // change. That matters because mask bits refer to slots.
        changed |= m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
    }
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        uint32_t mask = 0;
        // Bit k stands for slot k of m_ActiveStates. If slots 0 and 2 have a curve for this
        // binding, the mask is 5.
        for (int32_t k = 0; k < count; ++k)
            if (m_ActiveStates[k]->GetCurve(int32_t(b)) != nullptr)
                mask |= 1u << k;
        m_BoundCurves[b].stateMask = mask;
    }
    return true;
}

namespace
{
// Writes one blended value of `count` states with their normalised weights; `sampled` tells which to read.
void WriteBlended(const LegacyBoundCurve& binding, int32_t index, AnimationState* const* states, const float* weights,
                  size_t count, Object*& pendingAwake)
{
    switch (binding.type)
    {
    case LegacyBoundCurve::kPosition:
    case LegacyBoundCurve::kScale:
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        bool any = false;
        for (size_t i = 0; i < count; ++i)
        {
            // This test has to come before the curve is used: a state without a curve for this
            // binding has weight 0 and a null curve pointer.
            if (weights[i] <= kWeightEpsilon)
                continue;
            const auto* curve = static_cast<const AnimationCurveVector3f*>(states[i]->GetCurve(index));
            sum = sum + curve->EvaluateClamp(states[i]->GetWrappedTime()) * weights[i];
            any = true;
        }
        // With no contributor the transform keeps its current value instead of being set to a zero
        // vector.
        if (!any)
            return;
        auto* transform = static_cast<Transform*>(binding.bound.targetObject);
        // The setters that skip notification are used throughout; NotifyAnimatedTransforms reports
        // the changes once per transform after all channels are written.
        if (binding.type == LegacyBoundCurve::kPosition)
            transform->SetLocalPositionWithoutNotification(sum);
        else
            transform->SetLocalScaleWithoutNotification(sum);
        return;
    }
    case LegacyBoundCurve::kRotation:
    case LegacyBoundCurve::kEuler:
    {
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        bool any = false;
        for (size_t i = 0; i < count; ++i)
        {
            if (weights[i] <= kWeightEpsilon)
                continue;
            const Quaternionf sample = SampleRotation(binding, states[i]->GetCurve(index), states[i]->GetWrappedTime());
            // A quaternion and its negative are the same rotation, so samples pointing away from
            // the running sum are subtracted. With a sum of (0, 0, 0, 0.5) and a sample of (0, 0,
            // 0, -1) at weight 0.5, the result is w = 1; plain addition would cancel to 0.
            const float weight = Dot(sum, sample) < 0.0f ? -weights[i] : weights[i];
            sum = sum + sample * weight;
            any = true;
        }
        if (any)
            static_cast<Transform*>(binding.bound.targetObject)
                ->SetLocalRotationWithoutNotification(NormalizedOrIdentity(sum));
        return;
    }
    default:
    {
        float sum = 0.0f;
        for (size_t i = 0; i < count; ++i)
            if (weights[i] > kWeightEpsilon)
                sum += static_cast<const AnimationCurve*>(states[i]->GetCurve(index))
                           ->Evaluate(states[i]->GetWrappedTime()) *
                       weights[i];
        // AwakeFromLoad is put off until a field of a different object comes up, so a run of
        // curves on one object wakes it once, after its last value. The final object is still
        // pending when the loop ends, and the calling method must wake it.
        if ((binding.type == kBoundFloatField || binding.type == kBoundBoolField) &&
            binding.bound.targetObject != pendingAwake)
        {
            if (pendingAwake != nullptr)
                pendingAwake->AwakeFromLoad(kAwakeFromAnimation);
            pendingAwake = binding.bound.targetObject;
        }
        if (binding.type == LegacyBoundCurve::kMaterial)
        {
            if (s_MaterialWriter != nullptr)
                s_MaterialWriter(*static_cast<Vanto::Component*>(binding.bound.targetObject), binding.materialIndex,
                                 binding.materialBinding, sum);
            return;
        }
        SetBoundCurveFloatValue(binding.bound, sum);
        return;
    }
    }
}
} // namespace

void Animation::BlendActiveStates()
{
    AnimationState* states[kMaxActiveStates];
    bool contributing[kMaxActiveStates];
    float weights[kMaxActiveStates];
    uint32_t previousMask = 0;
    Object* pendingAwake = nullptr;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const LegacyBoundCurve& binding = m_BoundCurves[b];
        if (binding.stateMask == 0)
            continue;
        // Weights depend only on which states contribute, so neighbouring curves with equal masks
        // reuse them. The mask starts at 0 and curves with mask 0 are skipped above, so the first
        // curve that gets here fills the arrays before they are read.
        if (binding.stateMask != previousMask)
        {
            for (int32_t k = 0; k < m_ActiveStateCount; ++k)
            {
                states[k] = m_ActiveStates[k];
                contributing[k] = (binding.stateMask & (1u << k)) != 0;
            }
            ComputeBlendWeights(states, contributing, size_t(m_ActiveStateCount), weights);
            // Weights of states without a curve here are 0; the writer skips them.
            previousMask = binding.stateMask;
        }
        WriteBlended(binding, int32_t(b), states, weights, size_t(m_ActiveStateCount), pendingAwake);
    }
    if (pendingAwake != nullptr)
        pendingAwake->AwakeFromLoad(kAwakeFromAnimation);
}

void Animation::BlendAllStates()
{
    const size_t count = m_States.size();
    dynamic_array<float> weights(kMemTempAlloc);
    weights.resize_initialized(count, 0.0f);
    std::unique_ptr<bool[]> contributing(new bool[count]);
    Object* pendingAwake = nullptr;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        // Works out the contributors again for each curve directly from m_States, since the state
        // masks cover only states that fit the fixed slots.
        for (size_t i = 0; i < count; ++i)
        {
            const AnimationState* s = m_States[i];
            contributing[i] = s->GetClip() != nullptr && s->IsEnabled() && s->GetWeight() > kWeightEpsilon &&
                              s->GetCurve(int32_t(b)) != nullptr && s->GetBlendMode() == AnimationState::kBlend;
        }
        ComputeBlendWeights(m_States.data(), contributing.get(), count, weights.data());
        WriteBlended(m_BoundCurves[b], int32_t(b), m_States.data(), weights.data(), count, pendingAwake);
    }
    if (pendingAwake != nullptr)
        pendingAwake->AwakeFromLoad(kAwakeFromAnimation);
}

// Works on the local values the transforms hold after the normal blend, so it must run after it.
// Each state adds its difference from its own first key, scaled by its weight.
void Animation::ApplyAdditiveStates()
{
    dynamic_array<AnimationState*> additive(kMemTempAlloc);
    for (AnimationState* s : m_States)
        if (s->GetBlendMode() == AnimationState::kAdditive && s->GetClip() != nullptr && s->IsEnabled() &&
            s->GetWeight() > kWeightEpsilon)
            additive.push_back(s);
    if (additive.empty())
        return;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const LegacyBoundCurve& binding = m_BoundCurves[b];
        if (binding.type < LegacyBoundCurve::kPosition || binding.type > LegacyBoundCurve::kEuler)
            continue;
        auto* transform = static_cast<Transform*>(binding.bound.targetObject);
        const bool rotation = binding.type == LegacyBoundCurve::kRotation || binding.type == LegacyBoundCurve::kEuler;
        Vector3f vector =
            binding.type == LegacyBoundCurve::kPosition ? transform->GetLocalPosition() : transform->GetLocalScale();
        Quaternionf quaternion = transform->GetLocalRotation();
        bool any = false;
        for (AnimationState* s : additive)
        {
            const void* curve = s->GetCurve(int32_t(b));
            if (curve == nullptr)
                continue;
            // Additive weights are not normalised against each other: each is limited to 1 on its
            // own, and the contributions add up.
            const float w = s->GetWeight() < 0.0f ? 0.0f : std::min(s->GetWeight(), 1.0f);
            any = true;
            if (!rotation)
            {
                const auto* typed = static_cast<const AnimationCurveVector3f*>(curve);
                // With a first key of 1, a sample of 3 and a weight of 0.5, the value moves by (3
                // - 1) * 0.5 = 1. At the first key's value the state changes nothing.
                vector = vector + (typed->EvaluateClamp(s->GetWrappedTime()) - typed->GetKey(0).value) * w;
                continue;
            }
            const Quaternionf reference =
                binding.type == LegacyBoundCurve::kEuler
                    ? EulerDegreesToQuaternion(static_cast<const AnimationCurveVector3f*>(curve)->GetKey(0).value)
                    : static_cast<const AnimationCurveQuaternionf*>(curve)->GetKey(0).value;
            // For unit quaternions the conjugate is the inverse, so this is the rotation that
            // leads from the first key to the current sample.
            Quaternionf delta = Conjugate(reference) * SampleRotation(binding, curve, s->GetWrappedTime());
            // Picks the sign that takes the shorter way round, since the blend towards identity
            // below would otherwise pass through the long arc.
            if (delta.w < 0.0f)
                delta = -delta;
            // Blends linearly from identity to the delta and normalises: weight 0 gives (0, 0, 0,
            // 1), weight 1 gives the delta itself.
            const Quaternionf scaled =
                NormalizedOrIdentity(Quaternionf(w * delta.x, w * delta.y, w * delta.z, w * (delta.w - 1.0f) + 1.0f));
            // Multiplying on the right applies the delta in the transform's current local frame,
            // so the order of additive states can affect the result.
            quaternion = quaternion * scaled;
        }
        if (!any)
            continue;
        if (rotation)
            transform->SetLocalRotationWithoutNotification(NormalizedOrIdentity(quaternion));
        else if (binding.type == LegacyBoundCurve::kPosition)
            transform->SetLocalPositionWithoutNotification(vector);
        else
            transform->SetLocalScaleWithoutNotification(vector);
    }
}

void Animation::NotifyAnimatedTransforms()
{
    // The channel mask is the union over all bound transforms, so each one is reported with the
    // same flags even if only some of those channels are animated on it. Position and rotation
    // give 1 | 2 = 3, or 35 with physics animation.
    const int32_t flags = int32_t(m_AnimatedChannels) | (m_AnimatePhysics ? kTransformChangedByPhysicsAnimation : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->MarkHierarchyChanged(flags);
}

void Animation::SampleInternal()
{
    // The order matters: validation may request a rebind, the rebind must finish before any curve
    // index is used, and sorting must precede the choice of active states because the blend
    // weights depend on state order.
    ValidateBoundObjects();
    if ((m_DirtyFlags & kRebindNeeded) != 0)
        RebuildBindings();
    if ((m_DirtyFlags & kSortNeeded) != 0)
        SortStates();
    if (m_BoundCurves.empty())
        return;
    // With no active state the normal blend is skipped, but additive states still apply on top of
    // the current pose.
    if (!UpdateActiveStates())
        BlendAllStates();
    else if (m_ActiveStateCount > 0)
        BlendActiveStates();
    ApplyAdditiveStates();
    NotifyAnimatedTransforms();
}
