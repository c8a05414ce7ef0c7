#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/MuscleClipTransfer.h"

// The stored records of an animation clip one after another, as the clip-records target reads them and the
// seed writer writes them: the named curves, the compressed rotation curves, the muscle clip, the binding
// constant and the events.
struct FuzzClipRecords
{
    FuzzClipRecords() : allocator(4096) {}

    AnimationClipCurveList<QuaternionCurve> rotationCurves;
    CompressedAnimationCurveList compressedRotationCurves;
    AnimationClipCurveList<Vector3Curve> positionCurves;
    AnimationClipCurveList<FloatCurve> floatCurves;
    AnimationClipCurveList<PPtrCurve> pptrCurves;
    uint32_t muscleClipSize = 0;
    kinetra::ClipMuscleConstant* muscleClip = nullptr;
    AnimationClipBindingConstant bindings;
    AnimationEventList events;
    kinetra::memory::ChainedAllocator allocator;

    static const char* GetTypeString() { return "AnimationClip"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(rotationCurves, "m_RotationCurves", 1);
        transfer.TransferSTLStyleArray(compressedRotationCurves, "m_CompressedRotationCurves", 1);
        transfer.TransferSTLStyleArray(positionCurves, "m_PositionCurves", 1);
        transfer.TransferSTLStyleArray(floatCurves, "m_FloatCurves", 1);
        transfer.TransferSTLStyleArray(pptrCurves, "m_PPtrCurves", 1);
        TransferMuscleClip(transfer, muscleClipSize, muscleClip, allocator);
        transfer.Transfer(bindings, "m_ClipBindingConstant");
        TransferAnimationEvents(transfer, events);
    }
};

// The clip-records target's input: a byte choosing the reading kind (bits 0-1: 0 the stream reader, 1 the
// byte-swapping one, 2 the type-tree-checked reader over the running layout, 3 the same with swapped bytes),
// then the stored bytes.
constexpr size_t kClipRecordsInputHeaderSize = 1;
