/*
 * Drives the WWW natives as a script would, by invoking them by name through the script runtime on
 * a managed object. Small managed classes stand for the script's WWW, Texture2D and AssetBundle,
 * and loopback servers give the replies. Each test calls Init, mostly waits on the native request,
 * reads results through Call and ends with DestroyWWW. The waiting goes straight to the native
 * object, because the script side has no blocking call here.
 */
#include "Runtime/Networking/WebRequest/WWWBindings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/TestData/BundleTestSupport.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/Networking/WebRequest/WebRequestTestSupport.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace wwwbindingtests
{
// The managed WWW as the scripting API declares it: the native request right after the header.
class ManagedWWW : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedWWW)
public:
    // InitWWW fills this and DestroyWWW clears it, so a test can reach the native request here and
    // see that it was disposed of.
    void* request = nullptr;
};
// The managed Texture2D: the engine object right after the header.
class ManagedWWWTexture : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedWWWTexture)
public:
    // Set when GetTexture makes the wrapper; the tests read it to get at the native texture.
    void* cachedPtr = nullptr;
};
// The managed AssetBundle: the engine object right after the header.
class ManagedWWWBundle : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedWWWBundle)
public:
    void* cachedPtr = nullptr;
};
} // namespace wwwbindingtests
using wwwbindingtests::ManagedWWW;
using wwwbindingtests::ManagedWWWBundle;
using wwwbindingtests::ManagedWWWTexture;

// The runtime finds this class by assembly, namespace and name, but native textures get wrappers
// of it only while a test has tied it to their type.
SCRIPTRT_CLASS(ManagedWWWTexture, "WebRequestTests.dll", "VantoEngine", "Texture2D", ManagedObject)
{
    c.AddField("m_CachedPtr", &ManagedWWWTexture::cachedPtr, scriptrt::kFieldPrivate);
}

SCRIPTRT_CLASS(ManagedWWWBundle, "WebRequestTests.dll", "VantoEngine", "AssetBundle", ManagedObject)
{
    c.AddField("m_CachedPtr", &ManagedWWWBundle::cachedPtr, scriptrt::kFieldPrivate);
}

// Declares the script side of the natives. The audio clip native has no entry, so Call cannot
// reach it.
SCRIPTRT_CLASS(ManagedWWW, "WebRequestTests.dll", "VantoEngine", "WWW", ManagedObject)
{
    // The natives' own parameter types, so that each is called through its exact function type.
    using scriptrt::String;
    c.AddField("m_Ptr", &ManagedWWW::request, scriptrt::kFieldPrivate);
    // The first text is the name that Call looks up, the second the full managed signature. The
    // function type must match the native exactly, as the registered pointer carries no type of
    // its own.
    c.AddInternalCall<void (*)(scriptrt::ManagedObject*, ICallString, scriptrt::Array*, scriptrt::Array*)>(
        "InitWWW", "VantoEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])");
    c.AddInternalCall<void (*)(scriptrt::ManagedObject*, bool)>("DestroyWWW",
                                                                "VantoEngine.WWW::DestroyWWW(System.Boolean)");
    c.AddInternalCall<String* (*)(scriptrt::ManagedObject*)>("get_responseHeadersString",
                                                             "VantoEngine.WWW::get_responseHeadersString()");
    c.AddInternalCall<scriptrt::Array* (*)(scriptrt::ManagedObject*)>("get_bytes", "VantoEngine.WWW::get_bytes()");
    c.AddInternalCall<scriptrt::ManagedObject* (*)(scriptrt::ManagedObject*, bool)>(
        "GetTexture", "VantoEngine.WWW::GetTexture(System.Boolean)");
    c.AddInternalCall<String* (*)(scriptrt::ManagedObject*)>("get_error", "VantoEngine.WWW::get_error()");
    c.AddInternalCall<bool (*)(scriptrt::ManagedObject*)>("get_isDone", "VantoEngine.WWW::get_isDone()");
    c.AddInternalCall<scriptrt::ManagedObject* (*)(scriptrt::ManagedObject*)>("get_assetBundle",
                                                                              "VantoEngine.WWW::get_assetBundle()");
}

namespace
{
using web_test::LoopbackHttpServer;

// Its managed fields are scanned by the collector.
class WWWBindingsTest : public ::testing::Test, public scriptrt::ScannedTestFixture
{
protected:
    void SetUp() override
    {
        // The runtime has to be running before the assembly can be opened, and the natives are
        // registered before a test invokes one.
        scriptrt::Initialize();
        ASSERT_TRUE(m_Folder.Create("vanto-wwwbindings"));
        ASSERT_NE(nullptr, scriptrt::OpenAssembly("WebRequestTests.dll"));
        RegisterAllInternalCalls();
        m_Self = static_cast<ManagedWWW*>(CreateScriptingObject(ManagedWWW::StaticClass()));
    }

