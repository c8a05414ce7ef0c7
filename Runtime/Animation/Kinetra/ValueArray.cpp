/*
 * Creates, copies and blends arrays of values grouped by type: positions, quaternions, scales,
 * floats, ints and bools. Masks and weights cover the first five groups, so bools move only
 * through the copies that take no mask. Weighted blending has a fixed order: AccumulateValues once
 * per input, then FinishAccumulation once, with the same accumulator, weights and started mask
 * throughout. BlendLayerValues lays a single layer over an output, and SubtractValues produces the
 * kind of difference its additive mode applies. Where two value arrays differ in length, the
 * surplus entries are left alone.
 */
#include "Runtime/Animation/Kinetra/ValueArray.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
using namespace math;

// Alignment of the whole block, stricter than the 16 bytes that the widest groups inside it ask
// for.
constexpr size_t kValueArrayBlockAlignment = 64;

// Takes the next stretch of the block and constructs every element as a copy of value. An empty
// group gets null and uses no space. Widening count to size_t first keeps the byte count from
// being computed in 32 bits.
template <typename T> T* Carve(memory::InPlaceAllocator& block, uint32_t count, size_t alignment, const T& value)
{
    if (count == 0)
        return nullptr;
    T* elements = static_cast<T*>(block.Allocate(size_t(count) * sizeof(T), alignment));
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T(value);
    return elements;
}

// The groups of a mask in field order, with the value array's groups they mask.
constexpr ValueGroup kMaskGroups[] = {kPositionGroup, kQuaternionGroup, kScaleGroup, kFloatGroup, kIntGroup};

// Pairs a group's length with its first byte, so that the mask functions can loop over groups
// instead of naming each field.
struct MaskGroupView
{
    uint32_t count;
    bool* bytes;
};
// The view points at the mask's own bytes, even when the mask is const, so FillValueArrayMask and
// InvertValueArrayMask change the mask by writing through it. The default case returns the ints,
// which makes it right only for groups listed in kMaskGroups; a bool group passed here would
// silently get the int mask.
MaskGroupView MaskGroup(const ValueArrayMask& mask, ValueGroup group)
{
    switch (group)
    {
    case kPositionGroup:
        return {mask.m_PositionCount, mask.m_PositionValues.Get()};
    case kQuaternionGroup:
        return {mask.m_QuaternionCount, mask.m_QuaternionValues.Get()};
    case kScaleGroup:
        return {mask.m_ScaleCount, mask.m_ScaleValues.Get()};
    case kFloatGroup:
        return {mask.m_FloatCount, mask.m_FloatValues.Get()};
    default:
        return {mask.m_IntCount, mask.m_IntValues.Get()};
    }
}

uint32_t Least(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}
uint32_t Least(uint32_t a, uint32_t b, uint32_t c)
{
    return Least(Least(a, b), c);
}

// Copies one value between groups, leaving indices outside either array alone.
void CopyGroupValue(ValueGroup group, const ValueArray& source, uint32_t from, ValueArray& destination, uint32_t to)
{
    switch (group)
    {
    case kPositionGroup:
        if (from < source.m_PositionCount && to < destination.m_PositionCount)
            destination.m_PositionValues[to] = source.m_PositionValues[from];
        break;
    case kQuaternionGroup:
        if (from < source.m_QuaternionCount && to < destination.m_QuaternionCount)
            destination.m_QuaternionValues[to] = source.m_QuaternionValues[from];
        break;
    case kScaleGroup:
        if (from < source.m_ScaleCount && to < destination.m_ScaleCount)
            destination.m_ScaleValues[to] = source.m_ScaleValues[from];
        break;
    case kFloatGroup:
        if (from < source.m_FloatCount && to < destination.m_FloatCount)
            destination.m_FloatValues[to] = source.m_FloatValues[from];
        break;
    case kIntGroup:
        if (from < source.m_IntCount && to < destination.m_IntCount)
            destination.m_IntValues[to] = source.m_IntValues[from];
        break;
    case kBoolGroup:
        if (from < source.m_BoolCount && to < destination.m_BoolCount)
            destination.m_BoolValues[to] = source.m_BoolValues[from];
        break;
    default:
        break;
    }
}

