/*
 * Carries the script calls of VantoEngine.WWW to the native request that the managed object points
 * to. InitWWW creates the request and stores it in the object, the getters fetch it from there
 * through RequireWWW, and DestroyWWW clears the pointer before disposing of it. A call on an
 * object without a request raises a null exception, except for InitWWW and DestroyWWW. Two static
 * registrars make the natives and the coroutine wait known to the scripting side before scripts
 * run.
 */
#include "Runtime/Networking/WebRequest/WWWBindings.h"

#include <cstring>

#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DImageFile.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/Networking/WebRequest/WWWAudio.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Scripts see this text in the exception, and the tests compare it word for word.
constexpr const char kDisposedMessage[] = "WWW class has already been disposed.";
constexpr const char kCachedDataMessage[] = "WWWCached data can only be accessed using the assetBundle property!";
// The awake mode of objects that scripts make.
constexpr int kScriptCreationAwakeMode = 4;

// Every binding but InitWWW and DestroyWWW starts here.
WWW& RequireWWW(ScriptingObject* self)
{
    WWW* request = GetWWWOfScriptingObject(self);
    if (request == nullptr)
        RaiseNullException("%s", kDisposedMessage);
    // This relies on RaiseNullException not coming back, since the pointer is null on that path.
    return *request;
}

ScriptingString* StringArrayElement(ScriptingArray* array, size_t index)
{
    return static_cast<ScriptingString*>(GetScriptingArrayElement(array, index));
}
} // namespace

WWW* GetWWWOfScriptingObject(ScriptingObject* self)
{
    // A null object gives the same null as one without a request, so callers need a single test
    // for both.
    return self != nullptr ? static_cast<WWW*>(GetScriptingWrapperPointer(self)) : nullptr;
}

namespace
{
// A coroutine yielding a WWW object resumes when its request is done.
bool CallCoroutineWhenDone(ScriptingObject* self, WWW::WaitCallback callback, Object* waiting, void* userData,
                           WWW::WaitCleanup cleanup)
{
    WWW* request = GetWWWOfScriptingObject(self);
    // False tells the coroutine side that no wait was registered; neither the callback nor the
    // cleanup has been called then.
    if (request == nullptr)
        return false;
    request->CallWhenDone(callback, waiting, userData, cleanup);
    return true;
}

// Installs the hooks from its constructor, so that the static instance below does it during static
// initialisation and the coroutine code needs no direct call into the bindings.
struct WWWCoroutineHooksRegistrar
{
    WWWCoroutineHooksRegistrar()
    {
        CoroutineWebRequestHooks hooks;
        hooks.callWhenDone = &CallCoroutineWhenDone;
        hooks.poll = &WWW::PollWaitForDone;
        SetCoroutineWebRequestHooks(hooks);
    }
};
const WWWCoroutineHooksRegistrar s_WWWCoroutineHooks;
} // namespace

void WWW_CUSTOM_InitWWW(ScriptingObject* self, ICallString url, ScriptingArray* postData, ScriptingArray* headers)
{
    const EngineString urlText = url.ToUTF8();
    WebHeaderMap headerMap;
    const size_t count = GetScriptingArrayLength(headers);
    // Pairs of name and value; a trailing odd element is ignored, a repeated name takes the later value.
    for (size_t i = 0; i + 1 < count; i += 2)
    {
        // With three elements only i = 0 passes, as 2 + 1 < 3 is false. Adding to i rather than
        // subtracting from the count keeps an empty array from wrapping below zero.
        headerMap[ScriptingStringToUTF8(StringArrayElement(headers, i))] =
            ScriptingStringToUTF8(StringArrayElement(headers, i + 1));
    }
    const uint8_t* data = nullptr;
    // No array goes on as null data with length -1, an empty array as null data with length 0.
    int32_t length = -1;
    if (postData != nullptr)
    {
        length = static_cast<int32_t>(GetScriptingArrayLength(postData));
        data = length != 0 ? GetScriptingArrayStart<uint8_t>(postData) : nullptr;
    }
    WWW* request = WWW::Create(urlText.c_str(), data, length, headerMap);
    // The reference from Create passes to the managed object, which gives it up in DestroyWWW.
    // With no object to hold it, it is released at once.
    if (self != nullptr)
        SetScriptingWrapperPointer(self, request);
    else
        request->Release();
}

void WWW_CUSTOM_DestroyWWW(ScriptingObject* self, bool cancel)
{
    if (self == nullptr)
        return;
    WWW* request = GetWWWOfScriptingObject(self);
    // Cleared first, so that nothing reaches the request through the object while it goes.
    SetScriptingWrapperPointer(self, nullptr);
    // A second destroy finds no request here and ends quietly instead of raising.
    if (request != nullptr)
        request->Dispose(cancel);
}

// Without headers the script gets an empty string, unlike the error getter, which gives null.
ScriptingString* WWW_Get_Custom_PropResponseHeadersString(ScriptingObject* self)
{
    const EngineString headers = RequireWWW(self).GetResponseHeaders();
    return ScriptingStringNewLen(headers.data(), headers.size());
}

