/*
 * Renders the views a reflective or refractive water surface needs and animates its waves through
 * material properties. For the camera now drawing, RenderHiddenViews settles the mode, makes or
 * reuses a hidden camera and texture per view, copies the camera's settings, renders, and hands
 * the textures and mode keywords to the shader. A flag shared by all surfaces keeps one such pass
 * from starting another. The hidden objects live until ReleaseHiddenViews destroys them. The wave
 * code turns speeds, tiling and time into wrapped offsets, with a separate variant for the simple
 * scroller.
 */
#include "Game/Map/Water/WaterSurface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Map/Water/WaterKeywords.h"
#include "Game/Map/Water/WaterNames.h"
#include "Game/Map/Water/WaterReflection.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/HideFlags.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Skybox.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Settings/QualitySettings.h"
#include "ScriptingAPI/Settings/SystemInfo.h"
#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
namespace
{
using VantoEngine::Camera;
using VantoEngine::IsAlive;
using VantoEngine::Vector3;
using VantoEngine::Vector4;
using CameraMap = scriptrt::Dictionary<Camera*, Camera*>;

// Done on unsigned values so that a mask with the top bit set is plain bit work: -1 becomes -17,
// everything but layer 4.
int32_t WithoutWaterLayer(VantoEngine::LayerMask mask)
{
    return static_cast<int32_t>(static_cast<uint32_t>(mask.m_Mask) & ~(1u << WaterNames::kWaterLayer));
}

// Translation and scale, no rotation.
VantoEngine::Matrix4x4 TranslateScale(float x, float y, Vector3 scale)
{
    // All entries start at zero, so the ones not set below, the shift along z among them, stay
    // zero.
    VantoEngine::Matrix4x4 m{};
    m.m00 = scale.x;
    m.m11 = scale.y;
    m.m22 = scale.z;
    m.m03 = x;
    m.m13 = y;
    m.m33 = 1.0f;
    return m;
}

scriptrt::String* Text(const char* text)
{
    return scriptrt::StringNew(text);
}

// A square render texture of the surface's size: 16-bit depth, power-of-two, not saved, named for the surface.
VantoEngine::RenderTexture* MakeTexture(int32_t size, const char* prefix, int32_t surfaceId)
{
    VantoEngine::RenderTexture* texture = VantoEngine::RenderTexture::New(size, size, 16);
    texture->set_name(Text((std::string(prefix) + std::to_string(surfaceId)).c_str()));
    texture->set_isPowerOfTwo(true);
    texture->set_hideFlags(VantoEngine::HideFlags::DontSave);
    return texture;
}

// Makes sure `texture` is alive and of the wanted size, and changes both references in place. A
// texture of another size is destroyed before its successor is made.
void ReplaceTexture(VantoEngine::RenderTexture*& texture, int32_t& madeSize, int32_t size, const char* prefix,
                    int32_t surfaceId)
{
    // The size alone is not enough: a texture destroyed since then leaves madeSize unchanged and
    // still has to be made anew.
    if (IsAlive(texture) && madeSize == size)
        return;
    if (IsAlive(texture))
        VantoEngine::Object::DestroyImmediate(texture);
    texture = MakeTexture(size, prefix, surfaceId);
    madeSize = size;
}

void DestroyCameras(CameraMap* cameras)
{
    if (cameras == nullptr)
        return;
    // Entries are dense: the first Count() value slots hold them.
    auto* values = cameras->valueSlots != nullptr ? static_cast<Camera**>(cameras->valueSlots->Data()) : nullptr;
    for (int32_t i = 0; values != nullptr && i < cameras->Count(); ++i)
        if (IsAlive(values[i]))
            VantoEngine::Object::DestroyImmediate(values[i]->get_gameObject());
    // The game object was destroyed along with its camera and skybox; emptying the map drops the
    // entries that would still point at them.
    cameras->Clear();
}
} // namespace

// One flag for all surfaces, since the hidden camera of one surface may draw another.
bool WaterSurface::renderingWater = false;

