/*
 * Renders one camera's frame and holds the lifetime and shared helpers of the loop that does it.
 * `BeginRender` attaches a context to the loop, `Run` reaches `DoRenderLoop`, and `Cleanup` gives
 * the context and temporary textures back. `DoRenderLoop` waits for the scene's node queue, turns
 * its nodes into opaque and transparent lists, then draws shadows, opaque objects, skybox, motion
 * vectors, after-opaque image effects and transparent objects, in that order. Camera events run
 * between these stages and may destroy the camera or shaders, so stages that return false end the
 * render, and the lists are checked again before later draws. The hooks, the camera event handler
 * and the slice count override are process-wide state.
 */
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <new>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LegacyDeferredLoop.h"
#include "Runtime/Camera/RenderLoops/MotionVectorLoop.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderNodeShadingInputs.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SavedRenderTarget.h"
#include "Runtime/Camera/ShadowMapStage.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
CameraRenderLoop::Hooks s_CameraRenderLoopHooks;
// Zero or less means no override; `GetRenderLoopSliceCount` then works the count out itself.
std::atomic<int> s_SliceCountOverride{0};
CameraEventHandler s_CameraEventHandler = nullptr;

// Keeps a render's context alive while the loop uses it, even when the camera's loop releases it meanwhile.
class ContextHold
{
public:
    explicit ContextHold(RenderLoopContext* context) : m_Context(context)
    {
        // A null context is accepted, and the destructor makes the same test, so references taken
        // and given back stay paired.
        if (m_Context != nullptr)
            m_Context->AddRef();
    }
    ~ContextHold()
    {
        if (m_Context != nullptr)
            m_Context->Release();
    }
    // A copy would release a reference that it never took, so copying is ruled out.
    ContextHold(const ContextHold&) = delete;
    ContextHold& operator=(const ContextHold&) = delete;

private:
    RenderLoopContext* m_Context;
};

// Loads the camera's projection and view matrices into the device. With `regularProjection` false
// the projection comes without jitter, which `DoRenderLoop` may choose for transparent objects
// before it puts the regular one back.
void SetupCameraMatrices(Camera& camera, bool regularProjection)
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(regularProjection ? camera.GetProjectionMatrix()
                                                 : camera.GetNonJitteredProjectionMatrix());
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
}

// False when a camera event destroyed the camera.
bool RenderSkyboxStage(RenderLoopContext& context)
{
    Camera& camera = *context.camera;
    // Without a skybox to draw, neither skybox event is raised, and the render goes on as after a
    // successful stage.
    if (camera.GetClearFlags() != Camera::kClearSkybox || GetCameraSkyboxMaterial(camera) == nullptr)
        return true;
    // After a false result `camera` dangles, so the skybox must not be drawn with it.
    if (!RaiseRenderLoopCameraEvent(camera, kCameraEventBeforeSkybox, *context.commandBufferQueue))
        return false;
    CameraRenderSkybox(camera);
    return RaiseRenderLoopCameraEvent(camera, kCameraEventAfterSkybox, *context.commandBufferQueue);
}

// Restores the device's wireframe state however the render leaves.
class WireframeScope
{
public:
    WireframeScope() : m_Wireframe(GetGfxDevice().GetWireframe()) {}
    ~WireframeScope() { GetGfxDevice().SetWireframe(m_Wireframe); }
    WireframeScope(const WireframeScope&) = delete;
    WireframeScope& operator=(const WireframeScope&) = delete;

private:
    bool m_Wireframe;
};

// Scripts run by camera events may destroy a shader the lists point at; its objects are dropped before drawing.
// Checked by identifier (a freed shader's pointer may be reused) and only when some shader went since the last check.
void DropObjectsOfDestroyedShaders(RenderLoopContext& context)
{
    // The count is compared for any difference, so the registry lookups below are skipped in the
    // usual case where no shader was destroyed.
    const uint32_t destroyed = Shader::GetDestroyedCount();
    if (destroyed == context.shaderDestroyedCount)
        return;
    context.shaderDestroyedCount = destroyed;
    for (dynamic_array<RenderObjectData>* objects : {&context.opaqueObjects, &context.transparentObjects})
    {
        // Compacts the list in place and keeps its order. With five objects of which 1 and 3 lost
        // their shader, objects 0, 2 and 4 move to places 0, 1 and 2 and the size becomes 3.
        // Objects that had no shader from the start stay in the list.
        size_t kept = 0;
        for (size_t i = 0; i < objects->size(); ++i)
        {
            const RenderObjectData& object = (*objects)[i];
            if (object.shader != nullptr && FindObjectInRegistry(object.shaderID) != object.shader)
                continue;
            (*objects)[kept++] = object;
        }
        objects->resize_uninitialized(kept);
    }
}

