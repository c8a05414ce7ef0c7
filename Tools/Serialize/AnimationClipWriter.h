#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Tools/Serialize/AnimationCurveWriter.h"
#include "Tools/Serialize/ClipBindingWriter.h"
#include "Tools/Serialize/MuscleClipWriter.h"

// An animation clip as tools describe it, every stored list written exactly as given: a compressed clip
// may carry plain rotation curves too, and the compressed list may be left out as a stripped build does.

struct NamedQuaternionCurveRecord
{
    EngineString path;
    AnimationCurveQuaternionf curve;
};

struct NamedVector3CurveRecord
{
    EngineString path;
    AnimationCurveVector3f curve;
};

struct FloatCurveRecord
{
    AnimatedPropertyRecord property;
    AnimationCurve curve;
};

struct PPtrCurveRecord
{
    AnimatedPropertyRecord property;
    std::vector<PPtrKeyRecord> keys;
};

struct AnimationClipRecord
{
    EngineString name;
    bool legacy = false;
    bool compressed = false;
    bool useHighQualityCurve = true;
    std::vector<NamedQuaternionCurveRecord> rotationCurves;
    // False leaves "m_CompressedRotationCurves" out entirely.
    bool storesCompressedRotationCurves = true;
    std::vector<CompressedRotationCurveRecord> compressedRotationCurves;
    std::vector<NamedVector3CurveRecord> eulerCurves;
    std::vector<NamedVector3CurveRecord> positionCurves;
    std::vector<NamedVector3CurveRecord> scaleCurves;
    std::vector<FloatCurveRecord> floatCurves;
    std::vector<PPtrCurveRecord> pptrCurves;
    float sampleRate = 60.0f;
    int32_t wrapMode = 0;
    float boundsCenter[3] = {};
    float boundsExtent[3] = {};
    // The muscle clip's stored byte size and the constant with its streamed, dense and constant curves.
    uint32_t muscleClipSize = 0;
    ClipMuscleConstantRecord muscleClip;
    std::vector<GenericBindingRecord> genericBindings;
    std::vector<SerializedReference> pptrCurveMapping;
    std::vector<AnimationEventRecord> events;
};

// Appends the clip's stored object data in the stream form, big-endian when asked.
void WriteAnimationClip(const AnimationClipRecord& clip, bool bigEndian, dynamic_array<uint8_t>& out);

// The legacy Animation component's fields after its Behaviour part (game object reference and enabled flag).
struct AnimationComponentRecord
{
    SerializedReference gameObject;
    bool enabled = true;
    SerializedReference animation;
    std::vector<SerializedReference> animations;
    int32_t wrapMode = 0;
    bool playAutomatically = true;
    bool animatePhysics = false;
    int32_t cullingType = 0;
};

void WriteAnimationComponent(const AnimationComponentRecord& component, bool bigEndian, dynamic_array<uint8_t>& out);