// Copies one entry between arrays laid out by different constants. The entry number finds the
// descriptor, and the descriptor's m_Index finds the value inside its group: entry 5 may be a
// float with m_Index 2, stored in m_FloatValues[2].
void CopyById(const ValueArrayConstant& fromConstant, const ValueArray& from, uint32_t fromEntry,
              const ValueArrayConstant& toConstant, ValueArray& to, uint32_t toEntry)
{
    // Also catches negative map entries other than -1: -2 converted to uint32_t is 4294967294,
    // which is beyond the count.
    if (fromEntry >= fromConstant.m_Count || toEntry >= toConstant.m_Count)
        return;
    const ValueConstant& source = fromConstant.m_ValueArray[fromEntry];
    const ValueConstant& destination = toConstant.m_ValueArray[toEntry];
    // Entries of different types are skipped without conversion, so the destination keeps its old
    // value.
    if (source.m_Type == destination.m_Type)
        CopyGroupValue(ValueGroupOf(source.m_Type), from, source.m_Index, to, destination.m_Index);
}
} // namespace

// Size of the record plus its six groups in one block: 16 bytes for each position, quaternion and
// scale, 4 for each float and int, 1 for each bool. Two positions, one quaternion, one scale,
// three floats, one int and five bools need 96 + 16 * 4 + 4 * 4 + 5 = 181 bytes. A change to the
// carving in CreateValueArray has to be matched here.
size_t ValueArrayBlockSize(const ValueArrayConstant* constant)
{
    const ValueGroupCounts c = CountValueGroups(constant);
    return sizeof(ValueArray) +
           16 * (size_t(c.counts[kPositionGroup]) + c.counts[kQuaternionGroup] + c.counts[kScaleGroup]) +
           4 * (size_t(c.counts[kFloatGroup]) + c.counts[kIntGroup]) + c.counts[kBoolGroup];
}

// Puts the record and all groups into a single allocation, so one Deallocate frees everything. The
// start values are neutral: zero positions, identity rotations, unit scales, zero numbers and
// false bools.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    // The size formula adds no padding, which works because 96 is a multiple of 16 and the first
    // group can follow the record directly. A 100-byte record would need 12 more bytes before the
    // positions.
    static_assert(sizeof(ValueArray) == 96, "the block's size formula counts a 96-byte record");
    const size_t size = ValueArrayBlockSize(constant);
    void* block = allocator.Allocate(size, kValueArrayBlockAlignment);
    if (block == nullptr)
        return nullptr;
    memory::InPlaceAllocator carver(block, size);
    ValueArray* values = new (carver.Allocate(sizeof(ValueArray), alignof(ValueArray))) ValueArray();
    const ValueGroupCounts c = CountValueGroups(constant);
    values->m_PositionCount = c.counts[kPositionGroup];
    // Groups are carved from the strictest alignment to the loosest (16, 4, 1), so no gap opens
    // between them. Placing bools before floats could require padding that the block size does not
    // include.
    values->m_PositionValues.Set(Carve(carver, values->m_PositionCount, 16, float3{0.0f, 0.0f, 0.0f}));
    values->m_QuaternionCount = c.counts[kQuaternionGroup];
    values->m_QuaternionValues.Set(Carve(carver, values->m_QuaternionCount, 16, QuatIdentity()));
    values->m_ScaleCount = c.counts[kScaleGroup];
    values->m_ScaleValues.Set(Carve(carver, values->m_ScaleCount, 16, float3{1.0f, 1.0f, 1.0f}));
    values->m_FloatCount = c.counts[kFloatGroup];
    values->m_FloatValues.Set(Carve(carver, values->m_FloatCount, 4, 0.0f));
    values->m_IntCount = c.counts[kIntGroup];
    values->m_IntValues.Set(Carve(carver, values->m_IntCount, 4, int32_t(0)));
    values->m_BoolCount = c.counts[kBoolGroup];
    values->m_BoolValues.Set(Carve(carver, values->m_BoolCount, 1, false));
    return values;
}

// The groups lie in the same block as the record, so they must not be freed separately.
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values != nullptr)
        allocator.Deallocate(values);
}

