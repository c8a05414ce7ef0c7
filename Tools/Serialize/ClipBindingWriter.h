#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The stream forms of a clip's binding constant and event list, laid out field by field as tools write them.

struct GenericBindingRecord
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    SerializedReference script;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
};

// "genericBindings" then "pptrCurveMapping".
void WriteClipBindingConstant(const std::vector<GenericBindingRecord>& bindings,
                              const std::vector<SerializedReference>& pptrCurveMapping, bool bigEndian,
                              dynamic_array<uint8_t>& out);

struct AnimationEventRecord
{
    float time = 0.0f;
    EngineString functionName;
    EngineString data;
    SerializedReference objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
};

// A clip's "m_Events": the count, then each event.
void WriteAnimationEvents(const std::vector<AnimationEventRecord>& events, bool bigEndian, dynamic_array<uint8_t>& out);
