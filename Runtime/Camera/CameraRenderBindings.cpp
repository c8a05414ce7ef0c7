// Natives of VantoEngine.Camera that render a camera now from a script.
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
void Camera_Render(ScriptingObject* self)
{
    // Flag 16 is left out, so the render state is saved before the render and put back after it.
    CameraStandaloneRender(*RequireNativeObject<Camera>(self), kCameraRenderSetViewport, nullptr, std::string());
}

void Camera_RenderWithShader(ScriptingObject* self, ScriptingObject* shader, ICallString replacementTag)
{
    // A null self raises here, before the shader argument is looked at.
    Camera& camera = *RequireNativeObject<Camera>(self);
    Object* native = ScriptingObjectToNativePtr(shader);
    // A native that is null or not a Shader becomes a null replacement, which renders without one;
    // the type test has to come before the cast.
    Shader* replacement =
        native != nullptr && native->IsDerivedFrom(&TypeOf::Shader) ? static_cast<Shader*>(native) : nullptr;
    // Owns the characters until they are copied into the std::string below.
    const EngineString tag = replacementTag.ToUTF8();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, replacement, std::string(tag.c_str()));
}

const InternalCallEntry kCameraRenderCalls[] = {
    {"Render", reinterpret_cast<const void*>(&Camera_Render)},
    {"RenderWithShader", reinterpret_cast<const void*>(&Camera_RenderWithShader)},
};
const InternalCallRegistrar s_CameraRenderCalls("VantoEngine.Camera", kCameraRenderCalls);
} // namespace