// Copies by position within each group, without looking at types or identifiers, so both arrays
// should come from matching constants. With 5 source floats and 3 destination floats, the first 3
// are copied; in the opposite case the last 2 destination floats keep their values.
void CopyValueArray(const ValueArray& source, ValueArray& destination)
{
    std::copy_n(source.m_PositionValues.Get(), Least(source.m_PositionCount, destination.m_PositionCount),
                destination.m_PositionValues.Get());
    std::copy_n(source.m_QuaternionValues.Get(), Least(source.m_QuaternionCount, destination.m_QuaternionCount),
                destination.m_QuaternionValues.Get());
    std::copy_n(source.m_ScaleValues.Get(), Least(source.m_ScaleCount, destination.m_ScaleCount),
                destination.m_ScaleValues.Get());
    std::copy_n(source.m_FloatValues.Get(), Least(source.m_FloatCount, destination.m_FloatCount),
                destination.m_FloatValues.Get());
    std::copy_n(source.m_IntValues.Get(), Least(source.m_IntCount, destination.m_IntCount),
                destination.m_IntValues.Get());
    std::copy_n(source.m_BoolValues.Get(), Least(source.m_BoolCount, destination.m_BoolCount),
                destination.m_BoolValues.Get());
}

// The loop runs over the mask's length, and CopyGroupValue does the range checks against both
// arrays, so a mask longer than either array is allowed. Bools are not copied.
void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    for (ValueGroup group : kMaskGroups)
    {
        const MaskGroupView view = MaskGroup(mask, group);
        for (uint32_t i = 0; i < view.count; ++i)
        {
            if (view.bytes[i])
                CopyGroupValue(group, source, i, destination, i);
        }
    }
}

// The map is indexed by destination entry and holds source entries, so it needs one element per
// destination entry. Several destinations may read the same source. With map {2, -1}, entry 0
// takes source entry 2 and entry 1 stays as it was.
void CopyValuesByIdPull(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                        const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
    {
        if (map[i] != -1)
            CopyById(sourceConstant, source, uint32_t(map[i]), destinationConstant, destination, i);
    }
}

// The reverse direction: the map is indexed by source entry and holds destination entries, so it
// needs one element per source entry. If two sources name the same destination, the later one
// wins.
void CopyValuesByIdPush(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                        const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
    {
        if (map[i] != -1)
            CopyById(sourceConstant, source, i, destinationConstant, destination, uint32_t(map[i]));
    }
}

// Makes two allocations, the record and one run of bytes shared by the five groups, all starting
// as false. A constant with no maskable values gives a valid mask with zero counts and null
// pointers, not a failure.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(ValueArrayMask), alignof(ValueArrayMask));
    if (record == nullptr)
        return nullptr;
    ValueArrayMask* mask = new (record) ValueArrayMask();
    const ValueGroupCounts c = CountValueGroups(constant);
    size_t total = 0;
    for (ValueGroup group : kMaskGroups)
        total += c.counts[group];
    if (total == 0)
        return mask;
    bool* bytes = static_cast<bool*>(allocator.Allocate(total, 1));
    if (bytes == nullptr)
    {
        // The record has no owner yet, so it has to be released before null is returned.
        allocator.Deallocate(record);
        return nullptr;
    }
    std::fill_n(bytes, total, false);
    // Hands out the next count bytes and moves the shared cursor on. Empty groups get null rather
    // than the cursor, because DestroyValueArrayMask takes the first non-null pointer for the
    // start of the block.
    const auto take = [&bytes](uint32_t count, uint32_t& countField, OffsetPtr<bool>& pointer)
    {
        countField = count;
        pointer.Set(count != 0 ? bytes : nullptr);
        bytes += count;
    };
    // These calls must follow the order of kMaskGroups. With 0 positions, 2 quaternions and 1
    // scale, the quaternions hold offset 0 and the scale offset 2, and destruction finds the block
    // through the quaternions.
    take(c.counts[kPositionGroup], mask->m_PositionCount, mask->m_PositionValues);
    take(c.counts[kQuaternionGroup], mask->m_QuaternionCount, mask->m_QuaternionValues);
    take(c.counts[kScaleGroup], mask->m_ScaleCount, mask->m_ScaleValues);
    take(c.counts[kFloatGroup], mask->m_FloatCount, mask->m_FloatValues);
    take(c.counts[kIntGroup], mask->m_IntCount, mask->m_IntValues);
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    // The first non-empty group starts the one block of bytes.
    for (ValueGroup group : kMaskGroups)
    {
        const MaskGroupView view = MaskGroup(*mask, group);
        if (view.bytes != nullptr)
        {
            allocator.Deallocate(view.bytes);
            break;
        }
    }
    allocator.Deallocate(mask);
}

