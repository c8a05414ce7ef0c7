#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Animation/Kinetra/Xform.h"

namespace kinetra
{
// Values laid out as a ValueArrayConstant describes them, one list per value type: a controller's
// parameter defaults and, at run time, its parameter store. A blob record; positions and scales are held
// as four-lane vectors so that the evaluation loads them whole.
struct ValueArray
{
    uint32_t m_PositionCount = 0;
    OffsetPtr<float3> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float3> m_ScaleValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;

    static constexpr size_t kMinimumStoredBytes = 6 * 4;
    static const char* GetTypeString() { return "ValueArray"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_PositionCount, m_PositionValues, "m_PositionValues");
        TransferBlobArray(transfer, m_QuaternionCount, m_QuaternionValues, "m_QuaternionValues");
        TransferBlobArray(transfer, m_ScaleCount, m_ScaleValues, "m_ScaleValues");
        TransferBlobArray(transfer, m_FloatCount, m_FloatValues, "m_FloatValues");
        TransferBlobArray(transfer, m_IntCount, m_IntValues, "m_IntValues");
        TransferBlobArray(transfer, m_BoolCount, m_BoolValues, "m_BoolValues");
        // The bools end the record: one pad to 4 closes both.
        transfer.Align();
    }
};

// Which values of a value array a node wrote: one byte (0 or 1) per value of the position, quaternion,
// scale, float and int groups; bools are never masked. The bytes are one block after the record.
struct ValueArrayMask
{
    uint32_t m_PositionCount = 0;
    OffsetPtr<bool> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<bool> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<bool> m_ScaleValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<bool> m_FloatValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<bool> m_IntValues;
};

// A weight per value, what a mixer has summed so far; the int group's weight is the largest weight seen.
// The floats are one block after the record.
struct ValueArrayWeight
{
    uint32_t m_PositionCount = 0;
    OffsetPtr<float> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float> m_ScaleValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<float> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
};

// One block holding the record and all six groups: positions (0, 0, 0), quaternions identity, scales
// (1, 1, 1), the rest 0. Freed whole by DestroyValueArray; null when the allocator fails.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
// Bytes of the block CreateValueArray asks for.
size_t ValueArrayBlockSize(const ValueArrayConstant* constant);

// Each group copies as many values as both arrays have.
void CopyValueArray(const ValueArray& source, ValueArray& destination);
// Copies the values whose mask byte is set (all groups but the bools).
void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// map[i] is the source entry feeding destination entry i (-1 none); copied when both have one type.
void CopyValuesByIdPull(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                        const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
// map[i] is the destination entry source entry i feeds (-1 none); copied when both have one type.
void CopyValuesByIdPush(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                        const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);

// All bytes 0. Null when the allocator fails.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
void FillValueArrayMask(ValueArrayMask& mask, bool value);
void ClearValueArrayMask(ValueArrayMask& mask);
// Each group copies the destination's count of bytes.
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueArrayMask(ValueArrayMask& mask);

// All weights 0. Null when the allocator fails.
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator);
void FillValueArrayWeight(ValueArrayWeight& weights, float value);

// One input of a mixer, weighted by w, added into the accumulator for the values the input wrote. A value
// not yet started gets weight 0 and value 0 first (an int weight -1); rotations are summed in the
// accumulated one's hemisphere; ints keep the first input of the largest weight. Bools are not mixed.
void AccumulateValues(ValueArray& accumulator, ValueArrayWeight& weights, ValueArrayMask& started,
                      const ValueArray& input, const ValueArrayMask& inputMask, float w);
// Ends a mix: started values weighing less than 1 are topped up with the default's share (when defaults
// are given), then started rotations are normalised.
void FinishAccumulation(ValueArray& accumulator, const ValueArrayMask& started, const ValueArrayWeight& weights,
                        const ValueArray* defaults);
// A layer of weight w over the layers below it (in `output`) for the values the layer wrote; a value the
// layers below left unwritten starts from its default and is marked written. Ints take the layer's value
// above a weight of 0.5; bools are not blended.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                      bool additive, ValueArray& output, ValueArrayMask& unwritten, float w);
// values := values - reference (rotations: conj(reference) * values) for the masked values; ints kept.
void SubtractValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// output := output + w * (a - b) (rotations: output * weighted(conj(b) * a)) for the masked values.
void AddWeightedDifference(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                           float w);
} // namespace kinetra