    void TearDown() override
    {
        // A test that failed half-way may leave its request behind.
        if (m_Self->request != nullptr)
            Call("DestroyWWW", {&m_False});
    }

    // Invokes a native on m_Self; the exception text lands in `exception` when given.
    ScriptingObject* Call(const char* name, std::vector<void*> args, std::string* exception = nullptr)
    {
        // The object travels as the first argument, since the instance parameter of RuntimeInvoke
        // is left null below. References are passed as they are, booleans by address.
        args.insert(args.begin(), m_Self);
        // The count of -1 leaves the number of parameters open, so one lookup serves natives with
        // and without arguments.
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(ManagedWWW::StaticClass(), name, -1);
        EXPECT_NE(nullptr, method) << name;
        ScriptingObject* raised = nullptr;
        ScriptingObject* result = scriptrt::RuntimeInvoke(method, nullptr, args.data(), &raised);
        // Stays empty when nothing was raised, so a caller that expects an exception and gets none
        // fails its comparison.
        std::string text;
        if (raised != nullptr)
        {
            text = scriptrt::ObjectGetClass(raised)->name + ": " +
                   ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(raised)->message).c_str();
        }
        // Without a place for the text, any exception fails the test. With one, judging it is left
        // to the caller.
        if (exception != nullptr)
            *exception = text;
        else
            EXPECT_EQ("", text) << name;
        return result;
    }

    // An empty header list makes an array of length 0; only nullHeaders passes a null array, so
    // both forms can be tested.
    void Init(const std::string& url, ScriptingArray* postData, const std::vector<const char*>& headers,
              bool nullHeaders = false)
    {
        ScriptingArray* headerArray = nullptr;
        if (!nullHeaders)
        {
            headerArray = CreateScriptingArray(scriptrt::ClassFor<scriptrt::String*>(), sizeof(void*), headers.size());
            for (size_t i = 0; i < headers.size(); ++i)
                SetScriptingArrayElement(headerArray, i, CreateScriptingStringFromCString(headers[i]));
        }
        Call("InitWWW", {CreateScriptingStringFromCString(url.c_str()), postData, headerArray});
    }

    std::string Bytes()
    {
        auto* array = static_cast<ScriptingArray*>(Call("get_bytes", {}));
        // A null array gets a text of its own, so that a test can tell it from an empty one.
        if (array == nullptr)
            return "<null>";
        return std::string(reinterpret_cast<const char*>(GetScriptingArrayStart<uint8_t>(array)),
                           GetScriptingArrayLength(array));
    }

    // Copies the text without a terminating zero, so the array length is exactly the body length.
    static ScriptingArray* ByteArray(const std::string& text)
    {
        ScriptingArray* array = CreateScriptingArray(scriptrt::ClassFor<uint8_t>(), 1, text.size());
        std::memcpy(GetScriptingArrayStart<uint8_t>(array), text.data(), text.size());
        return array;
    }

    // Valid only between Init and DestroyWWW. It takes no reference, so the result must not be
    // kept past the destroy.
    WWW& Request() { return *static_cast<WWW*>(m_Self->request); }

    LoopbackHttpServer m_Server{&web_test::EngineRoute};
    TemporaryFolder m_Folder;
    ManagedWWW* m_Self = nullptr;
    // Call passes booleans by address, so the two values need storage that lasts through the call.
    bool m_False = false;
    bool m_True = true;
};

TEST_F(WWWBindingsTest, PostsBodyAndHeaderPairsAndReadsTheReply)
{
    // Seven elements make three pairs: i = 0, 2 and 4 pass, while i = 6 fails as 7 < 7 is false.
    // The third pair overwrites the first, and the last name has no value and is dropped.
    Init(m_Server.Url("/echo"), ByteArray("a=1"), {"X-One", "1", "X-Two", "2", "X-One", "again", "X-Odd"});
    Request().BlockUntilDone();
    // A boolean result comes back as a boxed object and has to be unboxed.
    EXPECT_TRUE(*static_cast<bool*>(ScriptingObjectUnbox(Call("get_isDone", {}))));
    EXPECT_EQ("POST:a=1", Bytes());
    // No error must be null, not an empty string.
    EXPECT_EQ(nullptr, Call("get_error", {}));
    const EngineString headers =
        ScriptingStringToUTF8(static_cast<ScriptingString*>(Call("get_responseHeadersString", {})));
    EXPECT_NE(std::string::npos, std::string(headers.c_str()).find("X-Reply: yes\r\n"));
    Call("DestroyWWW", {&m_False});

    // The server keeps its own record, so what was sent can still be checked once the request is
    // gone.
    const std::vector<web_test::HttpRequest> requests = m_Server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("again", requests[0].Header("X-One"));
    EXPECT_EQ("2", requests[0].Header("X-Two"));
    EXPECT_FALSE(requests[0].HasHeader("X-Odd"));
}

