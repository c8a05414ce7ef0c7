#pragma once

// VantoEngine.ComputeBuffer: a GPU buffer the engine holds; the handle releases it on Dispose or
// Release. One that reaches its finaliser undisposed only logs a warning.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
enum class ComputeBufferType : int32_t
{
    Default = 0,
};

class ComputeBuffer final : public scriptrt::ManagedObject, public scriptrt::IDisposable
{
    SCRIPTRT_MANAGED_CLASS(ComputeBuffer)
public:
    // ArgumentException for a count below 1 or a negative stride (a stride of 0 passes).
    static ComputeBuffer* New(int32_t count, int32_t stride);
    static ComputeBuffer* New(int32_t count, int32_t stride, ComputeBufferType type);
    void Construct(int32_t count, int32_t stride);
    void Construct(int32_t count, int32_t stride, ComputeBufferType type);

    void Dispose();
    void Release();
    void Finalize() override;
    // NullReferenceException for null; the element size is the runtime's size of the element type.
    void SetData(scriptrt::Array* data);
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int32_t destinationOffset);

    void* m_Ptr = nullptr; // the engine's buffer; null once released

private:
    void Dispose(bool disposing);
};

constexpr const char* kComputeBufferFinalizerWarning =
    "The collector is disposing of a ComputeBuffer: release it with ComputeBuffer.Release() or .Dispose().";
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ComputeBufferType)