// Gives null for a cached request, an empty array while a request without error is running, and
// otherwise the whole body, which for a failed request is its error page.
ScriptingArray* WWW_Get_Custom_PropBytes(ScriptingObject* self)
{
    WWW& request = RequireWWW(self);
    if (request.GetType() == WWW::kTypeCached)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    ScriptingClass* byteClass = scriptrt::ClassFor<uint8_t>();
    // Returning early keeps a script that polls from being blocked by the wait below.
    if (request.GetError().empty() && !request.IsDone())
        return CreateScriptingArray(byteClass, 1, 0);
    // A failed request may still be receiving its error page: the buffer is read only once it is whole.
    request.BlockUntilDone();
    // A request may end without a buffer; its size then counts as 0, whatever it reports.
    const size_t size = request.GetData() != nullptr ? request.GetSize() : 0;
    ScriptingArray* bytes = CreateScriptingArray(byteClass, 1, size);
    // memcpy must not be given a null source, even for zero bytes.
    if (size != 0)
        std::memcpy(GetScriptingArrayStart<uint8_t>(bytes), request.GetData(), size);
    return bytes;
}

// A new texture holding the downloaded image, or the question mark when the data is no image or cannot be read
// yet: scripts always get a texture.
ScriptingObject* WWW_CUSTOM_GetTexture(ScriptingObject* self, bool markNonReadable)
{
    WWW& request = RequireWWW(self);
    if (request.GetType() == WWW::kTypeCached)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    // The texture needs its instance ID and has to be reset and awake before the image is loaded
    // into it.
    auto* texture =
        static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemBaseObject)(kMemBaseObject)));
    texture->Reset();
    texture->AwakeFromLoad(kScriptCreationAwakeMode);
    const uint8_t* data = nullptr;
    size_t size = 0;
    // While the download runs without error, data stays null and the texture becomes the question
    // mark. The wait inside only matters for a failed request that is still receiving.
    if (!request.GetError().empty() || request.IsDone())
    {
        request.BlockUntilDone();
        data = request.GetData();
        size = data != nullptr ? request.GetSize() : 0;
    }
    // The result is dropped because the script gets the same texture object whether or not the
    // load worked.
    static_cast<void>(LoadImage(*texture, data, size, 0, markNonReadable));
    return GetOrCreateScriptingWrapper(texture);
}

// A clip that reads the download as it arrives; the three-dimensional flag has no part in it.
ScriptingObject* WWW_CUSTOM_GetAudioClipInternal(ScriptingObject* self, bool /*threeD*/, bool stream, bool compressed,
                                                 int32_t audioType)
{
    // Tested before the request, so without an audio module even a disposed object gives null
    // rather than an exception.
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    WWW& request = RequireWWW(self);
    if (request.GetType() == WWW::kTypeCached)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    // The adapter holds its own reference, so the download can go on feeding the clip after the
    // script has disposed of its WWW object.
    auto* adapter = VANTO_NEW(WWWAudio, kMemAudio)(request);
    Object* clip = audio->CreateAudioClipFromWWW(adapter, request.GetUrl(), stream, compressed, audioType);
    // The request keeps this pointer until the adapter is destroyed and sets it back to null.
    request.SetAudioClip(clip);
    return clip != nullptr ? GetOrCreateScriptingWrapper(clip) : nullptr;
}

ScriptingString* WWW_Get_Custom_PropError(ScriptingObject* self)
{
    const EngineString error = RequireWWW(self).GetError();
    // Scripts test the error against null, so no error must not come out as an empty string.
    return error.empty() ? nullptr : ScriptingStringNewLen(error.data(), error.size());
}

bool WWW_Get_Custom_PropIsDone(ScriptingObject* self)
{
    return RequireWWW(self).IsDone();
}

ScriptingObject* WWW_Get_Custom_PropAssetBundle(ScriptingObject* self)
{
    // One bundle keeps one wrapper, so repeated calls give the same script object; without a
    // bundle the result is null.
    return GetOrCreateScriptingWrapper(RequireWWW(self).GetLoadedAssetBundle());
}

namespace
{
// The casts erase the function types, so the compiler cannot notice when a native's parameters no
// longer match its script declaration. Change both together.
const InternalCallEntry kWWWCalls[] = {
    {"InitWWW", reinterpret_cast<const void*>(&WWW_CUSTOM_InitWWW)},
    {"DestroyWWW", reinterpret_cast<const void*>(&WWW_CUSTOM_DestroyWWW)},
    {"get_responseHeadersString", reinterpret_cast<const void*>(&WWW_Get_Custom_PropResponseHeadersString)},
    {"get_bytes", reinterpret_cast<const void*>(&WWW_Get_Custom_PropBytes)},
    {"GetTexture", reinterpret_cast<const void*>(&WWW_CUSTOM_GetTexture)},
    {"GetAudioClipInternal", reinterpret_cast<const void*>(&WWW_CUSTOM_GetAudioClipInternal)},
    {"get_error", reinterpret_cast<const void*>(&WWW_Get_Custom_PropError)},
    {"get_isDone", reinterpret_cast<const void*>(&WWW_Get_Custom_PropIsDone)},
    {"get_assetBundle", reinterpret_cast<const void*>(&WWW_Get_Custom_PropAssetBundle)},
};
const InternalCallRegistrar s_WWWCalls("VantoEngine.WWW", kWWWCalls);
} // namespace
