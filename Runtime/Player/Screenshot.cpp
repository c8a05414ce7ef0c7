#include "Runtime/Player/Screenshot.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/PngFile.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
struct ScreenshotRequest
{
    std::string path;
    int superSize = 0;
    bool pending = false;
};

struct ScreenshotJob
{
    std::string path;
    std::unique_ptr<Image> image;
};

ScreenshotRequest& PendingScreenshot()
{
    static ScreenshotRequest request;
    return request;
}

// Process-wide for the life of the program; never destroyed, so a job still writing at exit is not cut
// off by static destruction.
Thread& ScreenshotWriterThread()
{
    static Thread* const thread = []
    {
        auto* made = new Thread();
        made->SetName("ScreenshotWriter");
        return made;
    }();
    return *thread;
}

// The job the writer runs; owned here between the start and the join.
std::unique_ptr<ScreenshotJob>& ScreenshotWriterJob()
{
    static auto* const job = new std::unique_ptr<ScreenshotJob>();
    return *job;
}

std::atomic<int> s_StoredScreenshots{0};

void* ScreenshotWriterEntry(void* userData)
{
    auto* job = static_cast<ScreenshotJob*>(userData);
    Image rgb(job->image->GetWidth(), job->image->GetHeight(), kTexFormatRGB24);
    rgb.BlitImage(*job->image);
    if (!EncodeImageToPNGFile(rgb, EngineString(job->path.c_str())))
        ErrorString("Failed to store screen shot");
    else
        s_StoredScreenshots.fetch_add(1, std::memory_order_release);
    job->image.reset();
    return nullptr;
}

void CallScreenshotHook(PlayerLoopFunction hook)
{
    if (hook != nullptr)
        hook();
}

// One frame of a super-sized capture: the canvas's preparation, the on-screen cameras of display 0, then
// the immediate-mode GUI without sRGB writes and the overlays after it.
void RenderScreenshotTile(GfxDevice& device)
{
    const PlayerLoopSlots& slots = GetPlayerLoopSlots();
    CallScreenshotHook(slots.canvasBeforeRenderA);
    CallScreenshotHook(slots.canvasBeforeRenderB);
    CallScreenshotHook(slots.canvasEmitGeometryA);
    CallScreenshotHook(slots.canvasEmitGeometryB);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->RenderScreenCameras(0);
    const bool sRGBWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    if (slots.imguiRenderDisplay != nullptr)
        slots.imguiRenderDisplay(0);
    device.SetSRGBWrite(sRGBWrite);
    if (slots.canvasRenderOverlays != nullptr)
        slots.canvasRenderOverlays(0);
}

template <typename T> T* ScreenshotObject(int32_t instanceID, const TypeRecord& type)
{
    Object* object = instanceID != 0 ? InstanceIDToObjectThreadSafe(instanceID, false) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&type) ? static_cast<T*>(object) : nullptr;
}

// Renders n × n tiles with the cameras' projections shifted by sub-pixel offsets and interleaves them:
// tile (ti, tj) pixel (x, y) lands at (x·n + ti, y·n + tj).
void CaptureSuperSized(GfxDevice& device, int n, int width, int height, Image& large)
{
    Image tile(width, height, kTexFormatRGBA32);
    const bool sRGBWrite = device.GetSRGBWrite();

    struct SavedCamera
    {
        int32_t id;
        Rectf viewport;
    };
    dynamic_array<SavedCamera> cameras(kMemDefault);
    if (const RenderManager* renderManager = GetRenderManagerPtr())
        for (const RenderManager::CameraList* list :
             {&renderManager->GetOnscreenCameras(), &renderManager->GetOffscreenCameras()})
            for (int32_t id : *list)
                if (const Camera* camera = ScreenshotObject<Camera>(id, TypeOf::Camera))
                    cameras.push_back({id, camera->GetNormalizedViewportRect()});

    struct SavedTexture
    {
        int32_t id;
        float bias;
    };
    dynamic_array<SavedTexture> textures(kMemDefault);
    dynamic_array<Object*> found(kMemDefault);
    Object::FindObjectsOfType(&TypeOf::Texture, found, false);
    const float biasDrop = 1.0f + std::log2(static_cast<float>(n));
    for (Object* object : found)
    {
        auto* texture = static_cast<Texture*>(object);
        textures.push_back({texture->GetInstanceID(), texture->GetMipMapBias()});
        if (texture->GetDimension() == 2 && texture->HasMipMap())
        {
            texture->SetMipMapBias(texture->GetMipMapBias() - biasDrop);
            texture->ApplySettings();
        }
    }

    int anisoMin = 0;
    int anisoMax = 0;
    GetGlobalAnisoLimits(anisoMin, anisoMax);
    SetGlobalAnisoLimits(16, 16);

    for (int tj = 0; tj < n; ++tj)
        for (int ti = 0; ti < n; ++ti)
        {
            for (const SavedCamera& saved : cameras)
            {
                Camera* camera = ScreenshotObject<Camera>(saved.id, TypeOf::Camera);
                if (camera == nullptr)
                    continue;
                camera->ResetProjectionMatrix();
                const Rectf viewport = camera->GetScreenViewportRect();
                Matrix4x4f projection = camera->GetProjectionMatrix();
                const float bx = (static_cast<float>(ti) / static_cast<float>(n) - 0.5f) / (viewport.width * 0.5f);
                const float by = (static_cast<float>(tj) / static_cast<float>(n) - 0.5f) / (viewport.height * 0.5f);
                if (camera->GetOrthographic())
                {
                    projection.Get(0, 3) -= bx;
                    projection.Get(1, 3) -= by;
                }
                else
                {
                    projection.Get(0, 2) += bx;
                    projection.Get(1, 2) += by;
                }
                camera->SetProjectionMatrix(projection);
            }
            RenderScreenshotTile(device);
            static_cast<void>(device.CaptureScreenshot(0, 0, width, height, tile.GetImageData()));
            for (int y = 0; y < height; ++y)
            {
                const uint8_t* source = tile.GetRowPtr(y);
                uint8_t* destination = large.GetRowPtr(y * n + tj);
                for (int x = 0; x < width; ++x)
                    std::memcpy(destination + 4 * (x * n + ti), source + 4 * x, 4);
            }
        }

    SetGlobalAnisoLimits(anisoMin, anisoMax);
    for (const SavedTexture& saved : textures)
        if (Texture* texture = ScreenshotObject<Texture>(saved.id, TypeOf::Texture))
        {
            texture->SetMipMapBias(saved.bias);
            texture->ApplySettings();
        }
    for (const SavedCamera& saved : cameras)
        if (Camera* camera = ScreenshotObject<Camera>(saved.id, TypeOf::Camera))
        {
            camera->SetNormalizedViewportRect(saved.viewport);
            camera->ResetProjectionMatrix();
        }
    device.SetSRGBWrite(sRGBWrite);
}

