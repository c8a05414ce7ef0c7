#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Serialize/PackedBitVector.h"

// The stored form of a rotation curve of a compressed clip: key times as differences in hundredths of a
// second, each rotation in 32 bits and all slopes in 6 bits over their common range. The rotation order
// is not kept. Consistent for n keys when the times and values hold n items and the slopes 4n (in slopes
// only, the out slopes being equal) or 8n (in slopes of all keys, then out slopes).
struct CompressedAnimationCurve
{
    PackedIntVector m_Times{0, 0, dynamic_array<uint8_t>(kMemAnimation)};
    PackedQuatVector m_Values{0, dynamic_array<uint8_t>(kMemAnimation)};
    PackedFloatVector m_Slopes{0, 0.0f, 0.0f, 0, dynamic_array<uint8_t>(kMemAnimation)};
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;
    EngineString m_Path;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(m_Path, "m_Path");
        transfer.Align();
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Align();
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

    // Times are taken from the smaller of 0 and the first key's time on; the offset is not stored.
    void CompressQuatCurve(const QuaternionCurve& curve);
    // Restores the keys, infinity modes and path, keeping the curve's rotation order. A record whose
    // counts are not consistent, or whose packed data does not hold them, gives the curve no keys and
    // answers false.
    [[nodiscard]] bool DecompressQuatCurve(QuaternionCurve& curve) const;
};

using CompressedAnimationCurveList =
    std::vector<CompressedAnimationCurve, stl_allocator<CompressedAnimationCurve, kMemAnimation>>;

// A clip's rotation curves as a compressed clip writes them ("m_CompressedRotationCurves"); the curves are
// not changed. The first curve found whose first key lies before -0.00001 s is reported once, as a log
// message on the clip.
void CompressRotationCurves(const AnimationClipCurveList<QuaternionCurve>& curves,
                            CompressedAnimationCurveList& compressed, const char* clipName, int32_t clipInstanceID);
// A compressed clip's rotation curves after a read: one curve per compressed curve (existing curves keep
// their place). Curves whose stored counts disagree are loaded without keys, and the clip warns once.
void DecompressRotationCurves(const CompressedAnimationCurveList& compressed,
                              AnimationClipCurveList<QuaternionCurve>& curves, const char* clipName,
                              int32_t clipInstanceID);