TEST_F(WWWBindingsTest, ADownloadedBundleIsReachedFromTheScriptOnceDone)
{
    EnsureAllTypesInitialized();
    // Gives native bundles a managed class, so that get_assetBundle can make a wrapper for one.
    SetScriptingClassForNativeType(TypeOf::AssetBundle, ManagedWWWBundle::StaticClass());
    const std::string archivePath = m_Folder.GetPath() + "/download.bundle";
    ASSERT_TRUE(bundle_test::WriteBundleArchive(archivePath, "CAB-www-script", bundle_test::MakeBundleFile({}), 2));
    // Declared before the server, whose handler reads it by reference, so it is also destroyed
    // after the server.
    const bundle_test::ByteVector archive = bundle_test::ReadWholeFile(archivePath);
    LoopbackHttpServer server(
        [&](const web_test::HttpRequest& request)
        {
            web_test::HttpResponse response;
            response.body = request.target == "/bundle" ? std::string(archive.begin(), archive.end()) : "plain";
            return response;
        });

    Init(server.Url("/bundle"), nullptr, {});
    Request().BlockUntilDone();
    auto* wrapper = static_cast<ManagedWWWBundle*>(Call("get_assetBundle", {}));
    ASSERT_NE(nullptr, wrapper);
    Object* bundle = static_cast<Object*>(wrapper->cachedPtr);
    ASSERT_NE(nullptr, bundle);
    // The wrapper holds a bare pointer, so its type is checked before the cast to AssetBundle
    // further down.
    EXPECT_TRUE(bundle->IsDerivedFrom(&TypeOf::AssetBundle));
    EXPECT_EQ(wrapper, Call("get_assetBundle", {})); // the same bundle every time
    Call("DestroyWWW", {&m_False});
    // The bundle outlives the request it came from, so the test has to unload it.
    UnloadAssetBundle(*static_cast<AssetBundle*>(bundle), true);

    // Data that is no bundle gives none.
    Init(server.Url("/text"), nullptr, {});
    Request().BlockUntilDone();
    EXPECT_EQ(nullptr, Call("get_assetBundle", {}));
    Call("DestroyWWW", {&m_False});
    // The tie between native type and managed class is global and must not reach later tests.
    SetScriptingClassForNativeType(TypeOf::AssetBundle, nullptr);
}

