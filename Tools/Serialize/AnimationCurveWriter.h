#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The stream forms of the curves animation clips store, laid out field by field as tools write them.

// A key count, the keys, then the infinity modes and the rotation order.
void WriteAnimationCurve(const AnimationCurve& curve, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteAnimationCurve(const AnimationCurveVector3f& curve, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteAnimationCurve(const AnimationCurveQuaternionf& curve, bool bigEndian, dynamic_array<uint8_t>& out);

// A rotation curve, or an Euler rotation, position or scale curve, of the transform at a path.
void WriteQuaternionCurve(const AnimationCurveQuaternionf& curve, const EngineString& path, bool bigEndian,
                          dynamic_array<uint8_t>& out);
void WriteVector3Curve(const AnimationCurveVector3f& curve, const EngineString& path, bool bigEndian,
                       dynamic_array<uint8_t>& out);

// The property a float or object-reference curve animates.
struct AnimatedPropertyRecord
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    SerializedReference script;
};
void WriteFloatCurve(const AnimationCurve& curve, const AnimatedPropertyRecord& property, bool bigEndian,
                     dynamic_array<uint8_t>& out);

struct PPtrKeyRecord
{
    float time = 0.0f;
    SerializedReference value;
};
void WritePPtrCurve(const std::vector<PPtrKeyRecord>& keys, const AnimatedPropertyRecord& property, bool bigEndian,
                    dynamic_array<uint8_t>& out);

// A compressed rotation curve as stored: the packed fields exactly as given, consistent or not.
struct CompressedRotationCurveRecord
{
    EngineString path;
    uint32_t timeCount = 0;
    std::vector<uint8_t> timeData;
    uint8_t timeBits = 0;
    uint32_t valueCount = 0;
    std::vector<uint8_t> valueData;
    uint32_t slopeCount = 0;
    float slopeRange = 0.0f;
    float slopeStart = 0.0f;
    std::vector<uint8_t> slopeData;
    uint8_t slopeBits = 0;
    int32_t preInfinity = 2;
    int32_t postInfinity = 2;
};
void WriteCompressedRotationCurve(const CompressedRotationCurveRecord& curve, bool bigEndian,
                                  dynamic_array<uint8_t>& out);
// The fields of a curve the engine compressed.
CompressedRotationCurveRecord CompressedRotationCurveRecordOf(const CompressedAnimationCurve& curve);

// A 32-bit element count, as every list of these records starts.
void WriteRecordCount(uint32_t count, bool bigEndian, dynamic_array<uint8_t>& out);