void FillValueArrayMask(ValueArrayMask& mask, bool value)
{
    for (ValueGroup group : kMaskGroups)
    {
        const MaskGroupView view = MaskGroup(mask, group);
        std::fill_n(view.bytes, view.count, value);
    }
}

void ClearValueArrayMask(ValueArrayMask& mask)
{
    FillValueArrayMask(mask, false);
}

// Copies the overlap of each group only; destination entries beyond the source's length keep their
// state.
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    for (ValueGroup group : kMaskGroups)
    {
        const MaskGroupView to = MaskGroup(destination, group);
        const MaskGroupView from = MaskGroup(source, group);
        std::copy_n(from.bytes, Least(to.count, from.count), to.bytes);
    }
}

// Narrows the destination to entries set in both masks. Entries past the end of the source are not
// cleared, so a shorter source does not count as false there.
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    for (ValueGroup group : kMaskGroups)
    {
        const MaskGroupView to = MaskGroup(destination, group);
        const MaskGroupView from = MaskGroup(source, group);
        const uint32_t count = Least(to.count, from.count);
        for (uint32_t i = 0; i < count; ++i)
            to.bytes[i] = to.bytes[i] && from.bytes[i];
    }
}

// Flips every entry in place, so applying it twice restores the mask.
void InvertValueArrayMask(ValueArrayMask& mask)
{
    for (ValueGroup group : kMaskGroups)
    {
        const MaskGroupView view = MaskGroup(mask, group);
        for (uint32_t i = 0; i < view.count; ++i)
            view.bytes[i] = !view.bytes[i];
    }
}

// Follows the layout scheme of CreateValueArrayMask with floats in place of bytes: a record, then
// one zeroed block split among the five groups. No values at all means a record without a block.
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(ValueArrayWeight), alignof(ValueArrayWeight));
    if (record == nullptr)
        return nullptr;
    ValueArrayWeight* weights = new (record) ValueArrayWeight();
    const ValueGroupCounts c = CountValueGroups(constant);
    // The first operand is widened so that the whole sum is computed in size_t.
    const size_t total = size_t(c.counts[kPositionGroup]) + c.counts[kQuaternionGroup] + c.counts[kScaleGroup] +
                         c.counts[kFloatGroup] + c.counts[kIntGroup];
    if (total == 0)
        return weights;
    float* floats = static_cast<float*>(allocator.Allocate(total * sizeof(float), alignof(float)));
    if (floats == nullptr)
    {
        allocator.Deallocate(record);
        return nullptr;
    }
    std::fill_n(floats, total, 0.0f);
    const auto take = [&floats](uint32_t count, uint32_t& countField, OffsetPtr<float>& pointer)
    {
        countField = count;
        pointer.Set(count != 0 ? floats : nullptr);
        floats += count;
    };
    // The block runs position, quaternion, scale, float, int although the record lists ints first.
    take(c.counts[kPositionGroup], weights->m_PositionCount, weights->m_PositionValues);
    take(c.counts[kQuaternionGroup], weights->m_QuaternionCount, weights->m_QuaternionValues);
    take(c.counts[kScaleGroup], weights->m_ScaleCount, weights->m_ScaleValues);
    take(c.counts[kFloatGroup], weights->m_FloatCount, weights->m_FloatValues);
    take(c.counts[kIntGroup], weights->m_IntCount, weights->m_IntValues);
    return weights;
}

