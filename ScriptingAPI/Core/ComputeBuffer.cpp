/*
 * Creates, fills and releases engine-held GPU buffers for scripts, checking some arguments here
 * and passing the work to engine calls bound by signature. Both New overloads allocate the managed
 * object and then run Construct on it. Release, the public Dispose and the finaliser all end in
 * the private Dispose(bool), whose flag tells an explicit release from a collected object. They
 * share m_Ptr, which is non-null only while the engine has a buffer attached to the handle.
 */
#include "ScriptingAPI/Core/ComputeBuffer.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(ComputeBuffer*, int32_t, int32_t, ComputeBufferType)>
    s_ComputeBufferInit("VantoEngine.ComputeBuffer::InitBuffer(VantoEngine.ComputeBuffer,System.Int32,System.Int32,"
                        "VantoEngine.ComputeBufferType)");
const Binding::InternalCall<void(ComputeBuffer*)>
    s_ComputeBufferDestroy("VantoEngine.ComputeBuffer::DestroyBuffer(VantoEngine.ComputeBuffer)");
// InternalSetData is bound as an instance method: its signature leaves the buffer out, though the
// call still takes it first. The other three name the buffer in theirs.
const Binding::InternalCall<void(ComputeBuffer*, scriptrt::Array*, int32_t)>
    s_ComputeBufferSetData("VantoEngine.ComputeBuffer::InternalSetData(System.Array,System.Int32)");
const Binding::InternalCall<void(ComputeBuffer*, ComputeBuffer*, int32_t)> s_ComputeBufferCopyCount(
    "VantoEngine.ComputeBuffer::CopyCount(VantoEngine.ComputeBuffer,VantoEngine.ComputeBuffer,System.Int32)");

// RaiseCoreException takes only a class and a message, so the exception is built by hand here to
// carry the name of the offending parameter as well.
[[noreturn]] void ComputeBufferRaiseArgument(const char* message, const char* parameter)
{
    auto* error = static_cast<scriptrt::ArgumentException*>(
        scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System", "ArgumentException", message));
    error->paramName = scriptrt::StringNew(parameter);
    scriptrt::Raise(error);
}
} // namespace

ComputeBuffer* ComputeBuffer::New(int32_t count, int32_t stride)
{
    return New(count, stride, ComputeBufferType::Default);
}

ComputeBuffer* ComputeBuffer::New(int32_t count, int32_t stride, ComputeBufferType type)
{
    auto* buffer = static_cast<ComputeBuffer*>(scriptrt::ObjectNew(StaticClass()));
    if (buffer == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a compute buffer.");
    buffer->Construct(count, stride, type);
    return buffer;
}

void ComputeBuffer::Construct(int32_t count, int32_t stride)
{
    Construct(count, stride, ComputeBufferType::Default);
}

void ComputeBuffer::Construct(int32_t count, int32_t stride, ComputeBufferType type)
{
    // Both checks run before m_Ptr is touched or the engine is called, so a rejected count or
    // stride leaves the object as it was.
    if (count <= 0)
        ComputeBufferRaiseArgument("Attempting to create a zero length compute buffer", "count");
    if (stride < 0)
        ComputeBufferRaiseArgument("Attempting to create a compute buffer with a negative stride", "stride");
    // The init call receives the whole object and returns nothing, so a non-null m_Ptr after this
    // point can only have been stored by the engine.
    m_Ptr = nullptr;
    s_ComputeBufferInit(this, count, stride, type);
}

void ComputeBuffer::Dispose(bool disposing)
{
    // True comes from an explicit release and destroys the buffer; false comes from the finaliser,
    // which warns only if m_Ptr is still set. Clearing m_Ptr afterwards on both paths marks the
    // handle as released.
    if (disposing)
        s_ComputeBufferDestroy(this);
    else if (m_Ptr != nullptr)
        Debug::LogWarning(scriptrt::StringNew(kComputeBufferFinalizerWarning));
    m_Ptr = nullptr;
}

void ComputeBuffer::Dispose()
{
    Dispose(true);
    // Reached only when the release succeeded. If the destroy call raises, the finaliser stays
    // armed and m_Ptr stays set, so the warning can still appear.
    scriptrt::GCSuppressFinalize(this);
}

void ComputeBuffer::Release()
{
    Dispose();
}

void ComputeBuffer::Finalize()
{
    Dispose(false);
    ManagedObject::Finalize();
}

void ComputeBuffer::SetData(scriptrt::Array* data)
{
    if (data == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    // The engine gets an untyped array, so the size of one element goes with it: a System.Int32
    // array passes 4.
    const uint32_t elementSize = scriptrt::ClassArrayElementSize(data->GetClass()->elementClass);
    s_ComputeBufferSetData(this, data, static_cast<int32_t>(elementSize));
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int32_t destinationOffset)
{
    s_ComputeBufferCopyCount(source, destination, destinationOffset);
}

// Construct and Dispose are overloaded, so the casts pick the exact member to register. The
// private Dispose(bool) is left out and scripts see only the parameterless one.
SCRIPTRT_CLASS(ComputeBuffer, "VantoEngine.dll", "VantoEngine", "ComputeBuffer", scriptrt::ManagedObject)
{
    c.Sealed();
    c.Finalizer();
    c.Interface(scriptrt::IDisposable::StaticClass());
    c.AddField("m_Ptr", &ComputeBuffer::m_Ptr, scriptrt::kFieldPrivate);
    c.AddMethod<static_cast<void (ComputeBuffer::*)(int32_t, int32_t)>(&ComputeBuffer::Construct)>(".ctor");
    c.AddMethod<static_cast<void (ComputeBuffer::*)(int32_t, int32_t, ComputeBufferType)>(&ComputeBuffer::Construct)>(
        ".ctor");
    c.AddMethod<static_cast<void (ComputeBuffer::*)()>(&ComputeBuffer::Dispose)>("Dispose");
    c.AddMethod<&ComputeBuffer::Release>("Release");
    c.AddMethod<&ComputeBuffer::SetData>("SetData");
    c.AddMethod<&ComputeBuffer::CopyCount>("CopyCount");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::ComputeBufferType, ComputeBufferType, "VantoEngine.dll", "VantoEngine", "ComputeBufferType")
{
    c.EnumValue("Default", 0);
}
