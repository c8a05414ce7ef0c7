/*
 * Runs animations that write a light's intensity, a transform's scale, or a material's colour or
 * float from a curve or gradient. Enabling stamps the start time, and each update turns the time
 * since then into a curve position through CurveTime. The light and material effects look up what
 * they drive once in Start and clear a playing flag when their time is up; the scale effect has no
 * flag and compares each axis with its own time instead. The two material effects share one lookup
 * for the material and its property id, and write nothing while they have no live material.
 */
#include "Game/UI/Map/CurveEffects.h"

#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Gradient.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Where on its curve an effect lasting `duration` seconds stands after `elapsed`: one lasting no time (or
// a negative one) is at its curve's end at once, so 0 / 0 never reaches a light, a scale or a shader value.
float CurveTime(float elapsed, float duration)
{
    // With a duration of 2, an elapsed 0.5 gives 0.25. The result has no upper cap: 2.1 gives
    // 1.05, and the curve or gradient decides what lies beyond its end.
    return duration > 0.0f ? elapsed / duration : 1.0f;
}

// The default curve runs from value 0 at time 0 to value 1 at time 1, the same span CurveTime
// covers over an effect's duration.
VantoEngine::AnimationCurve* EaseInOut()
{
    return VantoEngine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

// The renderer's material at the index (its per-object instances), or none with the message.
VantoEngine::Material* ResolveMaterial(VantoEngine::Component* owner, int32_t index, scriptrt::String* property,
                                       int32_t& propertyId)
{
    VantoEngine::Renderer* renderer = owner->GetComponent<VantoEngine::Renderer>();
    scriptrt::TypedArray<VantoEngine::Material*>* materials = renderer != nullptr ? renderer->get_materials() : nullptr;
    // No renderer, no list and an index outside the list all end alike, with the message and no
    // material; propertyId then keeps its old value.
    if (materials == nullptr || index < 0 || static_cast<size_t>(index) >= materials->Length())
    {
        VantoEngine::Debug::Log(scriptrt::StringNew(CurveEffects::kNoMaterialMessage));
        return nullptr;
    }
    VantoEngine::Material* material = (*materials)[static_cast<size_t>(index)];
    // A slot inside the list can still hold no live material; that case returns without a message.
    if (!VantoEngine::IsAlive(material))
        return nullptr;
    // A missing property is only reported. The id is still resolved and the material returned, so
    // the caller goes on as usual.
    if (!material->HasProperty(property))
        VantoEngine::Debug::Log(scriptrt::StringConcat(
            scriptrt::StringConcat(scriptrt::StringNew(CurveEffects::kMissingPropertyPrefix), property),
            scriptrt::StringNew(CurveEffects::kMissingPropertySuffix)));
    // Resolved once here so that the updates can set the value by id, with no name lookup each
    // frame.
    propertyId = VantoEngine::Shader::PropertyToID(property);
    return material;
}
} // namespace

void LightIntensityCurve::Construct()
{
    curve = EaseInOut();
}

void LightIntensityCurve::Start()
{
    light = GetComponent<VantoEngine::Light>();
    if (VantoEngine::IsAlive(light))
        light->set_intensity(curve->Evaluate(0.0f));
}

// Only the clock and the flag are reset, so enabling again replays the curve from its beginning on
// the light already found.
void LightIntensityCurve::OnEnable()
{
    startTime = VantoEngine::Time::get_time();
    playing = true;
}

void LightIntensityCurve::Update()
{
    const float elapsed = VantoEngine::Time::get_time() - startTime;
    if (playing && VantoEngine::IsAlive(light))
        light->set_intensity(curve->Evaluate(CurveTime(elapsed, timeMultiplier)) * intensityMultiplier);
    // Checked after the write, so the frame that crosses the end still sets a value. With a time
    // of 1 and frames at 0.98 and 1.02, the second writes the curve at 1.02 and then stops.
    if (elapsed >= timeMultiplier)
        playing = false;
}

void ScaleCurves::Construct()
{
    curveX = EaseInOut();
    curveY = EaseInOut();
    curveZ = EaseInOut();
}

void ScaleCurves::Awake()
{
    ownTransform = get_transform();
}

void ScaleCurves::OnEnable()
{
    startTime = VantoEngine::Time::get_time();
    // Clears the scale kept from an earlier run, since an axis writes its component only while its
    // time lasts.
    currentScale = {0.0f, 0.0f, 0.0f};
}

void ScaleCurves::Update()
{
    const float elapsed = VantoEngine::Time::get_time() - startTime;
    // An axis past its time is skipped and keeps the component from its last evaluated frame, so x
    // can stand still while y and z go on.
    if (elapsed <= timeMultipliers.x)
        currentScale.x = curveX->Evaluate(CurveTime(elapsed, timeMultipliers.x)) * scaleMultipliers.x;
    if (elapsed <= timeMultipliers.y)
        currentScale.y = curveY->Evaluate(CurveTime(elapsed, timeMultipliers.y)) * scaleMultipliers.y;
    if (elapsed <= timeMultipliers.z)
        currentScale.z = curveZ->Evaluate(CurveTime(elapsed, timeMultipliers.z)) * scaleMultipliers.z;
    // Written on every update, even after all three axes have finished, so a local scale set
    // elsewhere is replaced at the next update.
    ownTransform->set_localScale(currentScale);
}

void ShaderColorGradient::Construct()
{
    colourProperty = scriptrt::StringNew(CurveEffects::kColourProperty);
    gradient = VantoEngine::Gradient::New();
}

