// Replays the input as a rendering command buffer's stream: Prepare, Execute twice, the global-state replay and the
// frame release. Every run ends; codes the reader does not know and commands cut off by the end stop the walk.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// Enough for a few hundred commands; longer inputs only repeat the walk.
constexpr size_t kCommandBufferFuzzMaxBytes = 1 << 14;
} // namespace

// Prepare and Execute talk to the device: the null one draws nothing.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    static NullGfxDevice s_Device;
    SetGfxDevice(&s_Device);
    SetRealGfxDevice(&s_Device);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kCommandBufferFuzzMaxBytes)
        return 0;
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTempAlloc)(kMemTempAlloc, "Fuzz");
    buffer->GetStream().resize_uninitialized(size);
    if (size != 0)
        std::memcpy(buffer->GetStream().data(), data, size);
    buffer->SetGlobalStateFlag(true);
    RenderNodeQueue queue;
    ShaderPassContext context;
    buffer->Prepare(queue);
    buffer->Execute(context, queue);
    buffer->Execute(context, queue);
    buffer->ReplayGlobalState(context);
    buffer->ReleaseFrameResources();
    buffer->Release();
    return 0;
}
