#pragma once

// The device's dynamic vertex buffer: the vertex data written anew every frame (immediate mode,
// dynamic batching) lives in chunks of it. Each device kind makes its own through CreateDynamicVBO.
class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;

    // The stamp of the frame that begins now: one process-wide counter, starting at 1.
    static unsigned BeginFrame();

    // Ends a frame: chunks written before `frameStamp` may be reused once the GPU is past them.
    virtual void EndFrame(unsigned frameStamp) = 0;
};
