#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace rtbindtests
{
class ManagedRTObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedRTObject)
public:
    // Links the managed object to its native one; it is null from construction until the creation
    // native has run.
    void* cachedPtr = nullptr;
};
class ManagedRenderTexture : public ManagedRTObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedRenderTexture)
};
} // namespace rtbindtests

using rtbindtests::ManagedRenderTexture;
using rtbindtests::ManagedRTObject;

SCRIPTRT_CLASS(ManagedRTObject, "RenderTextureBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // The runtime knows the field by this string and not by the C++ member name, so the two can
    // differ.
    c.AddField("m_CachedPtr", &ManagedRTObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedRenderTexture, "RenderTextureBindingsTests.dll", "VantoEngine", "RenderTexture", ManagedRTObject)
{
}

namespace
{
using scriptingtests::Raised;

// Receives what the buffer getters write, so it must keep the layout of the struct in the
// bindings. The starting values of -1 and address 1 differ from an empty buffer (0 and null), so a
// getter that wrote nothing would be caught.
struct ManagedRenderBuffer
{
    int32_t instanceID = -1;
    void* surface = reinterpret_cast<void*>(1);
};

// The signature given here is trusted without a check and has to match the native's exactly. A
// missing name is reported but null is still returned, because a fatal assertion cannot be used in
// a function that returns a value.
template <class Signature> Signature* RTNative(const char* name)
{
    auto* function = reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
    EXPECT_NE(nullptr, function) << name;
    return function;
}

class RenderTextureBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The type records must be ready before the managed classes are tied to them further down.
        EnsureAllTypesInitialized();
        m_DeviceSwap.Install(m_Device);
        // Generous limits, so that creation of the small textures below is not refused for size,
        // shape or format.
        GetGraphicsCaps().maxRenderTextureSize = 2048;
        GetGraphicsCaps().npotRTSupport = 2;
        for (bool& supported : GetGraphicsCaps().supportsRenderTextureFormat)
            supported = true;
        // Device creation normally makes this map; the fixture swaps a device in, so it does that
        // step itself, before surfaces are created.
        RenderTexture::InitializeSurfaceMap();
        RenderTexture::SetActive(nullptr);
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("RenderTextureBindingsTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, ManagedRTObject::StaticClass());
        // Textures made by the pool have no managed object at first. This mapping tells the
        // wrapper code which class to instantiate for them.
        SetScriptingClassForNativeType(TypeOf::RenderTexture, ManagedRenderTexture::StaticClass());
        RegisterAllInternalCalls();
    }
    void TearDown() override
    {
        // The back buffer becomes active first, so no pooled texture is current when the pool
        // destroys it. The surface map and the device go later, since those textures may still own
        // surfaces.
        RenderTexture::SetActive(nullptr);
        CleanupRenderTexturePool();
        RenderTexture::CleanupSurfaceMap();
        ClearLoadedScriptingAssemblies();
        m_DeviceSwap.Restore();
    }

    // A managed render texture created as a script's constructor does.
    RenderTexture& Create(ScriptingObject*& managed)
    {
        // The managed half comes first and the native then attaches to it. The caller gets both
        // halves and has to destroy the native texture itself, as the pool does not know it.
        managed = CreateScriptingObject(ManagedRenderTexture::StaticClass());
        RTNative<void(ScriptingObject*)>("VantoEngine.RenderTexture::Internal_CreateRenderTexture")(managed);
        return *static_cast<RenderTexture*>(ScriptingObjectToNativePtr(managed));
    }

    // Declared before the swap, so it outlives it: members are destroyed in reverse order.
    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_DeviceSwap;
};

// Follows one texture from construction through description, buffers and activation to
// destruction. The description calls come before the first buffer request, since that request
// creates the surfaces and locks the description.
TEST_F(RenderTextureBindingsTest, ScriptTexturesAreMadeUncreatedAndFollowTheDescriptionNatives)
{
    ScriptingObject* self = nullptr;
    RenderTexture& texture = Create(self);
    EXPECT_TRUE(texture.GetCreatedByScript());
    EXPECT_FALSE(texture.IsCreated());
    RTNative<void(ScriptingObject*, int32_t)>("VantoEngine.RenderTexture::Internal_SetWidth")(self, 128);
    RTNative<void(ScriptingObject*, int32_t)>("VantoEngine.RenderTexture::Internal_SetHeight")(self, 32);
    EXPECT_EQ(128, RTNative<int32_t(ScriptingObject*)>("VantoEngine.RenderTexture::Internal_GetWidth")(self));
    EXPECT_EQ(32, RTNative<int32_t(ScriptingObject*)>("VantoEngine.RenderTexture::Internal_GetHeight")(self));
    // Covers each branch of the bits conversion: none, negative, the upper edge of the 16-bit case
    // and a value above it.
    for (const auto& [bits, format] : {std::pair{0, 0}, std::pair{-8, 0}, std::pair{16, 1}, std::pair{24, 2}})
    {
        RTNative<void(ScriptingObject*, int32_t)>("VantoEngine.RenderTexture::set_depth")(self, bits);
        EXPECT_EQ(format, texture.GetDepthFormat()) << bits;
    }
    RTNative<void(ScriptingObject*, int32_t)>("VantoEngine.RenderTexture::set_format")(self, 2);
    EXPECT_EQ(2, RTNative<int32_t(ScriptingObject*)>("VantoEngine.RenderTexture::get_format")(self));

    ManagedRenderBuffer color;
    RTNative<void(ScriptingObject*, ManagedRenderBuffer*)>("VantoEngine.RenderTexture::GetColorBuffer")(self, &color);
    EXPECT_TRUE(texture.IsCreated()) << "asking for a buffer creates the surfaces";
    EXPECT_EQ(texture.GetInstanceID(), color.instanceID);
    EXPECT_EQ(texture.GetColorSurface(), color.surface);
    ManagedRenderBuffer depth;
    RTNative<void(ScriptingObject*, ManagedRenderBuffer*)>("VantoEngine.RenderTexture::GetDepthBuffer")(self, &depth);
    EXPECT_EQ(texture.GetDepthSurface(), depth.surface);

    RTNative<void(ScriptingObject*)>("VantoEngine.RenderTexture::set_active")(self);
    EXPECT_EQ(&texture, RenderTexture::GetActive(0));
    RTNative<void(ScriptingObject*)>("VantoEngine.RenderTexture::set_active")(nullptr);
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));

    // Destroys the native half alone. The managed object lives on, as it does when a script keeps
    // a reference to a destroyed texture.
    DestroyAndFreeObject(&texture);
    // Natives that need a texture raise the exception, here with an empty message, while the
    // buffer getter below tolerates the same object.
    EXPECT_EQ(
        "System.NullReferenceException: ",
        Raised([&] { RTNative<int32_t(ScriptingObject*)>("VantoEngine.RenderTexture::Internal_GetWidth")(self); }));
    ManagedRenderBuffer gone;
    RTNative<void(ScriptingObject*, ManagedRenderBuffer*)>("VantoEngine.RenderTexture::GetColorBuffer")(self, &gone);
    EXPECT_EQ(0, gone.instanceID) << "a destroyed texture gives an empty buffer without an exception";
    EXPECT_EQ(nullptr, gone.surface);
}

