#pragma once

// A designer's tuning record: counts, intervals, factors and limits with their defaults, a curve (empty
// until the designer draws one) and a note. The code that reads a value owns its meaning; the record
// only keeps the numbers together with the defaults the designer starts from.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class AnimationCurve;
} // namespace VantoEngine

namespace Game
{
class DesignerSettings : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DesignerSettings)
public:
    static constexpr const char* kName = "Designer settings";
    // The note in the record's description.
    static constexpr const char* kDescriptionFormat = "Designer settings: {0}";

    int32_t firstInterval = 10;
    float firstFactor = 0.1f;
    int32_t secondInterval = 30;
    float weight = 1.0f;
    VantoEngine::AnimationCurve* curve = nullptr;
    float secondFactor = 0.1f;
    int32_t minimumCount = 2;
    int32_t maximumCount = 7;
    int32_t firstLimit = 100;
    int32_t secondLimit = 100;
    float thirdFactor = 0.1f;
    int32_t thirdInterval = 14;
    float fourthFactor = 0.15f;
    float lowerScale = 0.5f;
    float upperScale = 1.5f;
    scriptrt::String* note = nullptr;

    // The defaults, the curve empty and the note empty.
    static DesignerSettings* New();
    void Construct();
    // The record's fixed name.
    static scriptrt::String* GetName();
    // The note in the description's format.
    scriptrt::String* GetDescription() const;
};
} // namespace Game
