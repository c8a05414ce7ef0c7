#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"

// The appearance settings of a ribbon renderer, shared by reference between the renderer and the geometry
// jobs that build its ribbon on worker threads. A block held by more than one is never written: every
// writer first takes its own block with Unshare.
class LineParameters : public ThreadSharedObject
{
public:
    enum Alignment : int32_t
    {
        kFaceView = 0,    // the ribbon faces the viewer
        kFaceLocalXY = 1, // the ribbon lies in the XY plane of the owner's transform
    };
    enum TextureMode : int32_t
    {
        kWholeLine = 0,     // u runs 0..1 over the whole ribbon
        kPerUnitLength = 1, // u is the distance along the ribbon
    };

    // Reference count 1, the defaults of Reset.
    explicit LineParameters(MemLabelIdentifier label);

    // Width 1 along the whole length, opaque white, no corner or cap vertices, facing the viewer, the
    // texture over the whole line.
    void Reset();

    // The block itself when the caller holds it alone; otherwise a copy of every field (same label,
    // reference count 1) and the caller's reference to the shared block is dropped. Store the result.
    [[nodiscard]] static LineParameters* Unshare(LineParameters* parameters);

    static const char* GetTypeString() { return "LineParameters"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // The owner keeps widthMultiplier ≥ 0 and both vertex counts in 0..90; the ribbon builder relies on it.
    float widthMultiplier;
    // Width along the normalised length 0..1, before the multiplier.
    AnimationCurve widthCurve;
    Gradient colorGradient;
    int32_t numCornerVertices;
    int32_t numCapVertices;
    int32_t alignment;   // Alignment
    int32_t textureMode; // TextureMode

private:
    LineParameters(MemLabelIdentifier label, const LineParameters& copied);
    ~LineParameters() override = default;
    template <typename TransferFunction> void TransferVersion1(TransferFunction& transfer);
};
