/*
 * Renders a camera into the chosen faces of a cube texture, one face at a time, through a single
 * square temporary render texture. The target is checked first, then a frame is begun if none is
 * running, the temporary is taken and the device state is saved. While the camera override is in
 * scope, each face is culled, rendered and then read back into a cubemap's pixels or blitted into
 * a cube render texture. Cameras and the target are looked up again by instance ID after the
 * render, because its scripts may destroy them. Every return after the frame has begun here also
 * ends it.
 */
#include "Runtime/Camera/CameraRenderToCubemap.h"

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const Matrix4x4f* BuildCubemapFaceOrientations()
{
    // The third row is the negated look direction, so what lies ahead ends up at negative z. For
    // face 0 the point (5, 0, 0) becomes (0, 0, -5), and world up (0, 1, 0) becomes (0, -1, 0).
    static const float kRows[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    static Matrix4x4f s_Faces[6];
    for (int face = 0; face < 6; ++face)
    {
        // The loops below fill just the upper 3x3 part; the identity supplies the fourth row and
        // column, so the matrix holds no translation.
        s_Faces[face].SetIdentity();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                s_Faces[face].Get(row, column) = kRows[face][row][column];
    }
    return s_Faces;
}
// Filled during static initialization, so the orientations can be asked for only once this file's
// initializers have run.
const Matrix4x4f* const kCubemapFaceOrientations = BuildCubemapFaceOrientations();

// What the render changes on the camera, put back whatever happens once it is taken.
class CubemapCameraOverride
{
public:
    // The initializer list reads the old settings before the body changes any of them. The target
    // is kept as an ID, not a pointer, because it may be destroyed before the destructor runs.
    CubemapCameraOverride(Camera& camera, RenderTexture& temporary)
        : m_Camera(camera), m_CameraID(camera.GetInstanceID()), m_TargetID(camera.GetTargetTextureInstanceID()),
          m_Path(camera.GetRenderingPath()), m_Fov(camera.GetFov()), m_Aspect(camera.GetAspect()),
          m_AutoAspect(camera.GetAutoAspect())
    {
        camera.SetTargetTexture(&temporary);
        camera.SetFov(90.0f);
        camera.SetAspect(1.0f);
        // Judged by the path the camera resolves to, not by its stored setting: a result of 3 is
        // forced to 1, while 0 or 1 leaves the setting alone.
        if (camera.CalculateRenderingPath() > 1)
            camera.SetRenderingPath(1);
    }
    ~CubemapCameraOverride()
    {
        // A script of the render may have destroyed the camera.
        if (FindObjectInRegistry(m_CameraID) != &m_Camera)
            return;
        // Drops the view matrix set for the last face.
        m_Camera.ResetWorldToCameraMatrix();
        m_Camera.SetRenderingPath(m_Path);
        m_Camera.SetFov(m_Fov);
        m_Camera.SetAspect(m_Aspect);
        // Written after the aspect, so the saved flag has the last word.
        m_Camera.SetAutoAspect(m_AutoAspect);
        // The render's scripts may have destroyed the camera's own target too: it then has none.
        Object* target = m_TargetID != 0 ? FindObjectInRegistry(m_TargetID) : nullptr;
        m_Camera.SetTargetTexture(
            target != nullptr && target->IsDerivedFrom(&TypeOf::Texture) ? static_cast<Texture*>(target) : nullptr);
    }
    CubemapCameraOverride(const CubemapCameraOverride&) = delete;
    CubemapCameraOverride& operator=(const CubemapCameraOverride&) = delete;

private:
    Camera& m_Camera;
    int32_t m_CameraID;
    int32_t m_TargetID;
    int32_t m_Path;
    float m_Fov;
    float m_Aspect;
    bool m_AutoAspect;
};

} // namespace

// The face must be 0 to 5, as the index isn't checked. The reference points into a static table
// and stays valid.
const Matrix4x4f& GetCubemapFaceOrientation(int face)
{
    return kCubemapFaceOrientations[face];
}