void ShaderColorGradient::Start()
{
    material = ResolveMaterial(this, materialIndex, colourProperty, propertyId);
    // Read once, before any update has written to the material. Reading it again on a replay would
    // pick up the last tinted colour and multiply the tint into itself. With no material the start
    // colour stays white.
    if (material != nullptr)
        startColour = material->GetColor(propertyId);
}

void ShaderColorGradient::OnEnable()
{
    startTime = VantoEngine::Time::get_time();
    playing = true;
}

void ShaderColorGradient::Update()
{
    const float elapsed = VantoEngine::Time::get_time() - startTime;
    if (playing && VantoEngine::IsAlive(material))
    {
        const VantoEngine::Color c = gradient->Evaluate(CurveTime(elapsed, timeMultiplier));
        // The gradient tints the start colour channel by channel: a gradient red of 0.5 over a
        // start red of 0.8 gives 0.4, and a white gradient leaves the colour as it was.
        material->SetColor(propertyId,
                           {c.r * startColour.r, c.g * startColour.g, c.b * startColour.b, c.a * startColour.a});
    }
    if (elapsed >= timeMultiplier)
        playing = false;
}

void ShaderFloatCurve::Construct()
{
    floatProperty = scriptrt::StringNew(CurveEffects::kFloatProperty);
    curve = EaseInOut();
}

void ShaderFloatCurve::Start()
{
    material = ResolveMaterial(this, materialIndex, floatProperty, propertyId);
}

void ShaderFloatCurve::OnEnable()
{
    startTime = VantoEngine::Time::get_time();
    playing = true;
}

void ShaderFloatCurve::Update()
{
    const float elapsed = VantoEngine::Time::get_time() - startTime;
    // Replaces the property outright instead of scaling a start value: a curve value of 0.5 with a
    // multiplier of 3 sets 1.5 whatever the material held before.
    if (playing && VantoEngine::IsAlive(material))
        material->SetFloat(propertyId, curve->Evaluate(CurveTime(elapsed, timeMultiplier)) * valueMultiplier);
    if (elapsed >= timeMultiplier)
        playing = false;
}

// Here and in the registrations below, the configured values are registered as fields, while
// running state such as the start time and the looked-up objects is left out. Construct is
// registered under the constructor's name.
SCRIPTRT_CLASS(LightIntensityCurve, "Game.dll", "Game", "LightIntensityCurve", VantoEngine::NovaBehaviour)
{
    c.AddField("curve", &LightIntensityCurve::curve);
    c.AddField("timeMultiplier", &LightIntensityCurve::timeMultiplier);
    c.AddField("intensityMultiplier", &LightIntensityCurve::intensityMultiplier);
    c.AddMethod<&LightIntensityCurve::Construct>(".ctor");
    c.AddMethod<&LightIntensityCurve::Start>("Start");
    c.AddMethod<&LightIntensityCurve::OnEnable>("OnEnable");
    c.AddMethod<&LightIntensityCurve::Update>("Update");
}

SCRIPTRT_CLASS(ScaleCurves, "Game.dll", "Game", "ScaleCurves", VantoEngine::NovaBehaviour)
{
    c.AddField("curveX", &ScaleCurves::curveX);
    c.AddField("curveY", &ScaleCurves::curveY);
    c.AddField("curveZ", &ScaleCurves::curveZ);
    c.AddField("timeMultipliers", &ScaleCurves::timeMultipliers);
    c.AddField("scaleMultipliers", &ScaleCurves::scaleMultipliers);
    c.AddMethod<&ScaleCurves::Construct>(".ctor");
    c.AddMethod<&ScaleCurves::Awake>("Awake");
    c.AddMethod<&ScaleCurves::OnEnable>("OnEnable");
    c.AddMethod<&ScaleCurves::Update>("Update");
}

SCRIPTRT_CLASS(ShaderColorGradient, "Game.dll", "Game", "ShaderColorGradient", VantoEngine::NovaBehaviour)
{
    c.AddField("colourProperty", &ShaderColorGradient::colourProperty);
    c.AddField("materialIndex", &ShaderColorGradient::materialIndex);
    c.AddField("gradient", &ShaderColorGradient::gradient);
    c.AddField("timeMultiplier", &ShaderColorGradient::timeMultiplier);
    c.AddMethod<&ShaderColorGradient::Construct>(".ctor");
    c.AddMethod<&ShaderColorGradient::Start>("Start");
    c.AddMethod<&ShaderColorGradient::OnEnable>("OnEnable");
    c.AddMethod<&ShaderColorGradient::Update>("Update");
}

SCRIPTRT_CLASS(ShaderFloatCurve, "Game.dll", "Game", "ShaderFloatCurve", VantoEngine::NovaBehaviour)
{
    c.AddField("floatProperty", &ShaderFloatCurve::floatProperty);
    c.AddField("materialIndex", &ShaderFloatCurve::materialIndex);
    c.AddField("curve", &ShaderFloatCurve::curve);
    c.AddField("timeMultiplier", &ShaderFloatCurve::timeMultiplier);
    c.AddField("valueMultiplier", &ShaderFloatCurve::valueMultiplier);
    c.AddMethod<&ShaderFloatCurve::Construct>(".ctor");
    c.AddMethod<&ShaderFloatCurve::Start>("Start");
    c.AddMethod<&ShaderFloatCurve::OnEnable>("OnEnable");
    c.AddMethod<&ShaderFloatCurve::Update>("Update");
}
} // namespace Game