TEST_F(RenderTextureBindingsTest, TemporariesComeFromThePoolForScripts)
{
    using GetTemporary = ScriptingObject*(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
    // Asks for 64 by 32, 24 depth bits, format 7 (the default), read-write 0 and one sample. The
    // 24 bits become depth format 2, checked below.
    ScriptingObject* managed = RTNative<GetTemporary>("VantoEngine.RenderTexture::GetTemporary")(64, 32, 24, 7, 0, 1);
    ASSERT_NE(nullptr, managed);
    auto* texture = static_cast<RenderTexture*>(ScriptingObjectToNativePtr(managed));
    EXPECT_TRUE(texture->GetCreatedByScript());
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(2, texture->GetDepthFormat());
    // Three samples are in the range 1 to 8 but not a power of two, so the pool refuses before it
    // searches or creates anything.
    EXPECT_EQ(nullptr, RTNative<GetTemporary>("VantoEngine.RenderTexture::GetTemporary")(64, 32, 0, 0, 0, 3));

    // Capturing starts here, so the count covers just the release of null.
    LogCapture log;
    RTNative<void(ScriptingObject*)>("VantoEngine.RenderTexture::ReleaseTemporary")(nullptr);
    EXPECT_EQ(0u, log.Count());
    RTNative<void(ScriptingObject*)>("VantoEngine.RenderTexture::ReleaseTemporary")(managed);
    EXPECT_EQ(1, GetRenderTexturePool().GetFreeCount());
    // The same arguments give an equal description, so the pool hands back the freed texture and
    // with it the same managed object.
    EXPECT_EQ(managed, RTNative<GetTemporary>("VantoEngine.RenderTexture::GetTemporary")(64, 32, 24, 7, 0, 1));
}
} // namespace

