#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Core/Containers/dynamic_array.h"

// The stream forms of a clip's muscle constant and its curve data, laid out field by field as tools
// write them. Fixed-capacity arrays are written with the count their record gives, so that tools can
// store what the engine's own writer never does.

// One key of a streamed frame: from the frame's time t0 on, `curve` follows ((c0 u + c1) u + c2) u + c3
// with u = t - t0.
struct StreamedKeyRecord
{
    uint32_t curve = 0;
    float c0 = 0.0f;
    float c1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;
};

struct StreamedFrameRecord
{
    float time = 0.0f;
    std::vector<StreamedKeyRecord> keys;
};

// The 32-bit words of a streamed clip's data: per frame its time, its key count and its keys.
std::vector<uint32_t> StreamedClipWords(const std::vector<StreamedFrameRecord>& frames);

struct ClipRecord
{
    std::vector<uint32_t> streamedData;
    uint32_t streamedCurveCount = 0;
    int32_t denseFrameCount = 0;
    uint32_t denseCurveCount = 0;
    float denseSampleRate = 0.0f;
    float denseBeginTime = 0.0f;
    std::vector<float> denseSamples;
    std::vector<float> constants;
    std::vector<kinetra::ValueConstant> binding;
};

// The fields of a clip muscle constant with its defaults; the delta pose's goals are stored as listed
// (4 in the constants the engine builds), the rest of the pose from `deltaPose`.
struct ClipMuscleConstantRecord
{
    ClipMuscleConstantRecord();

    kinetra::HumanPose deltaPose;
    std::vector<kinetra::HumanGoal> deltaPoseGoals;
    kinetra::xform startX;
    kinetra::xform stopX;
    kinetra::xform leftFootStartX;
    kinetra::xform rightFootStartX;
    kinetra::float3 averageSpeed;
    ClipRecord clip;
    float startTime = 0.0f;
    float stopTime = 1.0f;
    float orientationOffsetY = 0.0f;
    float level = 0.0f;
    float cycleOffset = 0.0f;
    float averageAngularSpeed = 0.0f;
    std::vector<int32_t> indexArray;
    std::vector<kinetra::ValueDelta> valueArrayDelta;
    std::vector<float> valueArrayReferencePose;
    bool mirror = false;
    bool loopTime = false;
    bool loopBlend = false;
    bool loopBlendOrientation = false;
    bool loopBlendPositionY = false;
    bool loopBlendPositionXZ = false;
    bool startAtOrigin = true;
    bool keepOriginalOrientation = false;
    bool keepOriginalPositionY = true;
    bool keepOriginalPositionXZ = false;
    bool heightFromFeet = false;
};

void WriteClip(const ClipRecord& clip, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteClipMuscleConstant(const ClipMuscleConstantRecord& constant, bool bigEndian, dynamic_array<uint8_t>& out);
// A clip's "m_MuscleClipSize" then its "m_MuscleClip".
void WriteMuscleClip(uint32_t muscleClipSize, const ClipMuscleConstantRecord& constant, bool bigEndian,
                     dynamic_array<uint8_t>& out);