// Bit i of faceMask selects face i: 5 draws faces 0 and 2, 63 draws all six, and higher bits are
// ignored. The result is true only if the camera and the target both survive to the end.
bool CameraRenderToCubemap(Camera& camera, Texture* target, int faceMask, CullFilterFunction cullFilter, void* userData)
{
    GfxDevice& device = GetGfxDevice();
    const int32_t cameraID = camera.GetInstanceID();
    // At most one of the two typed pointers is expected to be set, and it picks the branch from
    // here on. A null target leaves both null and ends in the last error below.
    Cubemap* cubemap =
        target != nullptr && target->IsDerivedFrom(&TypeOf::Cubemap) ? static_cast<Cubemap*>(target) : nullptr;
    RenderTexture* cubeTexture = target != nullptr && target->IsDerivedFrom(&TypeOf::RenderTexture)
                                     ? static_cast<RenderTexture*>(target)
                                     : nullptr;
    int colorFormat = 0;
    int antiAliasing = 1;
    if (cubemap != nullptr)
    {
        if (!cubemap->IsReadable())
        {
            ErrorString("Unable to render to cubemap, make sure it's marked as'Readable'");
            return false;
        }
        if (!IsReadPixelsFormat(cubemap->GetTextureFormat()))
        {
            ErrorStringObject("Unsupported texture format to render to cubemap - needs to be RGBA32, ARGB32, RGB24, "
                              "RGBAFloat or RGBAHalf",
                              cameraID);
            return false;
        }
        colorFormat = device.GetDefaultRTFormat();
    }
    else if (cubeTexture != nullptr)
    {
        if (cubeTexture->GetDimension() != kTexDimCube)
        {
            ErrorStringObject("Render texture must be a cubemap", cameraID);
            return false;
        }
        // The temporary takes the cube's own format and sample count, whereas a cubemap gets the
        // device's default format and one sample.
        colorFormat = cubeTexture->GetColorFormat();
        antiAliasing = cubeTexture->GetAntiAliasing();
    }
    else
    {
        ErrorStringObject("A valid Cubemap texture or render texture must be provided", cameraID);
        return false;
    }
    if (GetGraphicsCaps().supportsRenderTextures <= 0)
        return false;

    bool beganFrame = false;
    if (!device.IsInsideFrame())
    {
        device.BeginFrame();
        beganFrame = true;
        // The frame may fail to begin; the call is still paired with EndFrame before giving up.
        if (!device.IsInsideFrame())
        {
            device.EndFrame();
            return false;
        }
    }
    PrepareSceneForRendering();
    const int size = target->GetDataWidth();
    RenderTexture* temporary = GetRenderTexturePool().GetTemporary(size, size, 2, colorFormat, 0, 0, 0, antiAliasing);
    if (temporary == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture", cameraID);
        if (beganFrame)
            device.EndFrame();
        return false;
    }

    // The render state a standalone render puts back.
    const RectInt viewport = device.GetViewport();
    const bool scissor = device.IsScissorEnabled();
    const RectInt scissorRect = device.GetScissorRect();
    RenderTexture* activeTexture = RenderTexture::GetActive();
    Camera* previousCamera = GetRenderManager().GetCurrentCamera();
    const int32_t previousCameraID = previousCamera != nullptr ? previousCamera->GetInstanceID() : 0;
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    const int32_t targetID = target->GetInstanceID();
    // Compares addresses without dereferencing them, so it can be called after either object has
    // been destroyed.
    const auto stillThere = [&]
    { return FindObjectInRegistry(cameraID) == &camera && FindObjectInRegistry(targetID) == target; };
    GetRenderManager().SetCurrentCamera(&camera);
    {
        // The inner scope matters: its end points the camera away from the temporary before that
        // goes back to the pool.
        CubemapCameraOverride override(camera, *temporary);
        Matrix4x4f toOrigin;
        // Read once, so the faces share one centre even if a script moves the camera between them.
        // For a camera at (1, 2, 3), the point (6, 2, 3) becomes (5, 0, 0) before the face
        // rotation.
        toOrigin.SetTranslate(-camera.GetPosition());
        device.SetUserBackfaceMode(true);
        if (cubeTexture != nullptr)
            cubeTexture->DiscardContents(true, true);
        for (int face = 0; face < 6; ++face)
        {
            if ((faceMask & (1 << face)) == 0)
                continue;
            // Needed on each round, since the copy at the end of the previous one may have left
            // the cube texture active.
            RenderTexture::SetActive(temporary, 0, -1, 0, 0);
            // A copy, because the multiplication below would otherwise change the shared table.
            // The translation applies first, then the rotation.
            Matrix4x4f faceView = GetCubemapFaceOrientation(face);
            faceView *= toOrigin;
            camera.SetWorldToCameraMatrix(faceView);
            CullResults results;
            results.cullingParameters.cullFilter = cullFilter;
            results.cullingParameters.cullFilterUserData = userData;
            // The cull's and the render's scripts may destroy the camera or the target.
            CameraStandaloneCull(camera, nullptr, std::string(), results);
            // Leaving the loop still runs the whole restore below, and the function then returns
            // false.
            if (!stillThere())
                break;
            camera.UpdateVelocity();
            camera.Render(results, 1 | 4);
            if (!stillThere())
                break;
            camera.GetIntermediateRenderers().Clear(0);
            if (cubemap != nullptr)
                cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, device.GetInvertProjectionMatrix() ? 1 : 0);
            else
            {
                RenderTexture::SetActive(cubeTexture, 0, face, 0, kRTFlagForceColorLoad | kRTFlagForceDepthLoad);
                if (Graphics::GetBlitCopyMaterial() == nullptr)
                    Graphics::CreateBlitMaterials();
                // Fetched again because it may have just been created; without a material the copy
                // is skipped.
                if (Material* copy = Graphics::GetBlitCopyMaterial())
                    Graphics::BlitWithMaterial(CameraGlobalPassContext(), temporary, cubeTexture, *copy, -1,
                                               Graphics::kBlitSetMainTex, face, Vector2f(1.0f, 1.0f),
                                               Vector2f(0.0f, 0.0f));
            }
        }
    }

    Object* restored = previousCameraID != 0 ? FindObjectInRegistry(previousCameraID) : nullptr;
    GetRenderManager().SetCurrentCamera(
        restored != nullptr && restored->IsDerivedFrom(&TypeOf::Camera) ? static_cast<Camera*>(restored) : nullptr);
    // Comes before the viewport and scissor, so the saved rectangles are what remains after the
    // texture switch.
    RenderTexture::SetActive(activeTexture);
    device.SetViewport(viewport);
    if (scissor)
        device.SetScissorRect(scissorRect);
    else
        device.DisableScissor();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetUserBackfaceMode(false);
    // Released last, when neither the camera nor the device should still be using it as a target.
    GetRenderTexturePool().ReleaseTemporary(temporary);

    // Asked again after the loop, so the cubemap is touched only if it still exists. One upload
    // then covers all the faces read back.
    const bool finished = stillThere();
    if (cubemap != nullptr && finished)
    {
        cubemap->SetStoredColorSpace(1);
        cubemap->UploadImageData();
    }
    if (beganFrame)
        device.EndFrame();
    return finished;
}