void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator)
{
    if (weights == nullptr)
        return;
    // Listed in the order in which the block was split, so the first non-null pointer is the
    // address the allocator returned. Listing ints first, as the record does, could pass a pointer
    // into the middle of the block to Deallocate.
    float* const starts[] = {weights->m_PositionValues.Get(), weights->m_QuaternionValues.Get(),
                             weights->m_ScaleValues.Get(), weights->m_FloatValues.Get(), weights->m_IntValues.Get()};
    for (float* start : starts)
    {
        if (start != nullptr)
        {
            allocator.Deallocate(start);
            // The remaining pointers lie inside the block just freed.
            break;
        }
    }
    allocator.Deallocate(weights);
}

void FillValueArrayWeight(ValueArrayWeight& weights, float value)
{
    std::fill_n(weights.m_PositionValues.Get(), weights.m_PositionCount, value);
    std::fill_n(weights.m_QuaternionValues.Get(), weights.m_QuaternionCount, value);
    std::fill_n(weights.m_ScaleValues.Get(), weights.m_ScaleCount, value);
    std::fill_n(weights.m_IntValues.Get(), weights.m_IntCount, value);
    std::fill_n(weights.m_FloatValues.Get(), weights.m_FloatCount, value);
}

namespace
{
// Sums one group's masked inputs: a value seen for the first time starts from zero with no weight.
template <typename T, typename Sum>
void AccumulateGroup(uint32_t count, T* value, float* weight, bool* begun, const T* in, const bool* has, float w,
                     Sum add)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!has[i])
            continue;
        // The reset happens on first use, so stale values and weights need no clearing between
        // blends; clearing the started mask is enough to begin a new one.
        if (!begun[i])
        {
            value[i] = T{};
            weight[i] = 0.0f;
            begun[i] = true;
        }
        weight[i] += w;
        value[i] = add(value[i], in[i]);
    }
}

// Tops up each started value whose weights sum below one with the default's share of what is missing.
template <typename T, typename Fill>
void FillShortfall(uint32_t count, T* value, const bool* started, const float* weights, const T* defaults, Fill fill)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const float weight = weights[i];
        // Values that no input touched are left alone rather than set to the default, and sums of
        // one or more get no correction.
        if (started[i] && weight < 1.0f)
            value[i] = fill(value[i], defaults[i], 1.0f - weight);
    }
}
} // namespace

// Adds one input, scaled by w, to the running sums wherever its mask is set, and records the
// weight each value has gathered. The started mask must be clear before the first input. The
// weights and started mask are not part of the length checks, so they must be at least as long as
// the accumulator's groups. Floats 4 at weight 0.5 and 8 at 0.25 give the sum 2 + 2 = 4 with
// weight 0.75.
void AccumulateValues(ValueArray& accumulator, ValueArrayWeight& weights, ValueArrayMask& started,
                      const ValueArray& input, const ValueArrayMask& inputMask, float w)
{
    // Raw pointers: the loops then keep no offset fields live across their stores.
    const auto vector = [w](const float3& sum, const float3& in) { return Add(sum, Scale(in, w)); };
    AccumulateGroup(Least(accumulator.m_PositionCount, input.m_PositionCount, inputMask.m_PositionCount),
                    accumulator.m_PositionValues.Get(), weights.m_PositionValues.Get(), started.m_PositionValues.Get(),
                    input.m_PositionValues.Get(), inputMask.m_PositionValues.Get(), w, vector);
    // Since q and -q are the same rotation, plain addition could cancel two nearly equal poses.
    // Each input is therefore passed through QuatAlign with the running sum before it is scaled.
    // The sum is not of unit length until FinishAccumulation normalizes it.
    AccumulateGroup(Least(accumulator.m_QuaternionCount, input.m_QuaternionCount, inputMask.m_QuaternionCount),
                    accumulator.m_QuaternionValues.Get(), weights.m_QuaternionValues.Get(),
                    started.m_QuaternionValues.Get(), input.m_QuaternionValues.Get(),
                    inputMask.m_QuaternionValues.Get(), w,
                    [w](const float4& sum, const float4& in) { return Add(sum, Scale(QuatAlign(sum, in), w)); });
    AccumulateGroup(Least(accumulator.m_ScaleCount, input.m_ScaleCount, inputMask.m_ScaleCount),
                    accumulator.m_ScaleValues.Get(), weights.m_ScaleValues.Get(), started.m_ScaleValues.Get(),
                    input.m_ScaleValues.Get(), inputMask.m_ScaleValues.Get(), w, vector);
    AccumulateGroup(Least(accumulator.m_FloatCount, input.m_FloatCount, inputMask.m_FloatCount),
                    accumulator.m_FloatValues.Get(), weights.m_FloatValues.Get(), started.m_FloatValues.Get(),
                    input.m_FloatValues.Get(), inputMask.m_FloatValues.Get(), w,
                    [w](float sum, float in) { return sum + w * in; });
    // Ints do not sum: the heaviest input wins.
    {
        int32_t* value = accumulator.m_IntValues.Get();
        float* weight = weights.m_IntValues.Get();
        bool* begun = started.m_IntValues.Get();
        const int32_t* in = input.m_IntValues.Get();
        const bool* has = inputMask.m_IntValues.Get();
        const uint32_t count = Least(accumulator.m_IntCount, input.m_IntCount, inputMask.m_IntCount);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!has[i])
                continue;
            if (!begun[i])
            {
                value[i] = 0;
                // Starting below zero lets a first input of weight 0 still supply its value. For
                // ints this field holds the greatest weight so far, not a sum.
                weight[i] = -1.0f;
                begun[i] = true;
            }
            // The strict comparison keeps the earlier input on a tie: weights 0.3, 0.6 and 0.6
            // leave the second input's value.
            if (w > weight[i])
            {
                weight[i] = w;
                value[i] = in[i];
            }
        }
    }
}

