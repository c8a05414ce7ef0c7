// The natives of VantoEngine.Skybox and the sky clear of VantoEngine.GL.

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Value 6 is the depth and stencil bits without bit 1, which a full clear with 7 also carries, so
// the black passed along with it leaves the image's colour alone.
constexpr uint32_t kSkyClearDepthStencil = 2 | 4;

ScriptingObject* Skybox_get_material(ScriptingObject* self)
{
    // A null self raises a NullReferenceException here, before GetMaterial is reached.
    Material* material = RequireNativeObject<Skybox>(self)->GetMaterial();
    return material != nullptr ? GetOrCreateScriptingWrapper(material) : nullptr;
}

void Skybox_set_material(ScriptingObject* self, ScriptingObject* value)
{
    Skybox* skybox = RequireNativeObject<Skybox>(self);
    Object* native = ScriptingObjectToNativePtr(value);
    // The type is checked before the cast because any wrapper's native object can arrive here;
    // null and a non-material both become null, which clears the custom material.
    skybox->SetMaterial(native != nullptr && native->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(native)
                                                                                      : nullptr);
}

// Without a camera or a sky for it nothing happens: no matrices, no depth clear.
void GL_ClearWithSkybox(bool clearDepth, ScriptingObject* cameraObject)
{
    Object* native = ScriptingObjectToNativePtr(cameraObject);
    if (native == nullptr || !native->IsDerivedFrom(&TypeOf::Camera))
        return;
    Camera& camera = *static_cast<Camera*>(native);
    Material* material = GetCameraSkyboxMaterial(camera);
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Both matrices stay on the device after the call; nothing here puts the earlier ones back.
    device.SetProjectionMatrix(camera.GetSkyboxProjectionMatrix(camera.GetNear()));
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    SetCameraWorldClipPlanes(device);
    // The clear has to come before the draw: depth values nearer than the sky would hide it, as a
    // buffer filled with 0 does.
    if (clearDepth)
    {
        const ColorRGBAf black(0, 0, 0, 0);
        device.Clear(kSkyClearDepthStencil, &black, 1.0f, 0);
    }
    RenderSkybox(material, camera);
}

// The casts drop the C++ signatures, so parameter types and their order have to match the managed
// declarations by hand.
const InternalCallEntry kSkyboxCalls[] = {
    {"get_material", reinterpret_cast<const void*>(&Skybox_get_material)},
    {"set_material", reinterpret_cast<const void*>(&Skybox_set_material)},
};
const InternalCallRegistrar s_SkyboxCalls("VantoEngine.Skybox", kSkyboxCalls);

const InternalCallEntry kGLSkyCalls[] = {
    {"ClearWithSkybox", reinterpret_cast<const void*>(&GL_ClearWithSkybox)},
};
const InternalCallRegistrar s_GLSkyCalls("VantoEngine.GL", kGLSkyCalls);
} // namespace
