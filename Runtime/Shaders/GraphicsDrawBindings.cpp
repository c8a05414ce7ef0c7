// The immediate mesh and procedural draws of VantoEngine.Graphics: they draw with the pass a material's SetPass
// applied last, which this area keeps.

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/MaterialBindings.h"

namespace
{
void Graphics_INTERNAL_CALL_Internal_DrawMeshNow2(ScriptingObject* meshObject, const Matrix4x4f* matrix,
                                                  int32_t subMesh)
{
    Mesh* mesh = RequireNativeObject<Mesh>(meshObject);
    const uint32_t* channels = GetLastSetPassChannels();
    if (channels == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    // The draw uses the current camera's view for its duration.
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f keptView = device.GetViewMatrix();
    RenderManager* manager = GetRenderManagerPtr();
    if (Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr)
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    Graphics::DrawMeshNow(channels, *mesh, *matrix, subMesh);
    device.SetViewMatrix(keptView);
}

void Graphics_DrawProceduralIndirect(int32_t topology, ScriptingObject* buffer, int32_t offset)
{
    // A disposed buffer has no native record: it is refused as a null one is.
    const auto* native = buffer != nullptr ? static_cast<ComputeBuffer*>(GetScriptingWrapperPointer(buffer)) : nullptr;
    if (native == nullptr)
    {
        ErrorString("Graphics.DrawProceduralIndirect with null buffer");
        return;
    }
    Graphics::DrawProceduralIndirect(topology, static_cast<int32_t>(native->GetBufferID()),
                                     static_cast<uint32_t>(offset));
}

// The most instances one instanced draw takes.
int32_t Graphics_Internal_GetMaxDrawMeshInstanceCount()
{
    return 1023;
}

void Graphics_ClearRandomWriteTargets()
{
    GetGfxDevice().ClearRandomWriteTargets();
}

const InternalCallEntry kGraphicsDrawCalls[] = {
    {"Internal_GetMaxDrawMeshInstanceCount",
     reinterpret_cast<const void*>(&Graphics_Internal_GetMaxDrawMeshInstanceCount)},
    {"ClearRandomWriteTargets", reinterpret_cast<const void*>(&Graphics_ClearRandomWriteTargets)},
    {"INTERNAL_CALL_Internal_DrawMeshNow2",
     reinterpret_cast<const void*>(&Graphics_INTERNAL_CALL_Internal_DrawMeshNow2)},
    {"DrawProceduralIndirect", reinterpret_cast<const void*>(&Graphics_DrawProceduralIndirect)},
};
const InternalCallRegistrar s_GraphicsDrawCalls("VantoEngine.Graphics", kGraphicsDrawCalls);
} // namespace