// The depth textures a deferred loop made, which forward-drawn objects add themselves to.
struct ForwardDepthTargets
{
    // Both pointers are borrowed from the deferred loop's outputs and are not released here. Null
    // means there is no such texture to add to, and a null `depth` also turns the depth-normals
    // part off.
    RenderTexture* depth = nullptr;
    RenderTexture* depthNormals = nullptr;
    // Chooses the binding in `RenderForwardDepthTextures`: true makes the texture the active
    // target by itself, false pairs its colour surface with the depth of the camera's target.
    bool depthIsCopy = false;
};

// Binds the texture's colour with the camera target's depth, so the objects are tested against what was drawn.
void SetDepthTextureActive(Camera& camera, RenderTexture& texture)
{
    RenderTexture* current = camera.GetCurrentTargetTexture();
    RenderSurfaceBase* color = texture.GetColorSurface();
    // A camera without a target texture draws to the back buffer, so the depth to test against is
    // taken from there.
    RenderSurfaceBase* depth =
        current != nullptr ? current->GetDepthSurface() : GetGfxDevice().GetBackBufferDepthSurface();
    RenderTexture* textures[1] = {&texture};
    RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, -1, 0, 0);
}

// Adds the forward-drawn objects to the camera's depth and depth-normals textures.
void RenderForwardDepthTextures(RenderLoopContext& context, const ForwardDepthTargets& targets,
                                const dynamic_array<RenderObjectData>& objects, bool depthAlreadyDone,
                                bool inDeferredPath)
{
    // On the forward path `targets.depth` stays null, so the call for transparent objects ends
    // here.
    if (targets.depth == nullptr || objects.empty() || context.camera == nullptr)
        return;
    Camera& camera = *context.camera;
    ShaderPassContext& pass = CameraGlobalPassContext();
    // These flags are for the `CameraSetupRender` calls after each pass. Outside the deferred
    // stage the filter target is asked for as well.
    const int setupFlags =
        inDeferredPath ? kCameraRenderSetViewport : kCameraRenderSetViewport | kCameraRenderUseFilterTarget;
    const int mode = camera.GetDepthTextureMode();
    // `depthAlreadyDone` skips the depth pass alone; the depth-normals pass below still depends
    // only on its own texture and mode bit.
    if (!depthAlreadyDone && GetGraphicsCaps().supportsDepthTextures && (mode & Camera::kDepthTextureDepth) != 0)
    {
        if (targets.depthIsCopy)
            RenderTexture::SetActive(targets.depth, 0, -1, 0, 0);
        else
            SetDepthTextureActive(camera, *targets.depth);
        RenderDepthPassForList(objects, *context.scene, context.noReplacement, false, pass);
        // The pass left a depth texture bound as the target. Setting the camera up again keeps
        // later drawing from landing in that texture.
        CameraSetupRender(camera, pass, GetCameraRenderMatrices(camera), setupFlags);
    }
    if (targets.depthNormals == nullptr || (mode & Camera::kDepthTextureDepthNormals) == 0)
        return;
    Shader* shader = GetBuiltinPassShader(kBuiltinDepthNormals);
    // Leaves before the target is changed, so there is nothing to set back when the shader is
    // unavailable.
    if (shader == nullptr)
        return;
    SetDepthTextureActive(camera, *targets.depthNormals);
    RenderReplacementPassForList(objects, *context.scene, *shader, "RenderType", pass);
    CameraSetupRender(camera, pass, GetCameraRenderMatrices(camera), setupFlags);
}

