#pragma once

// The map's curve-driven effects: each starts when its object is enabled, drives one engine property
// from a curve or gradient over its time (scaled game time), and then holds the last value; enabling the
// object again replays it. The frame at or after the end applies one last value (the curve at 1 or
// slightly beyond) before the effect stops. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class AnimationCurve;
class Gradient;
class Light;
class Material;
class Transform;
} // namespace VantoEngine

namespace Game
{
class LightIntensityCurve : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LightIntensityCurve)
public:
    VantoEngine::AnimationCurve* curve = nullptr;
    float timeMultiplier = 1.0f;
    float intensityMultiplier = 1.0f;
    bool playing = false;
    float startTime = 0.0f;
    VantoEngine::Light* light = nullptr;

    void Construct();
    void Start();
    void OnEnable();
    void Update();
};

// Each axis follows its own curve for its own time and then keeps its last value.
class ScaleCurves : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScaleCurves)
public:
    VantoEngine::AnimationCurve* curveX = nullptr;
    VantoEngine::AnimationCurve* curveY = nullptr;
    VantoEngine::AnimationCurve* curveZ = nullptr;
    VantoEngine::Vector3 timeMultipliers{1.0f, 1.0f, 1.0f};
    VantoEngine::Vector3 scaleMultipliers{1.0f, 1.0f, 1.0f};
    float startTime = 0.0f;
    VantoEngine::Transform* ownTransform = nullptr;
    VantoEngine::Vector3 currentScale{};

    void Construct();
    void Awake();
    void OnEnable();
    void Update();
};

// The material of the renderer's list at `materialIndex`, resolved once at start: an index past the
// list leaves the effect without one (it then does nothing); a property the material lacks is reported
// and set anyway (to no visible effect).
class ShaderColorGradient : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ShaderColorGradient)
public:
    scriptrt::String* colourProperty = nullptr;
    int32_t materialIndex = 0;
    VantoEngine::Gradient* gradient = nullptr;
    float timeMultiplier = 1.0f;
    bool playing = false;
    VantoEngine::Material* material = nullptr;
    int32_t propertyId = 0;
    float startTime = 0.0f;
    VantoEngine::Color startColour{1.0f, 1.0f, 1.0f, 1.0f};

    void Construct();
    void Start();
    void OnEnable();
    void Update();
};

class ShaderFloatCurve : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ShaderFloatCurve)
public:
    scriptrt::String* floatProperty = nullptr;
    int32_t materialIndex = 0;
    VantoEngine::AnimationCurve* curve = nullptr;
    float timeMultiplier = 1.0f;
    float valueMultiplier = 1.0f;
    bool playing = false;
    VantoEngine::Material* material = nullptr;
    int32_t propertyId = 0;
    float startTime = 0.0f;

    void Construct();
    void Start();
    void OnEnable();
    void Update();
};

namespace CurveEffects
{
// The effect shaders' properties the shader effects drive by default.
inline constexpr const char* kColourProperty = "_Color";
inline constexpr const char* kFloatProperty = "_Intensity";
inline constexpr const char* kNoMaterialMessage = "The effect's material index lies past the renderer's materials.";
inline constexpr const char* kMissingPropertyPrefix = "The effect's material has no property ";
inline constexpr const char* kMissingPropertySuffix = "; the effect shows nothing.";
} // namespace CurveEffects
} // namespace Game
