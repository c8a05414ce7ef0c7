#pragma once

#include <cstdint>

// What a device did in a frame and how long the frame took. A device holds the current record and a
// saved copy; the threaded client moves the worker's counts into its own record.
class GfxDeviceStats
{
public:
    GfxDeviceStats() = default;
    virtual ~GfxDeviceStats() = default;
    GfxDeviceStats(const GfxDeviceStats&) = default;
    GfxDeviceStats& operator=(const GfxDeviceStats&) = default;

    // Stores the size; each of the other four values only when it is not negative. Recomputes the
    // screen buffer bytes.
    virtual void SetScreenParams(int width, int height, int bytesPerPixelAndSample, int bytesPerPixel,
                                 int depthBytesPerPixelAndSample, int samples);
    virtual void ScreenParamsChanged() {}

    // Zeroes the per-frame counters; the screen buffer fields and the kept totals stay.
    void ResetCounters();
    void BeginTiming();
    // Adds the time since the last start to the frame (or worker) time.
    void EndTiming();
    void EndWorkerTiming();
    // Zeroes the kept totals and the frame time.
    void ClearTotals();
    // The per-frame counters and times, or the kept totals, of another record.
    void CopyFrameCounters(const GfxDeviceStats& from);
    void CopyFrameTotals(const GfxDeviceStats& from);

    struct FrameCounters
    {
        int32_t renderTargetChanges = 0; // each SetRenderTargetsImpl that changes the target
        int32_t vertexBufferUploads = 0;
        int32_t vertexBufferUploadBytes = 0;
        int32_t indexBufferUploads = 0;
        int32_t indexBufferUploadBytes = 0;
    };

    struct DrawCounters
    {
        int32_t calls = 0;  // DrawBuffers calls
        int32_t ranges = 0; // draw ranges
        int32_t primitives = 0;
        int32_t primitivesAgain = 0; // the same amount, kept apart
        int32_t vertices = 0;
        int32_t dynamicBatches = 0;
        int32_t dynamicBatchedMeshes = 0;
        int32_t dynamicBatchedPrimitives = 0;
        int32_t dynamicBatchedVertices = 0;
        int32_t others[8] = {}; // filled by rendering code of other subsystems
        int32_t setPassCalls = 0;
        int64_t dynamicBatchingTicks = 0; // host clock
        int32_t moreOthers[7] = {};
        int32_t shadowCasters = 0; // caster parts sorted for drawing into shadow maps
    };

    struct Totals
    {
        int64_t kept = 0; // across frames
        int64_t perFrame[2] = {};
    };

    struct ScreenBuffers
    {
        int32_t width = 64;
        int32_t height = 64;
        int32_t bytesPerPixel = 4;               // not multiplied by the samples
        int32_t bytesPerPixelAndSample = 4;      // colour
        int32_t depthBytesPerPixelAndSample = 4; // depth
        int32_t samples = 0;                     // antialiasing samples; 0 counts as 1
        int32_t screenBytes = 64 * 64 * (4 + 1 * (4 + 4));
        int64_t reserved = 0;
    };

    struct Timing
    {
        double start = 0.0;     // seconds since start-up
        float frameTime = 0.0f; // seconds
        float workerTime = 0.0f;
        bool active = false;
    };

    FrameCounters frame;
    DrawCounters draws;
    Totals totals;
    ScreenBuffers screen;
    int32_t otherFrameCounters[16] = {}; // four 16-byte groups filled by other subsystems
    int64_t renderTextureBytes = 0;      // device memory of the created render textures
    int32_t grabCount = 0;               // grabs of the active target into render textures
    Timing timing;
};