constexpr int64_t kMaxSuperSizedSide = 32768;
constexpr int64_t kMaxSuperSizedPixels = int64_t{1} << 28; // 1 GiB of RGBA

int ScreenshotPixels(float value)
{
    return static_cast<int>(std::lround(value));
}
} // namespace

void RequestScreenshot(const char* path, int superSize)
{
    ScreenshotRequest& request = PendingScreenshot();
    request.pending = path != nullptr && path[0] != '\0';
    request.path = request.pending ? path : "";
    request.superSize = superSize;
}

bool IsScreenshotRequested()
{
    return PendingScreenshot().pending;
}

void UpdateCaptureScreenshot()
{
    ScreenshotRequest& request = PendingScreenshot();
    GfxDevice* device = GetUncheckedGfxDevice();
    if (!request.pending || device == nullptr)
        return;
    const ScreenManager* screen = GetScreenManagerPtr();
    const int width = screen != nullptr ? ScreenshotPixels(static_cast<float>(screen->GetWidth())) : 0;
    const int height = screen != nullptr ? ScreenshotPixels(static_cast<float>(screen->GetHeight())) : 0;
    const int n = request.superSize;

    auto job = std::make_unique<ScreenshotJob>();
    job->path = std::move(request.path);
    request = ScreenshotRequest();
    if (n < 2)
    {
        job->image = std::make_unique<Image>(width, height, kTexFormatRGBA32);
        if (width <= 0 || height <= 0 || !device->CaptureScreenshot(0, 0, width, height, job->image->GetImageData()))
        {
            ErrorString("Failed to capture screen shot");
            return;
        }
    }
    else
    {
        // A factor whose image cannot be held (its sides overflow, or it needs gigabytes) is a failed
        // capture, not a crash in the allocator.
        const int64_t largeWidth = static_cast<int64_t>(width) * n;
        const int64_t largeHeight = static_cast<int64_t>(height) * n;
        if (largeWidth > kMaxSuperSizedSide || largeHeight > kMaxSuperSizedSide ||
            largeWidth * largeHeight > kMaxSuperSizedPixels)
        {
            ErrorString("Failed to capture screen shot");
            return;
        }
        job->image =
            std::make_unique<Image>(static_cast<int>(largeWidth), static_cast<int>(largeHeight), kTexFormatRGBA32);
        if (width > 0 && height > 0)
            CaptureSuperSized(*device, n, width, height, *job->image);
    }

    // One job at a time, in request order: the previous file is finished before the next starts.
    WaitForScreenshotWriter();
    ScreenshotWriterJob() = std::move(job);
    ScreenshotWriterThread().Launch(&ScreenshotWriterEntry, ScreenshotWriterJob().get());
}

void WaitForScreenshotWriter()
{
    Thread& writer = ScreenshotWriterThread();
    if (ScreenshotWriterJob() != nullptr)
        writer.WaitForExit(false);
    ScreenshotWriterJob().reset();
}

int GetStoredScreenshotCount()
{
    return s_StoredScreenshots.load(std::memory_order_acquire);
}