// Four scroll offsets and two texture transforms, one for each pair of offsets. `v` holds the
// speeds, `s` the base tiling and `size` the surface's extent, of which x and z are used.
WaveLayers WaterSurface::Waves(Vector4 v, float s, double seconds, Vector3 size)
{
    WaveLayers waves;
    // The second pair is tiled more coarsely and unevenly: s = 0.1 gives (0.1, 0.1, 0.04, 0.045).
    waves.tiling = {s, s, 0.4f * s, 0.45f * s};
    const double t = seconds / 20.0;
    const float speeds[4] = {v.x, v.y, v.z, v.w};
    const float tiling[4] = {waves.tiling.x, waves.tiling.y, waves.tiling.z, waves.tiling.w};
    float offsets[4];
    for (int i = 0; i < 4; ++i)
    {
        const float rate = speeds[i] * tiling[i];
        // Worked in double so that the fraction stays exact after a long time. The remainder lies
        // between -0.5 and 0.5: speed 16, tiling 0.1 and 10 seconds give 0.5 · 1.6 = 0.8, stored
        // as -0.2. In a repeating texture a whole unit makes no difference.
        offsets[i] = static_cast<float>(std::remainder(t * static_cast<double>(rate), 1.0));
    }
    waves.scroll = {offsets[0], offsets[1], offsets[2], offsets[3]};
    // Scaling by the extent keeps the waves' size in the world the same on small and large tiles:
    // 40 units at tiling 0.1 repeat the texture 4 times.
    waves.first = TranslateScale(offsets[0], offsets[1], {size.x * waves.tiling.x, size.z * waves.tiling.y, 1.0f});
    waves.second = TranslateScale(offsets[2], offsets[3], {size.x * waves.tiling.z, size.z * waves.tiling.w, 1.0f});
    return waves;
}

void WaterSurface::AnimateWaves()
{
    VantoEngine::Renderer* renderer = GetComponent<VantoEngine::Renderer>();
    // The shared material is read and written, so every renderer using it shows the values of the
    // surface that wrote last.
    VantoEngine::Material* material = IsAlive(renderer) ? renderer->get_sharedMaterial() : nullptr;
    if (!IsAlive(material))
        return;
    const WaveLayers waves =
        Waves(material->GetVector(Text(WaterNames::kWaveSpeedsProperty)),
              material->GetFloat(Text(WaterNames::kWaveTilingProperty)),
              static_cast<double>(VantoEngine::Time::get_timeSinceLevelLoad()), renderer->get_bounds().get_size());
    material->SetVector(Text(WaterNames::kWaveScrollProperty), waves.scroll);
    material->SetVector(Text(WaterNames::kWaveTiling4Property), waves.tiling);
    material->SetMatrix(Text(WaterNames::kWaveTransformAProperty), waves.first);
    material->SetMatrix(Text(WaterNames::kWaveTransformBProperty), waves.second);
}

// The highest mode this device and the material's shader can show. Without render textures, a
// renderer or a material it is Plain.
WaterSurfaceMode WaterSurface::DetectSupportedMode()
{
    if (!VantoEngine::SystemInfo::get_supportsRenderTextures())
        return WaterSurfaceMode::Plain;
    VantoEngine::Renderer* renderer = GetComponent<VantoEngine::Renderer>();
    VantoEngine::Material* material = IsAlive(renderer) ? renderer->get_sharedMaterial() : nullptr;
    if (!IsAlive(material))
        return WaterSurfaceMode::Plain;
    // The tag is compared as text; a value that matches neither known name falls through to Plain.
    const std::string tag = scriptrt::StringToUTF8(material->GetTag(Text(WaterNames::kCapabilityTag), false, Text("")));
    if (tag == WaterNames::kCapabilityReflectRefract)
        return WaterSurfaceMode::ReflectRefract;
    if (tag == WaterNames::kCapabilityReflect)
        return WaterSurfaceMode::Reflect;
    return WaterSurfaceMode::Plain;
}

// The lower of what is supported and what is asked for, which relies on the modes being ordered
// Plain, Reflect, ReflectRefract. ReflectRefract asked for on a shader that offers Reflect gives
// Reflect.
WaterSurfaceMode WaterSurface::EffectiveMode() const
{
    return std::min(supportedMode, surfaceMode);
}