// Completes a blend after the last AccumulateValues call. Where the weights of a started value sum
// to less than one, the default supplies the rest: sum 4 with weight 0.75 and default 2 becomes 4
// + 0.25 * 2 = 4.5. The weights are not updated, so a second call would add the default's share
// again. Ints need no step here because they were chosen, not summed.
void FinishAccumulation(ValueArray& accumulator, const ValueArrayMask& started, const ValueArrayWeight& weights,
                        const ValueArray* defaults)
{
    if (defaults != nullptr)
    {
        const auto vector = [](const float3& value, const float3& fill, float share)
        { return Add(value, Scale(fill, share)); };
        FillShortfall(Least(accumulator.m_PositionCount, started.m_PositionCount, defaults->m_PositionCount),
                      accumulator.m_PositionValues.Get(), started.m_PositionValues.Get(),
                      weights.m_PositionValues.Get(), defaults->m_PositionValues.Get(), vector);
        // The default is aligned to the sum for the same reason as the inputs were, and it must go
        // in before the normalization below.
        FillShortfall(Least(accumulator.m_QuaternionCount, started.m_QuaternionCount, defaults->m_QuaternionCount),
                      accumulator.m_QuaternionValues.Get(), started.m_QuaternionValues.Get(),
                      weights.m_QuaternionValues.Get(), defaults->m_QuaternionValues.Get(),
                      [](const float4& value, const float4& fill, float share)
                      { return Add(value, Scale(QuatAlign(value, fill), share)); });
        FillShortfall(Least(accumulator.m_ScaleCount, started.m_ScaleCount, defaults->m_ScaleCount),
                      accumulator.m_ScaleValues.Get(), started.m_ScaleValues.Get(), weights.m_ScaleValues.Get(),
                      defaults->m_ScaleValues.Get(), vector);
        FillShortfall(Least(accumulator.m_FloatCount, started.m_FloatCount, defaults->m_FloatCount),
                      accumulator.m_FloatValues.Get(), started.m_FloatValues.Get(), weights.m_FloatValues.Get(),
                      defaults->m_FloatValues.Get(),
                      [](float value, float fill, float share) { return value + share * fill; });
    }
    // Runs even without defaults, since a weighted sum of quaternions is generally not a unit
    // quaternion. Unstarted entries are skipped because they may hold anything from an earlier
    // use.
    const uint32_t rotations = Least(accumulator.m_QuaternionCount, started.m_QuaternionCount);
    for (uint32_t i = 0; i < rotations; ++i)
    {
        if (started.m_QuaternionValues[i])
            accumulator.m_QuaternionValues[i] = QuatNormalize(accumulator.m_QuaternionValues[i]);
    }
}

