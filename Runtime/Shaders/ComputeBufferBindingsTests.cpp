/*
 * Runs the compute buffer natives by looking them up by name and calling them on a managed
 * wrapper, then checks the calls that arrive at a recording device. The fixture starts the script
 * runtime, loads the image with the wrapper class and registers the natives, which has to happen
 * before ComputeNative can find one. Each test makes its device first, creates buffers through
 * InitBuffer and clears the recorded calls before the step it counts. Raised errors are compared
 * as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace computebindtests
{
class ComputeBufferWrapper : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ComputeBufferWrapper)
public:
    // Holds the native ComputeBuffer; null before InitBuffer and after DestroyBuffer.
    void* pointer = nullptr;
};
} // namespace computebindtests

using computebindtests::ComputeBufferWrapper;

SCRIPTRT_CLASS(ComputeBufferWrapper, "ComputeBufferBindingsTests.dll", "VantoEngine", "ComputeBuffer",
               ::scriptrt::ManagedObject)
{
    c.AddField("m_Ptr", &ComputeBufferWrapper::pointer, ::scriptrt::kFieldPrivate);
}

namespace
{
// The lookup gives an untyped address, so Signature must match the native's own parameters
// exactly; the compiler cannot catch a wrong one.
template <class Signature> Signature* ComputeNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

size_t ComputeCallCount(const ShaderTestDevice& device, const char* name)
{
    size_t count = 0;
    // A search from position 0 backwards can match only at the start, so this counts the calls
    // whose text begins with the name.
    for (const LoggingGfxDevice::Call& call : device.GetCalls())
        count += call.text.rfind(name, 0) == 0 ? 1 : 0;
    return count;
}

class ComputeBufferBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("ComputeBufferBindingsTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        RegisterAllInternalCalls();
        // Saved because a test changes this process-wide value; TearDown puts it back.
        m_Targets = GetGraphicsCaps().maxRandomWriteTargets;
    }
    void TearDown() override
    {
        GetGraphicsCaps().maxRandomWriteTargets = m_Targets;
        ClearLoadedScriptingAssemblies();
    }
    static ComputeBufferWrapper* NewWrapper()
    {
        return static_cast<ComputeBufferWrapper*>(scriptrt::ObjectNew(ComputeBufferWrapper::StaticClass()));
    }

    int32_t m_Targets = 0;
};
} // namespace

TEST_F(ComputeBufferBindingsTest, BuffersAreMadeFilledAndDestroyedOnTheDevice)
{
    ShaderTestDevice device;
    ComputeBufferWrapper* wrapper = NewWrapper();
    ComputeNative<void(ScriptingObject*, int32_t, int32_t, int32_t)>("VantoEngine.ComputeBuffer::InitBuffer")(wrapper,
                                                                                                              4, 8, 0);
    auto* native = static_cast<ComputeBuffer*>(wrapper->pointer);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(4u, native->GetCount());
    EXPECT_EQ(8u, native->GetStride());

    auto* setData =
        ComputeNative<void(ScriptingObject*, ScriptingArray*, int32_t)>("VantoEngine.ComputeBuffer::InternalSetData");
    ScriptingArray* data = CreateScriptingArray(scriptrt::ClassFor<float>(), sizeof(float), 20);
    // Drops the calls made by InitBuffer, so the count below covers just the three setData calls.
    device.ClearCalls();
    setData(wrapper, data, 4);    // 80 bytes given, 32 sent
    setData(wrapper, nullptr, 4); // nothing
    setData(wrapper, data, 0);    // nothing
    EXPECT_EQ(1u, ComputeCallCount(device, "SetComputeBufferData"));

    auto* destroy = ComputeNative<void(ScriptingObject*)>("VantoEngine.ComputeBuffer::DestroyBuffer");
    destroy(wrapper);
    EXPECT_EQ(nullptr, wrapper->pointer) << "no freed buffer left behind";
    destroy(wrapper); // a second Dispose finds nothing
    // The wrapper has no native buffer left, so the call raises before it looks at the data.
    EXPECT_EQ("System.NullReferenceException: GetRef", scriptingtests::Raised([&] { setData(wrapper, data, 4); }));
}

TEST_F(ComputeBufferBindingsTest, RandomWriteTargetIndicesAreCheckedBeforeTheBuffer)
{
    ShaderTestDevice device;
    auto* bind = ComputeNative<void(int32_t, ScriptingObject*, bool)>(
        "VantoEngine.Graphics::Internal_SetRandomWriteTargetBuffer");
    // With 4 targets, index 3 is the last valid one and 4 the first refused.
    GetGraphicsCaps().maxRandomWriteTargets = 4;
    ComputeBufferWrapper* wrapper = NewWrapper();
    // Type 2 is one of the counter bits; without one, the counter resets counted below would not
    // reach the device.
    ComputeNative<void(ScriptingObject*, int32_t, int32_t, int32_t)>("VantoEngine.ComputeBuffer::InitBuffer")(wrapper,
                                                                                                              4, 4, 2);
    struct Case
    {
        int32_t index;
        ScriptingObject* buffer;
        const char* raised;
    };
    // The rows for -1 and 4 hold a live buffer, so only the index can raise. The row for index 1
    // has a wrapper that never went through InitBuffer, so its valid index gets as far as the
    // buffer check.
    const Case cases[] = {
        {-1, wrapper, "System.IndexOutOfRangeException: index must be positive"},
        {4, wrapper,
         "System.IndexOutOfRangeException: index (4) must be less than the number of random write targets (4)"},
        {1, NewWrapper(), "System.NullReferenceException: GetRef"},
        {3, wrapper, "nothing raised"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.raised, scriptingtests::Raised([&] { bind(c.index, c.buffer, false); })) << c.index;
    device.ClearCalls();
    bind(0, wrapper, false);
    EXPECT_EQ(1u, ComputeCallCount(device, "SetComputeBufferCounterValue")) << "a counter buffer's count is reset";
    // The recorded calls are not cleared in between, so a count that stays at 1 means this bind
    // added none.
    bind(0, wrapper, true);
    EXPECT_EQ(1u, ComputeCallCount(device, "SetComputeBufferCounterValue")) << "unless it is kept";
    ComputeNative<void(ScriptingObject*)>("VantoEngine.ComputeBuffer::DestroyBuffer")(wrapper);
}

// An indirect procedural draw needs a live buffer: none, or a disposed one, logs the error and draws nothing.
TEST_F(ComputeBufferBindingsTest, IndirectProceduralDrawsRefuseMissingAndDisposedBuffers)
{
    ShaderTestDevice device;
    auto* draw =
        ComputeNative<void(int32_t, ScriptingObject*, int32_t)>("VantoEngine.Graphics::DrawProceduralIndirect");
    ComputeBufferWrapper* disposed = NewWrapper();
    ComputeNative<void(ScriptingObject*, int32_t, int32_t, int32_t)>("VantoEngine.ComputeBuffer::InitBuffer")(
        disposed, 4, 4, 256);
    ComputeNative<void(ScriptingObject*)>("VantoEngine.ComputeBuffer::DestroyBuffer")(disposed);
    // Covers the three ways to have no buffer: a null object, a wrapper whose buffer was
    // destroyed, and a wrapper that never had one.
    for (ScriptingObject* buffer : {static_cast<ScriptingObject*>(nullptr), static_cast<ScriptingObject*>(disposed),
                                    static_cast<ScriptingObject*>(NewWrapper())})
    {
        // A fresh capture for each round, so every draw has to log the error itself.
        LogCapture log;
        device.ClearCalls();
        draw(0, buffer, 0);
        EXPECT_EQ(1u, log.CountOf("Graphics.DrawProceduralIndirect with null buffer")) << buffer;
        EXPECT_EQ(0u, ComputeCallCount(device, "DrawNullGeometryIndirect")) << buffer;
    }
}