// The hidden camera kept for this drawing camera, made on first use. Each drawing camera has its
// own, so several views in one frame do not disturb one another's settings.
Camera* WaterSurface::HiddenCamera(CameraMap*& cameras, Camera* drawing, const char* prefix)
{
    if (cameras == nullptr)
        cameras = CameraMap::New();
    auto* const* found = static_cast<Camera* const*>(cameras->FindValue(drawing));
    // An entry may outlive its camera; a destroyed one counts as not found and a new one is made.
    if (found != nullptr && IsAlive(*found))
        return *found;
    const std::string name = std::string(prefix) + std::to_string(GetInstanceID()) +
                             WaterNames::kHiddenCameraSeparator + std::to_string(drawing->GetInstanceID());
    VantoEngine::GameObject* holder = VantoEngine::GameObject::New(Text(name.c_str()));
    Camera* camera = holder->AddComponent<Camera>();
    // Added from the start so that CopyCameraSettings has a skybox to switch on and fill.
    holder->AddComponent<VantoEngine::Skybox>();
    // Disabled, so that it draws only when RenderHiddenViews calls Render on it.
    camera->set_enabled(false);
    VantoEngine::Transform* own = get_transform();
    holder->get_transform()->set_position(own->get_position());
    holder->get_transform()->set_rotation(own->get_rotation());
    // Kept out of the saved scene; the surface has to destroy it itself, which ReleaseHiddenViews
    // does.
    holder->set_hideFlags(VantoEngine::HideFlags::HideAndDontSave);
    cameras->AddEntry(drawing, camera, true);
    return camera;
}

void WaterSurface::PrepareHiddenCameras(Camera* drawing, Camera** reflection, Camera** refraction)
{
    *reflection = nullptr;
    *refraction = nullptr;
    // Both results were set to null first, so a mode that does not need a view leaves its camera
    // null and the caller skips it. Plain makes neither, Reflect the reflection only,
    // ReflectRefract both.
    const WaterSurfaceMode mode = EffectiveMode();
    if (mode <= WaterSurfaceMode::Plain)
        return;
    ReplaceTexture(reflectionTexture, reflectionTextureSize, textureSize, WaterNames::kReflectionTexturePrefix,
                   GetInstanceID());
    *reflection = HiddenCamera(reflectionCameras, drawing, WaterNames::kReflectionCameraPrefix);
    if (mode < WaterSurfaceMode::ReflectRefract)
        return;
    ReplaceTexture(refractionTexture, refractionTextureSize, textureSize, WaterNames::kRefractionTexturePrefix,
                   GetInstanceID());
    *refraction = HiddenCamera(refractionCameras, drawing, WaterNames::kRefractionCameraPrefix);
}

void WaterSurface::CopyCameraSettings(Camera* source, Camera* hidden)
{
    // The caller passes both hidden cameras whatever the mode, so a null one is expected here.
    if (!IsAlive(hidden))
        return;
    hidden->set_clearFlags(source->get_clearFlags());
    hidden->set_backgroundColor(source->get_backgroundColor());
    if (static_cast<int32_t>(source->get_clearFlags()) == kClearSkybox)
    {
        auto* sky = source->GetComponent<VantoEngine::Skybox>();
        auto* hiddenSky = hidden->GetComponent<VantoEngine::Skybox>();
        if (IsAlive(hiddenSky))
        {
            // Without a sky material on the drawing camera the hidden skybox is switched off, so
            // that a sky copied earlier does not remain.
            const bool hasSky = IsAlive(sky) && IsAlive(sky->get_material());
            hiddenSky->set_enabled(hasSky);
            if (hasSky)
                hiddenSky->set_material(sky->get_material());
        }
    }
    // The projection must match the drawing camera's, or the texture would not line up with the
    // water on screen.
    hidden->set_farClipPlane(source->get_farClipPlane());
    hidden->set_nearClipPlane(source->get_nearClipPlane());
    hidden->set_orthographic(source->get_orthographic());
    hidden->set_fieldOfView(source->get_fieldOfView());
    hidden->set_aspect(source->get_aspect());
    hidden->set_orthographicSize(source->get_orthographicSize());
}