TEST_F(WWWBindingsTest, ADownloadedImageBecomesATextureAndAnythingElseTheQuestionMark)
{
    EnsureAllTypesInitialized();
    SetScriptingClassForNativeType(TypeOf::Texture2D, ManagedWWWTexture::StaticClass());
    std::vector<uint8_t> pixels(3 * 2 * 4);
    // As 21 is odd, the 24 bytes all differ even after being cut to 8 bits (the last is 488 - 256
    // = 232), so a swapped channel or a shifted pixel shows.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 21 + 5);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    // The row length of 12 is 3 pixels of 4 bytes, with no padding.
    ASSERT_TRUE(EncodeImageToPNG(ImageReference(3, 2, 12, kTexFormatRGBA32, pixels.data()), png));
    const std::string image(reinterpret_cast<const char*>(png.data()), png.size());
    LoopbackHttpServer server(
        [&](const web_test::HttpRequest& request)
        {
            web_test::HttpResponse response;
            response.body = request.target == "/image.png" ? image : "plain";
            return response;
        });
    // Takes the native texture out of a wrapper; a null wrapper gives null, so the test fails on
    // its assertion instead of crashing.
    auto textureOf = [](ScriptingObject* wrapper) -> Texture2D* {
        return wrapper != nullptr ? static_cast<Texture2D*>(static_cast<ManagedWWWTexture*>(wrapper)->cachedPtr)
                                  : nullptr;
    };

    Init(server.Url("/image.png"), nullptr, {});
    Request().BlockUntilDone();
    Texture2D* texture = textureOf(Call("GetTexture", {&m_False}));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 3);
    EXPECT_EQ(texture->GetDataHeight(), 2);
    // A PNG with alpha loads as ARGB32.
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    // The pixel comparison needs CPU data, which is there because the call passed false for
    // markNonReadable.
    ASSERT_TRUE(texture->IsReadable());
    const uint8_t* loaded = texture->GetImage()->GetBytes();
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // The source is RGBA and the texture ARGB, so alpha moves to the front: the first pixel 5,
        // 26, 47, 68 is expected as 68, 5, 26, 47.
        const uint8_t argb[4] = {pixels[i + 3], pixels[i], pixels[i + 1], pixels[i + 2]};
        EXPECT_EQ(0, std::memcmp(loaded + i, argb, 4)) << i / 4;
    }
    // A texture each time, and the flag leaves it without CPU pixels.
    Texture2D* second = textureOf(Call("GetTexture", {&m_True}));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, texture);
    EXPECT_FALSE(second->IsReadable());
    Call("DestroyWWW", {&m_False});

    LogCapture log;
    Init(server.Url("/text"), nullptr, {});
    Request().BlockUntilDone();
    // The reply is plain text, so this has to be the question mark, known here by its size of 8 by
    // 8.
    Texture2D* mark = textureOf(Call("GetTexture", {&m_False}));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetDataWidth(), 8);
    EXPECT_EQ(mark->GetDataHeight(), 8);
    Call("DestroyWWW", {&m_False});
    std::string exception;
    Call("GetTexture", {&m_False}, &exception);
    EXPECT_EQ("NullReferenceException: WWW class has already been disposed.", exception);
    // Each GetTexture call made a new native object which the request does not own, so the test
    // destroys all three.
    for (Texture2D* made : {texture, second, mark})
        DestroyAndFreeObject(made);
    SetScriptingClassForNativeType(TypeOf::Texture2D, nullptr);
}

TEST_F(WWWBindingsTest, ThreeHeaderElementsGiveOneHeaderAndNoArrayGivesGet)
{
    // One pair and a lone name: i = 0 passes, and i = 2 fails as 3 < 3 is false.
    Init(m_Server.Url("/echo"), nullptr, {"X-A", "a", "X-B"});
    Request().BlockUntilDone();
    // With no post array the length is -1, which sends a GET. The echo route answers with the
    // method, a colon and the body.
    EXPECT_EQ("GET:", Bytes());
    Call("DestroyWWW", {&m_False});
    // A null header array must count as no headers and still send the request.
    Init(m_Server.Url("/echo"), nullptr, {}, true);
    Request().BlockUntilDone();
    Call("DestroyWWW", {&m_False});
    const std::vector<web_test::HttpRequest> requests = m_Server.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("a", requests[0].Header("X-A"));
    EXPECT_FALSE(requests[0].HasHeader("X-B"));
}

TEST_F(WWWBindingsTest, ErrorTextAndBytesWhileRunning)
{
    // This route leaves the request unfinished, so the getters are seen while it runs.
    Init(m_Server.Url("/stall"), nullptr, {});
    EXPECT_EQ("", Bytes()); // running, no error: an empty array, not null
    EXPECT_FALSE(*static_cast<bool*>(ScriptingObjectUnbox(Call("get_isDone", {}))));
    Call("DestroyWWW", {&m_True}); // cancels without waiting for the stalled reply

    Init(m_Server.Url("/missing"), nullptr, {});
    Request().BlockUntilDone();
    EXPECT_EQ("Not Found", ScriptingStringToUTF8(static_cast<ScriptingString*>(Call("get_error", {}))));
    // A failed request still gives its page: with an error set, get_bytes waits for the body
    // instead of returning an empty array.
    EXPECT_EQ("no such page", Bytes());
    Call("DestroyWWW", {&m_False});
}

TEST_F(WWWBindingsTest, DisposedRequestRaisesAndSecondDestroyDoesNothing)
{
    Init(m_Server.Url("/echo"), nullptr, {});
    Request().BlockUntilDone();
    Call("DestroyWWW", {&m_False});
    EXPECT_EQ(nullptr, m_Self->request);
    // The pointer is null by now, so this call must neither raise nor dispose again.
    Call("DestroyWWW", {&m_False});
    // These getters take no arguments, so one form of call fits them all. GetTexture is checked
    // for the same exception in the image test.
    for (const char* name : {"get_bytes", "get_error", "get_isDone", "get_responseHeadersString"})
    {
        std::string exception;
        Call(name, {}, &exception);
        EXPECT_EQ("NullReferenceException: WWW class has already been disposed.", exception) << name;
    }
}
} // namespace