// The opaque objects a deferred loop left to the forward loop, drawn over the lit image and added to its depth
// textures. The deferred-shading image carries its fog already, so these objects go without. False when a camera
// event destroyed the camera.
bool RenderRemainingForwardObjects(int renderingPath, RenderLoopContext& context, const ForwardDepthTargets& targets,
                                   const dynamic_array<RenderObjectData>& objects)
{
    if (objects.empty())
        return true;
    // Switches fog off for the lifetime of the object and puts the saved setting back on each way
    // out, including the early return when a camera event destroyed the camera. Null settings make
    // it do nothing, which is how rendering path 2 keeps its fog.
    struct FogOff
    {
        RenderSettings* settings;
        bool saved;
        explicit FogOff(RenderSettings* s) : settings(s), saved(s != nullptr && s->GetUseFog())
        {
            if (settings != nullptr)
                settings->SetUseFog(false);
        }
        ~FogOff()
        {
            if (settings != nullptr)
                settings->SetUseFog(saved);
        }
        FogOff(const FogOff&) = delete;
        FogOff& operator=(const FogOff&) = delete;
    } fog(renderingPath == 3 ? GetRenderSettingsPtr() : nullptr);
    if (!RenderForwardLoop(context, objects, true, false, true, kForwardLoopNoVROcclusion))
        return false;
    // Depth is passed as already done, so at most the depth-normals texture is drawn here.
    RenderForwardDepthTextures(context, targets, objects, true, true);
    return true;
}

// A camera drawing straight into the screen leaves its picture there: the stage's source texture gets a copy of the
// camera's pixels before the stage's filters read it.
void GrabScreenForImageEffects(Camera& camera, ImageFilterLists& filters, bool opaqueStage, bool intermediate,
                               bool multiSample)
{
    // Stays null when the stage has no filters to run, and then nothing is copied. The
    // after-opaque stage reads from the first temporary, the final stage from the camera target.
    RenderTexture* source = nullptr;
    if (opaqueStage && !filters.GetAfterOpaque().empty())
        source = filters.GetFirstTemporary();
    else if (!opaqueStage && !filters.GetAfterEverything().empty())
        source = filters.GetCameraTarget(intermediate, multiSample);
    if (source == nullptr)
        return;
    const Rectf rect = camera.GetScreenViewportRect();
    GetGfxDevice().RenderTargetHint();
    // The casts drop fractions: a rectangle starting at x 10.7 is grabbed from x 10.
    source->GrabPixels(int(rect.x), int(rect.y), int(rect.width), int(rect.height));
}

// False when a camera event destroyed the camera (and so `loop`).
bool RenderImageEffectStage(RenderLoop& loop, RenderTexture* target, bool opaqueStage)
{
    if (loop.camera == nullptr)
        return true;
    Camera& camera = *loop.camera;
    // The events of this stage get an empty queue of their own, not the scene's command buffer
    // queue, since a stage can be run through `RunImageFilters` without a loop context.
    RenderNodeQueue queue;
    if (!RaiseRenderLoopCameraEvent(
            camera, opaqueStage ? kCameraEventBeforeImageEffectsOpaque : kCameraEventBeforeImageEffects, queue))
        return false;
    ImageFilterLists& filters = camera.GetImageFilters();
    const bool intermediate = camera.NeedsIntermediateTarget();
    const bool multiSample = !filters.IsEmpty() && camera.RendersDirectlyToBackBuffer(intermediate);
    static ShaderPassContext s_FallbackContext;
    ShaderPassContext& context = gShaderPassContext != nullptr ? *gShaderPassContext : s_FallbackContext;
    // Taken before the filters run, because the camera may no longer exist afterwards to be asked
    // for its identifier.
    const int32_t instanceID = camera.GetInstanceID();
    if (!filters.IsEmpty() && camera.ImageEffectsNeedScreenCopy())
        GrabScreenForImageEffects(camera, filters, opaqueStage, intermediate, multiSample);
    filters.Run(context, target, intermediate, opaqueStage, multiSample, camera.GetHDRInUse());
    // Looks the camera up by identifier and compares addresses only, so a destroyed camera is
    // never dereferenced. The after event is raised only for a camera that is still there.
    if (FindObjectInRegistry(instanceID) != &camera)
        return false;
    return RaiseRenderLoopCameraEvent(
        camera, opaqueStage ? kCameraEventAfterImageEffectsOpaque : kCameraEventAfterImageEffects, queue);
}