// One pass for the camera now drawing. The steps depend on their order: the supported mode before
// the cameras are chosen, the settings before the renders, the textures and keywords before the
// surface itself is drawn.
void WaterSurface::RenderHiddenViews()
{
    VantoEngine::Renderer* renderer = GetComponent<VantoEngine::Renderer>();
    VantoEngine::Material* material = IsAlive(renderer) ? renderer->get_sharedMaterial() : nullptr;
    Camera* current = Camera::get_current();
    // A live material can only have come from a live renderer, so the renderer can be asked for
    // its state after that check.
    if (!get_enabled() || !IsAlive(material) || !renderer->get_enabled() || !IsAlive(current))
        return;
    // A hidden camera's own render reached another water surface: nothing is done for that camera.
    if (renderingWater)
        return;
    renderingWater = true;
    // Refreshed before PrepareHiddenCameras, because EffectiveMode reads it.
    supportedMode = DetectSupportedMode();
    Camera* reflection = nullptr;
    Camera* refraction = nullptr;
    PrepareHiddenCameras(current, &reflection, &refraction);
    VantoEngine::Transform* own = get_transform();
    const Vector3 position = own->get_position();
    const Vector3 up = own->get_up();
    // Read before the setting is changed: it is global, and the old count is put back after both
    // renders.
    const int32_t pixelLights = VantoEngine::QualitySettings::get_pixelLightCount();
    if (suppressPixelLights)
        VantoEngine::QualitySettings::set_pixelLightCount(0);
    CopyCameraSettings(current, reflection);
    CopyCameraSettings(current, refraction);
    const WaterSurfaceMode mode = EffectiveMode();
    VantoEngine::Transform* currentTransform = current->get_transform();
    if (mode >= WaterSurfaceMode::Reflect && IsAlive(reflection))
    {
        const VantoEngine::Matrix4x4 mirror =
            WaterReflection::BuildReflectionMatrix(WaterReflection::MirrorPlane(position, up, mirrorPlaneOffset));
        const Vector3 oldPosition = currentTransform->get_position();
        const Vector3 newPosition = mirror.MultiplyPoint(oldPosition);
        // The mirror applies first and the drawing camera's view second, so the hidden camera sees
        // the mirrored world from the drawing camera's place.
        reflection->set_worldToCameraMatrix(current->get_worldToCameraMatrix() * mirror);
        reflection->set_cullingMask(WithoutWaterLayer(reflectionLayers));
        reflection->set_targetTexture(reflectionTexture);
        // A reflection turns the triangles' winding round, so without this the culling would drop
        // the front faces and show the back ones. It is undone before the refraction render, which
        // mirrors nothing.
        VantoEngine::GL::SetRevertBackfacing(true);
        VantoEngine::Transform* hidden = reflection->get_transform();
        hidden->set_position(newPosition);
        const Vector3 euler = currentTransform->get_eulerAngles();
        // The pitch changes its sign: a drawing camera tilted 35 degrees down gives a hidden one
        // tilted 35 degrees up.
        hidden->set_eulerAngles({-euler.x, euler.y, euler.z});
        ++hiddenRenders;
        reflection->Render();
        // Only the position is put back; the rotation is set again at the next render.
        hidden->set_position(oldPosition);
        VantoEngine::GL::SetRevertBackfacing(false);
        material->SetTexture(Text(WaterNames::kReflectionMapProperty), reflectionTexture);
    }
    if (mode >= WaterSurfaceMode::ReflectRefract && IsAlive(refraction))
    {
        // The same view as the drawing camera's, unmirrored: what lies under the water is seen
        // directly, just without the water itself.
        refraction->set_worldToCameraMatrix(current->get_worldToCameraMatrix());
        refraction->set_cullingMask(WithoutWaterLayer(refractionLayers));
        refraction->set_targetTexture(refractionTexture);
        VantoEngine::Transform* hidden = refraction->get_transform();
        hidden->set_position(currentTransform->get_position());
        hidden->set_rotation(currentTransform->get_rotation());
        ++hiddenRenders;
        refraction->Render();
        material->SetTexture(Text(WaterNames::kRefractionMapProperty), refractionTexture);
    }
    if (suppressPixelLights)
        VantoEngine::QualitySettings::set_pixelLightCount(pixelLights);
    // The keywords are global, so each case sets all three; one left on by another surface would
    // otherwise stay on beside the new one.
    switch (mode)
    {
    case WaterSurfaceMode::ReflectRefract:
        VantoEngine::Shader::DisableKeyword(Text(WaterNames::kModePlain));
        VantoEngine::Shader::DisableKeyword(Text(WaterNames::kModeReflect));
        VantoEngine::Shader::EnableKeyword(Text(WaterNames::kModeRefract));
        break;
    case WaterSurfaceMode::Reflect:
        VantoEngine::Shader::DisableKeyword(Text(WaterNames::kModePlain));
        VantoEngine::Shader::EnableKeyword(Text(WaterNames::kModeReflect));
        VantoEngine::Shader::DisableKeyword(Text(WaterNames::kModeRefract));
        break;
    case WaterSurfaceMode::Plain:
        VantoEngine::Shader::EnableKeyword(Text(WaterNames::kModePlain));
        VantoEngine::Shader::DisableKeyword(Text(WaterNames::kModeReflect));
        VantoEngine::Shader::DisableKeyword(Text(WaterNames::kModeRefract));
        break;
    }
    // Cleared last; until then a request from any surface is turned away.
    renderingWater = false;
}

