/*
 * Renders the scene mirrored in the water plane into a texture and hands that texture to the water
 * material. Each tile drawn calls OnTileRendered, which renders the mirror at most once per
 * viewing camera until LateUpdate clears the marks, then binds the texture. One mirror camera and
 * one texture serve all viewing cameras, so each new render replaces the previous image. Start
 * must have fetched the material before anything can be bound, and enabling or disabling the
 * component switches the shader between its reflecting and plain modes.
 */
#include "Game/Map/Water/WaterMirrorRenderer.h"

#include "Game/Map/Water/WaterKeywords.h"
#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterNames.h"
#include "Game/Map/Water/WaterReflection.h"
#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/HideFlags.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Skybox.h"

namespace Game
{
namespace
{
using VantoEngine::Camera;
using VantoEngine::IsAlive;

void SetClear(Camera* camera, VantoEngine::Color colour, bool skybox)
{
    camera->set_backgroundColor(colour);
    camera->set_clearFlags(static_cast<VantoEngine::CameraClearFlags>(skybox ? WaterMirrorRenderer::kClearSkybox
                                                                             : WaterMirrorRenderer::kClearSolidColour));
}
} // namespace

// Clears the water layer's bit so that the water is not drawn into its own reflection. With layer
// 4, a mask of -1 (all bits set) becomes -17.
int32_t WaterMirrorRenderer::WithoutWaterLayer(VantoEngine::LayerMask mask)
{
    int32_t layer = VantoEngine::LayerMask::NameToLayer(scriptrt::StringNew(WaterNames::kWaterLayerName));
    // C++ keeps the sign in %, so 32 is added to bring the shift into 0 to 31: a layer of -1
    // becomes 31. The unsigned shift keeps bit 31 well defined.
    layer = ((layer % 32) + 32) % 32;
    return static_cast<int32_t>(static_cast<uint32_t>(mask.m_Mask) & ~(1u << static_cast<uint32_t>(layer)));
}

scriptrt::String* WaterMirrorRenderer::TextureProperty()
{
    // The name is a registered field, so a value already stored there wins over the default.
    if (mirrorTextureProperty == nullptr)
        mirrorTextureProperty = scriptrt::StringNew(WaterNames::kReflectionMapProperty);
    return mirrorTextureProperty;
}

void WaterMirrorRenderer::Start()
{
    // The component requirement guarantees a controller: one missing all the same fails here with a null reference.
    waterMaterial = GetComponent<WaterMaterialController>()->waterMaterial;
}

void WaterMirrorRenderer::OnEnable()
{
    WaterKeywords::SetPair(WaterNames::kModeReflect, WaterNames::kModePlain);
}

void WaterMirrorRenderer::OnDisable()
{
    WaterKeywords::SetPair(WaterNames::kModePlain, WaterNames::kModeReflect);
}

// Emptying the marks lets every camera get a fresh mirror image; the dictionary itself is kept for
// reuse.
void WaterMirrorRenderer::LateUpdate()
{
    if (camerasDone != nullptr)
        camerasDone->Clear();
}

void WaterMirrorRenderer::OnTileRendered(VantoEngine::Transform*, Camera* camera)
{
    RenderOncePerCamera(camera);
    // Runs for every tile, including those whose camera was already served and caused no new
    // render.
    if (IsAlive(mirrorCamera) && IsAlive(waterMaterial))
        waterMaterial->SetTexture(TextureProperty(), mirrorCamera->get_targetTexture());
}

void WaterMirrorRenderer::RenderOncePerCamera(Camera* camera)
{
    // The mirror camera's own render (or one it started) never serves a camera: no render inside a render.
    if (renderingMirror || !IsAlive(camera) || camera == mirrorCamera)
        return;
    if (camerasDone == nullptr)
        camerasDone = scriptrt::Dictionary<Camera*, bool>::New();
    const bool* done = static_cast<const bool*>(camerasDone->FindValue(camera));
    // A null pointer means the camera has no entry yet; an entry of false means that its render
    // has not finished.
    if (done == nullptr)
    {
        const bool notYet = false;
        camerasDone->AddEntry(camera, &notYet, false);
    }
    else if (*done)
        return;
    if (!IsAlive(mirrorCamera))
        mirrorCamera = CreateMirrorCamera(camera);
    RenderMirror(camera, mirrorCamera);
    const bool served = true;
    // Marked even when RenderMirror returned early, so a material without the texture property is
    // not tried again for this camera until the marks are cleared.
    camerasDone->AddEntry(camera, &served, true);
}

// The object is looked up by its combined name first, so an existing holder, its camera and its
// target texture are reused, and only what is missing gets created.
Camera* WaterMirrorRenderer::CreateMirrorCamera(Camera* camera)
{
    scriptrt::String* name = scriptrt::StringConcat(
        scriptrt::StringConcat(get_gameObject()->get_name(), scriptrt::StringNew(WaterNames::kMirrorCameraSeparator)),
        camera->get_name());
    VantoEngine::GameObject* holder = VantoEngine::GameObject::Find(name);
    if (!IsAlive(holder))
        holder = VantoEngine::GameObject::New(name);
    Camera* mirror = holder->GetComponent<Camera>();
    if (!IsAlive(mirror))
        mirror = holder->AddComponent<Camera>();
    SetClear(mirror, clearColour, mirrorSkybox);
    ApplyStandardCameraSetup(mirror, mirrorLayers);
    if (!IsAlive(mirror->get_targetTexture()))
        mirror->set_targetTexture(CreateMirrorTexture(camera));
    return mirror;
}

// The black background set here is temporary: RenderMirror puts clearColour back before each
// render.
void WaterMirrorRenderer::ApplyStandardCameraSetup(Camera* mirror, VantoEngine::LayerMask mask)
{
    mirror->set_cullingMask(WithoutWaterLayer(mask));
    mirror->set_backgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    // A disabled camera is not drawn by the engine on its own; it renders only through the
    // explicit Render call.
    mirror->set_enabled(false);
}

VantoEngine::RenderTexture* WaterMirrorRenderer::CreateMirrorTexture(Camera* camera)
{
    // Half the camera's pixels, rounded down; the size is fixed by the first camera served.
    const int32_t width = static_cast<int32_t>(static_cast<float>(camera->get_pixelWidth()) * 0.5f);
    // The cast cuts off the fraction: 1081 pixels give 540.5 and so 540.
    const int32_t height = static_cast<int32_t>(static_cast<float>(camera->get_pixelHeight()) * 0.5f);
    VantoEngine::RenderTexture* texture = VantoEngine::RenderTexture::New(width, height, 24);
    texture->set_hideFlags(VantoEngine::HideFlags::DontSave);
    return texture;
}

void WaterMirrorRenderer::ResetCameraState(Camera* camera)
{
    camera->set_depthTextureMode(static_cast<VantoEngine::DepthTextureMode>(0));
    camera->set_backgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    camera->set_clearFlags(static_cast<VantoEngine::CameraClearFlags>(kClearSolidColour));
    camera->set_renderingPath(static_cast<VantoEngine::RenderingPath>(kForwardPath));
}

// Leaves early without a mirror camera, or when a live material lacks the texture property. With
// no material at all it still renders.
void WaterMirrorRenderer::RenderMirror(Camera* served, Camera* mirror)
{
    if (!IsAlive(mirror))
        return;
    if (IsAlive(waterMaterial) && !waterMaterial->HasProperty(TextureProperty()))
        return;
    mirror->set_cullingMask(WithoutWaterLayer(mirrorLayers));
    // The reset must come before SetClear, because it overwrites the background colour and the
    // clear flags with its own.
    ResetCameraState(mirror);
    SetClear(mirror, clearColour, mirrorSkybox);
    if (mirrorSkybox)
    {
        auto* sky = served->GetComponent<VantoEngine::Skybox>();
        if (IsAlive(sky))
        {
            auto* own = mirror->GetComponent<VantoEngine::Skybox>();
            if (!IsAlive(own))
                own = mirror->get_gameObject()->AddComponent<VantoEngine::Skybox>();
            // The served camera's sky is copied on every render, so a changed sky material shows
            // up in the reflection.
            own->set_material(sky->get_material());
        }
    }
    // A reflection reverses the winding of triangles, so culling is flipped for this render. Every
    // path from here must reach the matching call at the end, or later rendering keeps the flipped
    // culling; do not add a return in between.
    VantoEngine::GL::SetRevertBackfacing(true);
    VantoEngine::Transform* servedTransform = served->get_transform();
    VantoEngine::Transform* mirrorTransform = mirror->get_transform();
    const VantoEngine::Vector3 euler = servedTransform->get_eulerAngles();
    // Only the pitch is negated: a camera looking 30 degrees down gives a mirror camera looking 30
    // degrees up.
    mirrorTransform->set_eulerAngles({-euler.x, euler.y, euler.z});
    const VantoEngine::Vector3 servedPosition = servedTransform->get_position();
    mirrorTransform->set_position(servedPosition);
    VantoEngine::Transform* water = get_transform();
    const VantoEngine::Vector4 plane =
        WaterReflection::MirrorPlane(water->get_position(), water->get_up(), mirrorPlaneOffset);
    const VantoEngine::Matrix4x4 reflection = WaterReflection::BuildReflectionMatrix(plane);
    // Across a level plane at height 0, a viewer at (3, 10, 5) is mirrored to (3, -10, 5).
    const VantoEngine::Vector3 mirrored = reflection.MultiplyPoint(servedPosition);
    // The reflection stands on the right, so it acts on world points first and the served camera's
    // view is applied to the result. Swapping the factors would mirror in view space instead.
    mirror->set_worldToCameraMatrix(served->get_worldToCameraMatrix() * reflection);
    mirrorTransform->set_position(mirrored);
    mirrorTransform->set_eulerAngles({-euler.x, euler.y, euler.z});
    // The render can draw tiles that call back into OnTileRendered; the flag makes
    // RenderOncePerCamera return at once, which prevents recursion.
    renderingMirror = true;
    ++mirrorRenders;
    mirror->Render();
    renderingMirror = false;
    VantoEngine::GL::SetRevertBackfacing(false);
}

SCRIPTRT_CLASS(WaterMirrorRenderer, "Game.dll", "Game", "WaterMirrorRenderer", VantoEngine::NovaBehaviour)
{
    using Self = WaterMirrorRenderer;
    c.Attribute(VantoEngine::RequiredComponents::StaticClass(), []
                { return VantoEngine::RequiredComponents::New(VantoEngine::SystemTypeOf<WaterMaterialController>()); });
    c.AddField("mirrorLayers", &Self::mirrorLayers);
    c.AddField("mirrorSkybox", &Self::mirrorSkybox);
    c.AddField("clearColour", &Self::clearColour);
    c.AddField("mirrorTextureProperty", &Self::mirrorTextureProperty);
    c.AddField("mirrorPlaneOffset", &Self::mirrorPlaneOffset);
    c.AddField("mirrorCamera", &Self::mirrorCamera);
    c.AddField("waterMaterial", &Self::waterMaterial);
    c.AddField("camerasDone", &Self::camerasDone);
    // The render count and the guard flag are state of the running session, so they are registered
    // as not serialized.
    c.AddField("mirrorRenders", &Self::mirrorRenders, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("renderingMirror", &Self::renderingMirror, scriptrt::kFieldPrivateNotSerialized);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    c.AddMethod<&Self::LateUpdate>("LateUpdate");
    c.AddMethod<&Self::OnTileRendered>("OnTileRendered");
}
} // namespace Game