// Draws the whole frame for `Run`. Each early return after the setup means that a stage reported
// the camera destroyed, so from there neither `camera` nor `loop` may be touched. The two scope
// objects still do their work on the way out.
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache& shadowMaps)
{
    // A caller that did not call `BeginRender` gets a context here, built on the shared scene of
    // these cull results. A loop with neither context nor camera draws nothing.
    if (loop.context == nullptr && loop.camera != nullptr)
        CameraRenderLoop::BeginRender(*loop.camera, GetOrCreateSharedRendererScene(results), loop);
    RenderLoopContext* context = loop.context;
    if (context == nullptr || context->camera == nullptr)
        return;
    Camera& camera = *context->camera;
    context->renderingParams = results.renderingParams;
    // The culling parameters are copied by value just below and the pointer is cleared, so a
    // context that outlives this call keeps no pointer to the caller's parameters.
    context->renderingParams.cullingParameters = nullptr;
    context->cullingParams = results.renderingParams.cullingParameters != nullptr
                                 ? *results.renderingParams.cullingParameters
                                 : results.cullingParameters;
    context->shadowCache = &shadowMaps;
    context->cullResults = &results;

    // A camera event may destroy the camera and its loop: the context stays alive until this render returns.
    ContextHold hold(context);
    WireframeScope wireframe;
    // Must come before `BuildRenderObjectLists`, which reads the view matrix, camera position and
    // sort mode stored here.
    PrepareRenderLoopContext(*context, camera);
    std::fill(std::begin(loop.targets), std::end(loop.targets), nullptr);
    // The lists are built from the scene's nodes, so the work behind this fence has to finish
    // before the first node is read.
    SyncFence(context->scene->fillFence);
    BuildRenderObjectLists(*context, *context->nodeQueue);

    GfxDevice& device = GetGfxDevice();
    {
        // Shadowed lights get their maps before anything is drawn with them; the camera's target comes back after.
        // The deferred loops draw theirs themselves, fitted to the objects they light.
        const SavedRenderTarget saved(device);
        if (renderingPath != 2 && renderingPath != 3)
            RenderShadowMapStage(results, shadowMaps, CameraGlobalPassContext());
        saved.Restore();
        // Needed on the deferred paths too. Shadow rendering changes the view and projection, and
        // restoring the target alone would leave the next draws with the wrong matrices.
        SetupCameraMatrices(camera, true);
        // The maps left their own clip planes on the device.
        SetCameraWorldClipPlanes(device);
    }
    device.SetSRGBWrite(IsActiveColorSpaceLinear());
    // The baseline count was taken when the lists were built, so this catches shaders that went
    // away since then, before the first colour pass uses the lists.
    DropObjectsOfDestroyedShaders(*context);
    // The deferred loops' depth textures; the forward path has none, so its transparent objects add nothing.
    ForwardDepthTargets depth;
    if (renderingPath == 3 || renderingPath == 2)
    {
        // The G-buffer (or light buffer) takes what it can; the rest is drawn forward over the lit image.
        dynamic_array<RenderObjectData> forwardObjects(kMemTempJobAlloc);
        // Filled by whichever deferred loop runs. `shaded` then decides between the full forward
        // fallback and drawing only the leftover objects.
        DeferredShadingOutputs outputs;
        const bool kept = renderingPath == 3 ? RenderDeferredShading(loop, *context, context->opaqueObjects,
                                                                     forwardObjects, results, outputs)
                                             : RenderLegacyDeferredLighting(loop, *context, context->opaqueObjects,
                                                                            forwardObjects, results, outputs);
        if (!kept)
            return;
        // Kept beyond this block because the transparent objects add themselves to the same
        // textures near the end of the render.
        depth = {outputs.depthTexture, outputs.depthNormalsTexture, outputs.depthTextureIsCopy};
        // Without a deferred shader nothing was drawn: every object goes forward onto a cleared target.
        if (!outputs.shaded && !RenderForwardLoop(*context, forwardObjects, true, true))
            return;
        if (outputs.shaded && !RenderRemainingForwardObjects(renderingPath, *context, depth, forwardObjects))
            return;
    }
    else if (!RenderForwardLoop(*context, context->opaqueObjects, true, true))
        return;
    if (!RenderSkyboxStage(*context))
        return;
    // The forward and skybox events may have destroyed shaders the motion vectors would draw with.
    DropObjectsOfDestroyedShaders(*context);
    RenderMotionVectors(loop, *context);
    // Only the after-opaque effects run here, before transparent objects are drawn. The final
    // stage is reached through `RunImageFilters`. A target that is not a `RenderTexture` is passed
    // as null.
    if (!RenderImageEffectStage(loop, dynamic_cast<RenderTexture*>(camera.GetTargetTexture()), true))
        return;
    DropObjectsOfDestroyedShaders(*context);
    // The camera may want transparent objects without projection jitter. The regular projection is
    // loaded again at the end, so this choice does not outlast the transparent stage.
    SetupCameraMatrices(camera, camera.GetUseJitteredProjectionForTransparent());
    if (!RenderForwardLoop(*context, context->transparentObjects, false, false))
        return;
    RenderForwardDepthTextures(*context, depth, context->transparentObjects, false, false);
    SetupCameraMatrices(camera, true);
}
} // namespace

