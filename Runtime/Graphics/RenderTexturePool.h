#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class RenderTexture;

// What a temporary render texture is asked for by; two requests share textures only when every field
// is equal.
struct TemporaryRTDescription
{
    int32_t depthFormat = 0;
    int32_t colorFormat = 0; // defaults already replaced by the device's formats
    int32_t dimension = 2;
    bool sRGB = false;
    int32_t vrUsage = 0;
    int32_t antiAliasing = 1;
    bool depthSurfaceHint = false;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const TemporaryRTDescription& other) const
    {
        return depthFormat == other.depthFormat && colorFormat == other.colorFormat && dimension == other.dimension &&
               sRGB == other.sRGB && vrUsage == other.vrUsage && antiAliasing == other.antiAliasing &&
               depthSurfaceHint == other.depthSurfaceHint && width == other.width && height == other.height;
    }
};

// Options of RenderTexturePool::GetTemporary.
enum TemporaryRTOptions : uint32_t
{
    kTemporaryRTCube = 1,
    kTemporaryRTForScripts = 2,
    kTemporaryRTDepthSurfaceHint = 4,
};

// Render textures handed out for a frame or two, reused by exact description and destroyed once no one
// has asked for them during a number of frames (counted by GarbageCollect, not by time). The pool refers
// to its textures by instance ID, so one destroyed behind its back is noticed. Main thread only.
class RenderTexturePool
{
public:
    RenderTexturePool();
    ~RenderTexturePool();
    RenderTexturePool(const RenderTexturePool&) = delete;
    RenderTexturePool& operator=(const RenderTexturePool&) = delete;

    // Width or height below 1 takes the current camera's pixel size (0 the size, -n the size divided by n).
    // Null for an invalid anti-aliasing value or cube size, or a screen-sized request without a camera.
    RenderTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat, uint32_t options,
                                int readWrite, int vrUsage, int antiAliasing);
    void ReleaseTemporary(RenderTexture* texture);
    // Destroys free textures released more than `maxAge` collections ago.
    void GarbageCollect(int maxAge);
    void DestroyAll();

    int GetDefaultVRUsage() const { return m_DefaultVRUsage; }
    int64_t GetFreeCount() const { return static_cast<int64_t>(m_Free.size()); }
    size_t GetInUseCount() const { return m_InUse.size(); }
    int32_t GetFrameCounter() const { return m_FrameCounter; }

private:
    struct FreeEntry
    {
        int32_t releaseFrame;
        int32_t instanceID;
        TemporaryRTDescription description;
    };
    struct InUseEntry
    {
        int32_t instanceID;
        TemporaryRTDescription description;
    };

    // Oldest first; the arrays keep their capacity, so a warm pool takes and returns without allocating.
    dynamic_array<FreeEntry> m_Free{kMemRenderer};
    // Sorted by instance ID.
    dynamic_array<InUseEntry> m_InUse{kMemRenderer};
    int32_t m_NameCounter = 0;
    int32_t m_DefaultVRUsage = 0;
    int32_t m_FrameCounter = 0;
};

// The engine's pool, from start-up to shutdown (made on first use).
RenderTexturePool& GetRenderTexturePool();
// Null until the pool is first used.
RenderTexturePool* GetRenderTexturePoolPtr();
// Destroys every pooled texture and the pool; shutdown calls it.
void CleanupRenderTexturePool();