// Applies one layer on top of what lower layers left in output, so layers have to be passed from
// bottom to top. The unwritten mask should be all true before the first layer; each value written
// clears its entry, and later layers then build on output instead of the defaults. The defaults
// and the unwritten mask are not in the length checks, so they must cover the output's groups. For
// a float with base 2, layer value 10 and w = 0.25, overriding gives 0.25 * 10 + 0.75 * 2 = 4 and
// additive gives 2 + 0.25 * 10 = 4.5.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                      bool additive, ValueArray& output, ValueArrayMask& unwritten, float w)
{
    // At full weight an overriding layer's value is taken exactly, with no interpolation, and
    // weights above one cannot overshoot. Additive layers do not get this limit.
    const bool replace = !additive && w >= 1.0f;
    // Per group: the layer's value over its base (the default where nothing below wrote the value).
    const auto blend =
        [&](uint32_t count, const bool* has, bool* fresh, const auto* base, const auto* value, auto* out, auto combine)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!has[i])
                continue;
            // Output is stored even when w is 0: an unwritten value then receives its default, so
            // clearing the flag afterwards is correct.
            out[i] = combine(fresh[i] ? base[i] : out[i], value[i]);
            fresh[i] = false;
        }
    };
    const auto vector = [&](const float3& from, const float3& value) {
        return additive ? Add(from, Scale(value, w)) : replace ? value : Lerp(from, value, w);
    };
    blend(Least(output.m_PositionCount, layer.m_PositionCount, layerMask.m_PositionCount),
          layerMask.m_PositionValues.Get(), unwritten.m_PositionValues.Get(), defaults.m_PositionValues.Get(),
          layer.m_PositionValues.Get(), output.m_PositionValues.Get(), vector);
    blend(Least(output.m_QuaternionCount, layer.m_QuaternionCount, layerMask.m_QuaternionCount),
          layerMask.m_QuaternionValues.Get(), unwritten.m_QuaternionValues.Get(), defaults.m_QuaternionValues.Get(),
          layer.m_QuaternionValues.Get(), output.m_QuaternionValues.Get(),
          [&](const float4& from, const float4& value) {
              // The additive rotation is multiplied on the right, matching SubtractValues, which
              // stores conj(reference) * value. At full weight over the reference pose this gives
              // reference * conj(reference) * value, the original rotation.
              return additive ? QuatMul(from, QuatWeight(value, w)) : replace ? value : QuatLerp(from, value, w);
          });
    blend(Least(output.m_ScaleCount, layer.m_ScaleCount, layerMask.m_ScaleCount), layerMask.m_ScaleValues.Get(),
          unwritten.m_ScaleValues.Get(), defaults.m_ScaleValues.Get(), layer.m_ScaleValues.Get(),
          output.m_ScaleValues.Get(), vector);
    blend(Least(output.m_FloatCount, layer.m_FloatCount, layerMask.m_FloatCount), layerMask.m_FloatValues.Get(),
          unwritten.m_FloatValues.Get(), defaults.m_FloatValues.Get(), layer.m_FloatValues.Get(),
          output.m_FloatValues.Get(),
          [&](float from, float value) {
              return additive ? from + w * value : replace ? value : w * value + (1.0f - w) * from;
          });
    // Ints cannot be mixed, so the layer wins only above half weight; at exactly 0.5 the lower
    // value stays. The additive flag makes no difference here.
    blend(Least(output.m_IntCount, layer.m_IntCount, layerMask.m_IntCount), layerMask.m_IntValues.Get(),
          unwritten.m_IntValues.Get(), defaults.m_IntValues.Get(), layer.m_IntValues.Get(), output.m_IntValues.Get(),
          [&](int32_t from, int32_t value) { return w > 0.5f ? value : from; });
}

namespace
{
// out[i] := combine(i) for the masked values of one group.
template <typename Combine> void ForMasked(uint32_t count, const bool* mask, Combine combine)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (mask[i])
            combine(i);
    }
}
} // namespace

