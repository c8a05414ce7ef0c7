/*
 * Tracks which native context is current and gives the API wrapper that context's default
 * framebuffer and vertex array on every switch. Contexts are created on first use and kept in a
 * map; the first becomes the master and stays so. MakeContextCurrent must run before the accessors
 * that dereference the current context, and again after ResetAll.
 */
#include "Runtime/GfxDevice/GLES/ContextTableGLES.h"

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

GraphicsContextGLES::GraphicsContextGLES(GfxDeviceGLES& device, ApiGLES& wrapper, uint64_t nativeHandle)
    : handle(nativeHandle), api(&wrapper)
{
    // The framebuffer receives this object half built: handle and api are set, vertexArray is not.
    framebuffer = std::make_unique<FrameBufferGLES>(device, *this, wrapper);
    if (GetGraphicsCaps().glesUseVertexArrayObjects)
        vertexArray = wrapper.GenVertexArray();
    else
        vertexArray = {0, kGLESNoContext};
}

ContextTableGLES::ContextTableGLES(GfxDeviceGLES& device, ApiGLES& api) : m_Device(device), m_Api(api) {}

ContextTableGLES::~ContextTableGLES() = default;

GraphicsContextGLES* ContextTableGLES::MakeContextCurrent(uint64_t context)
{
    uint64_t handle = context;
    if (context == kGLESCurrentContextMarker)
    {
        // The wrapper gets the real native context, but the lookup uses the master's entry. Before
        // a master exists, the marker itself becomes the map key.
        m_Api.SetContext(GetCurrentGLESNativeContext());
        if (m_Master != nullptr)
            handle = m_MasterHandle;
    }
    else
    {
        m_Api.SetContext(context);
    }
    // The null test matters after ResetAll, which clears the current pointer but keeps the map.
    if (handle != m_CurrentHandle || m_Current == nullptr)
    {
        auto found = m_Contexts.find(handle);
        if (found == m_Contexts.end())
            found =
                m_Contexts.emplace(handle, std::make_unique<GraphicsContextGLES>(m_Device, m_Api, m_Api.GetContext()))
                    .first;
        m_Current = found->second.get();
        m_CurrentHandle = handle;
        if (m_Master == nullptr)
        {
            m_Master = m_Current;
            m_MasterHandle = handle;
        }
    }
    // Runs even when the context is unchanged, so the wrapper's state restarts from these defaults
    // on every call.
    GLESContextRecord record;
    record.defaultFramebuffer = m_Current->framebuffer->BackBufferFramebuffer();
    record.defaultVertexArray = m_Current->vertexArray;
    m_Api.ResetState(record);
    return m_Current;
}

GLESHandle ContextTableGLES::GetDefaultVertexArray()
{
    // With vertex array objects disabled, the zero handle is returned as it is.
    if (GetGraphicsCaps().glesUseVertexArrayObjects && !m_Api.IsVertexArray(m_Current->vertexArray))
        m_Current->vertexArray = m_Api.GenVertexArray();
    return m_Current->vertexArray;
}

void ContextTableGLES::ResetAll()
{
    for (auto& entry : m_Contexts)
    {
        GraphicsContextGLES& context = *entry.second;
        context.framebuffer->ForgetFramebuffers();
        // Its names died with the context and may already name the new context's objects (the shell's own
        // blitter is made before the device reloads): forgotten, never deleted.
        context.framebuffer->Blitter() = BlitProgramGLES();
        m_Api.BindVertexArray(context.vertexArray);
    }
    // Entries and master survive, so the next MakeContextCurrent finds them again.
    m_Current = nullptr;
    m_CurrentHandle = 0;
}