// Destroys all that the surface made. It can be called repeatedly, and a later render builds
// everything anew.
void WaterSurface::ReleaseHiddenViews()
{
    // Works through the addresses of the fields so that the fields themselves become null. The
    // remembered sizes stay, but ReplaceTexture sees that the texture is gone.
    for (VantoEngine::RenderTexture** texture : {&reflectionTexture, &refractionTexture})
    {
        if (IsAlive(*texture))
            VantoEngine::Object::DestroyImmediate(*texture);
        *texture = nullptr;
    }
    DestroyCameras(reflectionCameras);
    DestroyCameras(refractionCameras);
}

// The scroller's own variant: one tiling for all four offsets and no surface size. The tiling
// member is left as it is, and Update does not write it to the material.
WaveLayers WaterWaveScroller::Waves(Vector4 v, float s, float seconds)
{
    WaveLayers waves;
    const float factor = s * seconds / 20.0f;
    const float w[4] = {v.x * factor, v.y * factor, v.z * factor, v.w * factor};
    float o[4];
    for (int i = 0; i < 4; ++i)
        o[i] = w[i] - std::floor(w[i]);
    waves.scroll = {o[0], o[1], o[2], o[3]};
    // The scale is the inverse of the tiling: s = 0.1 gives 10 for the first layer and 4.5 for the
    // second.
    const float inverse = 1.0f / s;
    waves.first = TranslateScale(o[0], o[1], {inverse, inverse, 1.0f});
    waves.second = TranslateScale(o[2], o[3], {0.45f * inverse, 0.45f * inverse, 0.45f});
    return waves;
}

void WaterWaveScroller::Update()
{
    VantoEngine::Renderer* renderer = GetComponent<VantoEngine::Renderer>();
    VantoEngine::Material* material = IsAlive(renderer) ? renderer->get_sharedMaterial() : nullptr;
    if (!IsAlive(material))
        return;
    const WaveLayers waves =
        Waves(material->GetVector(Text(WaterNames::kWaveSpeedsProperty)),
              material->GetFloat(Text(WaterNames::kWaveTilingProperty)), VantoEngine::Time::get_time());
    material->SetVector(Text(WaterNames::kWaveScrollProperty), waves.scroll);
    material->SetMatrix(Text(WaterNames::kWaveTransformAProperty), waves.first);
    material->SetMatrix(Text(WaterNames::kWaveTransformBProperty), waves.second);
}

SCRIPTRT_CLASS(WaterSurface, "Game.dll", "Game", "WaterSurface", VantoEngine::NovaBehaviour)
{
    using Self = WaterSurface;
    c.AddField("surfaceMode", &Self::surfaceMode);
    c.AddField("suppressPixelLights", &Self::suppressPixelLights);
    c.AddField("textureSize", &Self::textureSize);
    c.AddField("mirrorPlaneOffset", &Self::mirrorPlaneOffset);
    c.AddField("reflectionLayers", &Self::reflectionLayers);
    c.AddField("refractionLayers", &Self::refractionLayers);
    // From here on the fields are working state, marked as not serialized: a loaded surface starts
    // without them and builds them as it draws.
    c.AddField("reflectionCameras", &Self::reflectionCameras, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("refractionCameras", &Self::refractionCameras, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("reflectionTexture", &Self::reflectionTexture, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("refractionTexture", &Self::refractionTexture, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("supportedMode", &Self::supportedMode, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("reflectionTextureSize", &Self::reflectionTextureSize, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("refractionTextureSize", &Self::refractionTextureSize, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("hiddenRenders", &Self::hiddenRenders, scriptrt::kFieldPrivateNotSerialized);
    c.AddMethod<&Self::OnWillRenderObject>("OnWillRenderObject");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDisable>("OnDisable");
}

SCRIPTRT_CLASS(WaterWaveScroller, "Game.dll", "Game", "WaterWaveScroller", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&WaterWaveScroller::Update>("Update");
}
} // namespace Game

SCRIPTRT_ENUM(Game::WaterSurfaceMode, WaterSurfaceModeEnum, "Game.dll", "Game", "WaterSurfaceMode")
{
    // The numbers are taken from the C++ enum, so the registered values follow it when it changes.
    c.EnumValue("Plain", static_cast<int64_t>(Game::WaterSurfaceMode::Plain));
    c.EnumValue("Reflect", static_cast<int64_t>(Game::WaterSurfaceMode::Reflect));
    c.EnumValue("ReflectRefract", static_cast<int64_t>(Game::WaterSurfaceMode::ReflectRefract));
}