// Returns null both when no replacement is set (identifier 0) and when the identifier no longer
// names a shader. Callers that need to tell these apart test `shaderID` as well, as
// `BuildRenderObjectLists` does.
Shader* ResolveReplacementShader(const ReplacementShaderInfo& replacement)
{
    if (replacement.shaderID == 0)
        return nullptr;
    Object* object = FindObjectInRegistry(replacement.shaderID);
    // The type is checked before the cast, because an identifier may belong to any kind of object.
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Shader) ? static_cast<Shader*>(object) : nullptr;
}

// Picks the subshader of the replacement that stands in for a material's own shader, or -1 when
// there is none and the object is to be left out.
int FindReplacementSubShader(Shader& replacement, int32_t tagID, const SharedMaterialData& material)
{
    if (replacement.GetIntShader() == nullptr)
        return -1;
    // A negative tag means no matching by tag: every material gets the replacement's active
    // subshader.
    if (tagID < 0)
        return replacement.GetActiveSubShaderIndex();
    int32_t value = -1;
    // The material's own tag value wins over its shader's. If the material says 7 and the shader
    // 3, a subshader tagged 7 is looked for. A negative value on the material counts as unset and
    // falls through to the shader.
    if (const MaterialTagPair* pair = material.FindTag(tagID); pair != nullptr && pair->value >= 0)
        value = pair->value;
    else if (material.shader != nullptr && material.shader->GetIntShader() != nullptr)
        value = material.shader->GetIntShader()->GetTag(tagID, false);
    if (value < 0)
        return -1;
    return replacement.FindSubShaderWithTag(tagID, value);
}

RenderLoopContext::RenderLoopContext(MemLabelIdentifier label)
    : ThreadSharedObject(label), opaqueObjects(label), transparentObjects(label)
{
}

RenderLoopContext::~RenderLoopContext()
{
    // Gives back the scene reference that `BeginRender` took, so the scene's node queue lives at
    // least as long as the context.
    if (scene != nullptr)
        scene->Release();
}

RenderLoop* CreateRenderLoop(Camera& camera)
{
    RenderLoop* loop = VANTO_NEW(RenderLoop, kMemRenderer)();
    loop->camera = &camera;
    // Kept beside the pointer so that `Cleanup` can find out whether the camera still exists
    // without reading through it.
    loop->cameraID = camera.GetInstanceID();
    return loop;
}

// Accepts null. A context still attached is cleaned up first, because deleting the loop alone
// would never release its reference.
void DeleteRenderLoop(RenderLoop* loop)
{
    if (loop == nullptr)
        return;
    if (loop->context != nullptr)
        CameraRenderLoop::Cleanup(*loop);
    VantoDelete(loop, kMemRenderer);
}