// Graphics.SetRenderTarget with buffers: a texture's buffers make it current at the asked level; bad buffers raise
// the first fault's message and leave the current target as it was; the screen's buffers make the back buffer current.
TEST_F(RenderTextureBindingsTest, ScriptsSetBuffersAsTheTargetOnlyWhenTheyPassTheChecks)
{
    using SetRT = void(const ManagedRenderBuffer*, const ManagedRenderBuffer*, int32_t, int32_t, int32_t);
    auto* setRT = RTNative<SetRT>("VantoEngine.Graphics::Internal_SetRTSimple");
    ASSERT_NE(nullptr, setRT);
    ScriptingObject* self = nullptr;
    RenderTexture& texture = Create(self);
    RTNative<void(ScriptingObject*, int32_t)>("VantoEngine.RenderTexture::Internal_SetWidth")(self, 64);
    RTNative<void(ScriptingObject*, int32_t)>("VantoEngine.RenderTexture::Internal_SetHeight")(self, 64);
    ManagedRenderBuffer color;
    ManagedRenderBuffer depth;
    RTNative<void(ScriptingObject*, ManagedRenderBuffer*)>("VantoEngine.RenderTexture::GetColorBuffer")(self, &color);
    RTNative<void(ScriptingObject*, ManagedRenderBuffer*)>("VantoEngine.RenderTexture::GetDepthBuffer")(self, &depth);

    // Level 2 halves 64 twice, which gives the viewport width of 16.
    setRT(&color, &depth, 2, -1, 0);
    EXPECT_EQ(&texture, RenderTexture::GetActive(0));
    EXPECT_EQ(16, m_Device.GetViewport().width) << "level 2 of 64";

    // This and the screen buffers share identifier 0; what tells them apart is the surface, null
    // here and real for the screen.
    const ManagedRenderBuffer none{0, nullptr};
    const ManagedRenderBuffer screenColor{0, m_Device.GetBackBufferColorSurface()};
    const ManagedRenderBuffer screenDepth{0, m_Device.GetBackBufferDepthSurface()};
    const struct
    {
        const ManagedRenderBuffer* color;
        const ManagedRenderBuffer* depth;
        const char* raised;
    } refused[] = {
        {&color, &none, "System.ArgumentException: Graphics.SetRenderTarget called with bad depth RenderBuffer."},
        {&none, &depth, "System.ArgumentException: Graphics.SetRenderTarget called with bad color RenderBuffer."},
        {&screenColor, &depth,
         "System.ArgumentException: Graphics.SetRenderTarget called with color RenderBuffer from screen and depth "
         "RenderBuffer from RenderTexture"},
    };
    // Level 0 is asked for here, and the texture must still be active after each refusal: the
    // checks run before the target is touched.
    for (const auto& c : refused)
    {
        EXPECT_EQ(c.raised, Raised([&] { setRT(c.color, c.depth, 0, -1, 0); }));
        EXPECT_EQ(&texture, RenderTexture::GetActive(0)) << c.raised;
    }

    // Both buffers come from the screen, so the mix refused above does not arise. The texture also
    // stops being active before it is destroyed.
    setRT(&screenColor, &screenDepth, 0, -1, 0);
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    DestroyAndFreeObject(&texture);
}
