#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"

class GfxDeviceGLES;

// One native GL context as the device knows it.
struct GraphicsContextGLES
{
    GraphicsContextGLES(GfxDeviceGLES& device, ApiGLES& api, uint64_t handle);

    uint64_t handle;
    ApiGLES* api;
    std::unique_ptr<FrameBufferGLES> framebuffer;
    GLESHandle vertexArray;
};

// Stands for the context current on the calling thread.
inline constexpr uint64_t kGLESCurrentContextMarker = 1;

// The native contexts the device has drawn with: framebuffer objects and vertex arrays belong to one
// context each, so each context keeps its own.
class ContextTableGLES
{
public:
    ContextTableGLES(GfxDeviceGLES& device, ApiGLES& api);
    ~ContextTableGLES();
    ContextTableGLES(const ContextTableGLES&) = delete;
    ContextTableGLES& operator=(const ContextTableGLES&) = delete;

    GraphicsContextGLES* MakeContextCurrent(uint64_t context);
    GraphicsContextGLES* Current() const { return m_Current; }
    GraphicsContextGLES* Master() const { return m_Master; }
    FrameBufferGLES& GetFrameBufferGLES() const { return *m_Current->framebuffer; }
    // The current context's vertex array, made again when the context lost it.
    GLESHandle GetDefaultVertexArray();
    // Context loss: forgets every GL name of every context.
    void ResetAll();
    template <typename Function> void ForEach(Function function)
    {
        for (auto& entry : m_Contexts)
            function(*entry.second);
    }

private:
    GfxDeviceGLES& m_Device;
    ApiGLES& m_Api;
    std::map<uint64_t, std::unique_ptr<GraphicsContextGLES>> m_Contexts;
    uint64_t m_CurrentHandle = kGLESNoContext;
    GraphicsContextGLES* m_Current = nullptr;
    uint64_t m_MasterHandle = kGLESNoContext;
    GraphicsContextGLES* m_Master = nullptr;
};