RenderTexture* GetRenderLoopTarget(RenderLoop& loop, int index)
{
    // Index 1 is not served from the stored slots: it returns whichever render texture is active
    // at the moment of the call.
    if (index == 1)
        return RenderTexture::GetActive();
    if (index < 0 || index >= RenderLoop::kTargetCount)
        return nullptr;
    return loop.targets[index];
}

void SetRenderLoopTarget(RenderLoop& loop, int index, RenderTexture* texture)
{
    if (index >= 0 && index < RenderLoop::kTargetCount)
        loop.targets[index] = texture;
}

void PrepareRenderLoopContext(RenderLoopContext& context, Camera& camera)
{
    context.worldToCamera = camera.GetWorldToCameraMatrix();
    context.cameraPosition = camera.GetPosition();
    context.targetRect = camera.GetTargetSize();
    // Mode 1 forces sorting by distance from the camera and mode 2 by view depth. Any other mode
    // follows the projection: orthographic cameras sort by depth, perspective ones by distance.
    switch (camera.GetTransparencySortMode())
    {
    case 1:
        context.sortByViewDepth = false;
        break;
    case 2:
        context.sortByViewDepth = true;
        break;
    default:
        context.sortByViewDepth = camera.GetOrthographic();
        break;
    }
}

// Makes one entry per node and material slot, split by render queue. Entries refer to nodes by
// index, so the queue must keep its order while the lists are in use. The lists come out in node
// order, not sorted.
void BuildRenderObjectLists(RenderLoopContext& context, const RenderNodeQueue& queue)
{
    // Cleared before the early return below, so a vanished replacement shader leaves empty lists
    // and not those of an earlier build.
    context.opaqueObjects.clear();
    context.transparentObjects.clear();
    // Recorded before any shader pointer is stored, so that `DropObjectsOfDestroyedShaders`
    // notices every destruction from here on.
    context.shaderDestroyedCount = Shader::GetDestroyedCount();
    const ReplacementShaderInfo& replacement = context.renderingParams.replacement;
    Shader* replacementShader = ResolveReplacementShader(replacement);
    // Nothing matches a replacement that is gone: the render draws nothing rather than read a freed shader.
    if (replacement.shaderID != 0 && replacementShader == nullptr)
        return;
    const Matrix4x4f& m = context.worldToCamera;
    const int nodeCount = queue.GetNodeCount();
    for (int i = 0; i < nodeCount; ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        if (node.GetCastShadows() == 3)
            continue;
        const Vector3f& centre = node.worldAABB.m_Center;
        // Only the z of the view-space centre is needed, so one row of the matrix is multiplied
        // out instead of transforming the whole point.
        const float z = centre.x * m[2] + centre.y * m[6] + centre.z * m[10] + m[14];
        const Vector3f offset = centre - context.cameraPosition;
        // Squared distance avoids a square root and gives the same order. It is negated so that
        // nearer objects have the larger key: a centre offset by (3, 0, 4) gets -25, one offset by
        // (0, 0, 2) gets -4.
        const float d =
            context.sortByViewDepth ? z : -(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        const uint16_t firstSubMesh = node.settings.staticBatchInfo.firstSubMesh;
        const int subMeshCount = node.settings.staticBatchInfo.subMeshCount;
        for (int j = 0; j < node.materialCount; ++j)
        {
            const RenderNodeMaterial& slot = node.materials[j];
            if (slot.sharedData == nullptr)
                continue;
            const SharedMaterialData& material = *slot.sharedData;
            Shader* shader = material.shader;
            int subShaderIndex = -1;
            if (replacementShader != nullptr)
            {
                subShaderIndex =
                    GetReplacementSubShaderIndexCached(shader, replacementShader, replacement.tagID, material);
                // No matching subshader means that the material takes no part in a replacement
                // render.
                if (subShaderIndex < 0 || replacementShader->GetIntShader() == nullptr)
                    continue;
                shader = replacementShader;
            }
            // The slot's own queue comes first, then the replacement subshader's, then the
            // shader's. A slot with no usable shader is still listed and falls back to 2000.
            int32_t renderQueue;
            if (slot.customRenderQueue >= 0)
                renderQueue = slot.customRenderQueue;
            else if (replacementShader != nullptr)
                renderQueue = replacementShader->GetIntShader()->GetSubShaderQueue(subShaderIndex);
            else if (shader != nullptr && shader->GetIntShader() != nullptr)
                renderQueue = shader->GetIntShader()->renderQueue;
            else
                renderQueue = 2000;
            // Material slots beyond the last submesh draw that last submesh again. With a first
            // submesh of 4 and a count of 2, slots 0, 1 and 2 give submeshes 4, 5 and 5. A count
            // of 0 sets no limit, so slot 2 gives 6.
            const int subMesh = firstSubMesh + (subMeshCount == 0 || subMeshCount > j ? j : subMeshCount - 1);
            RenderObjectData object;
            object.shader = shader;
            // Stored next to the pointer so that later checks can look the shader up without
            // dereferencing it.
            object.shaderID = shader != nullptr ? shader->GetInstanceID() : 0;
            object.materialID = material.ownerInstanceID;
            object.nodeIndex = static_cast<uint32_t>(i);
            object.queue = static_cast<int16_t>(renderQueue);
            object.subMeshIndex = static_cast<uint16_t>(subMesh);
            object.subShaderIndex = static_cast<int16_t>(subShaderIndex);
            object.materialIndex = static_cast<uint16_t>(j);
            // A positive offset lowers the key, so the object sorts as if it were farther away.
            object.distanceKey = d - node.distanceOffset;
            object.viewDepth = -z;
            // Packs mesh and submesh into one number, so equal keys mean equal pairs of the stored
            // halves: mesh 3 with submesh 5 gives 0x00030005.
            object.batchKey = (static_cast<uint32_t>(node.meshID) << 16) | static_cast<uint16_t>(subMesh);
            (renderQueue <= kLastOpaqueRenderQueue ? context.opaqueObjects : context.transparentObjects)
                .push_back(object);
        }
    }
}

int GetRenderLoopSliceCount()
{
    // Relaxed order is enough, because the number stands alone and no other data is published with
    // it.
    const int forced = s_SliceCountOverride.load(std::memory_order_relaxed);
    if (forced > 0)
        return forced;
    // One slice per job thread, but at least one even when the job system reports no threads.
    if (gShaderPassContext != nullptr && gShaderPassContext->jobifiedRendering)
        return std::max(GetJobQueueThreadCount(), 1);
    return 1;
}

void SetRenderLoopSliceCountOverride(int count)
{
    s_SliceCountOverride.store(count, std::memory_order_relaxed);
}

void SetCameraEventHandler(CameraEventHandler handler)
{
    s_CameraEventHandler = handler;
}

// Returns whether the camera survived the event; on false the caller must not use the reference
// again. An installed handler takes the place of the camera's command buffers, so the two never
// run for the same call.
bool RaiseRenderLoopCameraEvent(Camera& camera, int cameraEvent, RenderNodeQueue& queue)
{
    const int32_t instanceID = camera.GetInstanceID();
    if (s_CameraEventHandler != nullptr)
        s_CameraEventHandler(camera, cameraEvent, queue);
    else if (camera.GetCommandBuffers().GetCount(cameraEvent) != 0)
    {
        // Each event fires once per render: its buffers are prepared just before they run.
        static ShaderPassContext s_FallbackContext;
        ShaderPassContext& context = gShaderPassContext != nullptr ? *gShaderPassContext : s_FallbackContext;
        CommandBufferEventLists& lists = camera.GetCommandBuffers();
        lists.PrepareEvent(cameraEvent, context, queue);
        // The lists belong to the camera, so they are executed only if preparing them did not
        // destroy it.
        if (InstanceIDToObjectThreadSafe(instanceID, false) == &camera)
            lists.ExecuteEvent(cameraEvent, context, queue);
    }
    return InstanceIDToObjectThreadSafe(instanceID, false) == &camera;
}

void SetRenderLoopView(RenderLoopContext& context)
{
    GetGfxDevice().SetViewMatrix(context.worldToCamera);
    IVRDevice* vr = GetIVRDevice();
    if (vr != nullptr && vr->IsActive() && context.camera != nullptr)
        vr->SetCameraViewport(context.camera->GetNormalizedViewportRect());
}

bool RaiseRenderLoopEvent(RenderLoopContext& context, int cameraEvent)
{
    // With no camera or queue nothing runs, and true tells the caller to carry on.
    if (context.camera == nullptr || context.commandBufferQueue == nullptr)
        return true;
    return RaiseRenderLoopCameraEvent(*context.camera, cameraEvent, *context.commandBufferQueue);
}

// Unlike `DropObjectsOfDestroyedShaders` it keeps each entry and only nulls the pointer, so sizes
// and indices into the list stay valid. It checks every object on each call, without consulting
// the destroyed count.
void ForgetDestroyedShaders(dynamic_array<RenderObjectData>& objects)
{
    for (RenderObjectData& object : objects)
        if (object.shader != nullptr && FindObjectInRegistry(object.shaderID) != object.shader)
            object.shader = nullptr;
}

namespace CameraRenderLoop
{
// The hooks are copied. Each non-null entry replaces the matching function below entirely, and a
// null entry keeps the built-in behaviour.
void SetHooks(const Hooks& hooks)
{
    s_CameraRenderLoopHooks = hooks;
}

void BeginRender(Camera& camera, SharedRendererScene& scene, RenderLoop& loop)
{
    if (s_CameraRenderLoopHooks.beginRender != nullptr)
    {
        s_CameraRenderLoopHooks.beginRender(camera, scene, loop);
        return;
    }
    // A context left from an earlier render is released first; overwriting the pointer would lose
    // its reference.
    if (loop.context != nullptr)
        Cleanup(loop);
    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(RenderLoopContext), 16);
    RenderLoopContext* context = new (memory) RenderLoopContext(kMemTempJobAlloc);
    loop.context = context;
    // Paired with the release in the context's destructor, not with `Cleanup`, so a context still
    // held elsewhere keeps the scene too.
    scene.AddRef();
    context->camera = &camera;
    context->owner = &loop;
    context->scene = &scene;
    context->nodeQueue = &scene.nodeQueue;
    context->commandBufferQueue = &scene.commandBufferQueue;
}

void Run(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache& shadowMaps, int flags)
{
    if (s_CameraRenderLoopHooks.run != nullptr)
    {
        s_CameraRenderLoopHooks.run(loop, renderingPath, results, shadowMaps, flags);
        return;
    }
    DoRenderLoop(loop, renderingPath, results, shadowMaps);
}

void Cleanup(RenderLoop& loop)
{
    if (s_CameraRenderLoopHooks.cleanup != nullptr)
    {
        s_CameraRenderLoopHooks.cleanup(loop);
        return;
    }
    // The camera may have been destroyed before its loop is cleaned up, so its filters are touched
    // only when the identifier still leads to the same object.
    if (loop.camera != nullptr && InstanceIDToObjectThreadSafe(loop.cameraID, false) == loop.camera)
        loop.camera->GetImageFilters().ReleaseTemporaries();
    for (RenderTexture*& target : loop.targets)
    {
        // The pool itself may already be gone, in which case the slot is only cleared.
        if (target != nullptr && GetRenderTexturePoolPtr() != nullptr)
            GetRenderTexturePool().ReleaseTemporary(target);
        target = nullptr;
    }
    if (loop.context != nullptr)
    {
        // Drops the loop's reference only. During a render the `ContextHold` in `DoRenderLoop`
        // keeps the context alive until that call returns. Clearing the pointer lets a second
        // `Cleanup` find nothing to release.
        loop.context->Release();
        loop.context = nullptr;
    }
}

void RunImageFilters(RenderLoop& loop, RenderTexture* destination, bool afterOpaque)
{
    if (s_CameraRenderLoopHooks.runImageFilters != nullptr)
    {
        s_CameraRenderLoopHooks.runImageFilters(loop, destination, afterOpaque);
        return;
    }
    RenderImageEffectStage(loop, destination, afterOpaque);
}

// The built-in path calls the global function with a leading `::`, because inside this namespace
// the plain name also refers to this wrapper.
void RenderSkybox(Material* material, Camera& camera)
{
    if (s_CameraRenderLoopHooks.renderSkybox != nullptr)
    {
        s_CameraRenderLoopHooks.renderSkybox(material, camera);
        return;
    }
    ::RenderSkybox(material, camera);
}
} // namespace CameraRenderLoop