// Turns masked values in place into their difference from the reference, in the form
// BlendLayerValues expects for additive layers. A float 5 with reference 3 becomes 2, and adding
// it at weight 0.5 to 10 gives 11. Scales are subtracted, not divided, because the additive blend
// adds them. Ints and unmasked values stay absolute, and a second call would subtract the
// reference again.
void SubtractValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    {
        float3* out = values.m_PositionValues.Get();
        const float3* ref = reference.m_PositionValues.Get();
        ForMasked(Least(values.m_PositionCount, reference.m_PositionCount, mask.m_PositionCount),
                  mask.m_PositionValues.Get(), [&](uint32_t i) { out[i] = Sub(out[i], ref[i]); });
    }
    {
        float4* out = values.m_QuaternionValues.Get();
        const float4* ref = reference.m_QuaternionValues.Get();
        ForMasked(Least(values.m_QuaternionCount, reference.m_QuaternionCount, mask.m_QuaternionCount),
                  mask.m_QuaternionValues.Get(),
                  [&](uint32_t i) { out[i] = QuatNormalize(QuatMul(QuatConj(ref[i]), out[i])); });
    }
    {
        float3* out = values.m_ScaleValues.Get();
        const float3* ref = reference.m_ScaleValues.Get();
        ForMasked(Least(values.m_ScaleCount, reference.m_ScaleCount, mask.m_ScaleCount), mask.m_ScaleValues.Get(),
                  [&](uint32_t i) { out[i] = Sub(out[i], ref[i]); });
    }
    {
        float* out = values.m_FloatValues.Get();
        const float* ref = reference.m_FloatValues.Get();
        ForMasked(Least(values.m_FloatCount, reference.m_FloatCount, mask.m_FloatCount), mask.m_FloatValues.Get(),
                  [&](uint32_t i) { out[i] -= ref[i]; });
    }
}

// Adds w * (a - b) to output for the masked values and leaves ints unchanged. A float with output
// 1, a = 5, b = 3 and w = 0.5 becomes 1 + 0.5 * 2 = 2. When output equals b and w is 1, the result
// is a.
void AddWeightedDifference(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                           float w)
{
    {
        float3* out = output.m_PositionValues.Get();
        const float3* from = a.m_PositionValues.Get();
        const float3* to = b.m_PositionValues.Get();
        ForMasked(Least(Least(output.m_PositionCount, a.m_PositionCount, b.m_PositionCount), mask.m_PositionCount),
                  mask.m_PositionValues.Get(),
                  [&](uint32_t i) { out[i] = Add(out[i], Scale(Sub(from[i], to[i]), w)); });
    }
    {
        // Here from reads a and to reads b, so conj(b) * a is the rotation that leads from b to a.
        // It is weighted before being applied on the right of output, and the result is normalized
        // so that repeated calls do not let the length drift.
        float4* out = output.m_QuaternionValues.Get();
        const float4* from = a.m_QuaternionValues.Get();
        const float4* to = b.m_QuaternionValues.Get();
        ForMasked(
            Least(Least(output.m_QuaternionCount, a.m_QuaternionCount, b.m_QuaternionCount), mask.m_QuaternionCount),
            mask.m_QuaternionValues.Get(),
            [&](uint32_t i)
            { out[i] = QuatNormalize(QuatMul(out[i], QuatWeight(QuatMul(QuatConj(to[i]), from[i]), w))); });
    }
    {
        float3* out = output.m_ScaleValues.Get();
        const float3* from = a.m_ScaleValues.Get();
        const float3* to = b.m_ScaleValues.Get();
        ForMasked(Least(Least(output.m_ScaleCount, a.m_ScaleCount, b.m_ScaleCount), mask.m_ScaleCount),
                  mask.m_ScaleValues.Get(), [&](uint32_t i) { out[i] = Add(out[i], Scale(Sub(from[i], to[i]), w)); });
    }
    {
        float* out = output.m_FloatValues.Get();
        const float* from = a.m_FloatValues.Get();
        const float* to = b.m_FloatValues.Get();
        ForMasked(Least(Least(output.m_FloatCount, a.m_FloatCount, b.m_FloatCount), mask.m_FloatCount),
                  mask.m_FloatValues.Get(), [&](uint32_t i) { out[i] += w * (from[i] - to[i]); });
    }
}
} // namespace kinetra
