#pragma once

// VantoEngine.WWW: the scripting handle of one HTTP download or upload that the engine carries out.
// All request state lives in the engine; the handle's one field is the native request, which Dispose
// or the finaliser releases. The response reads as bytes, as text in its character set, as a texture,
// an audio clip or an asset bundle, and its headers as a dictionary.

#include <cstdint>

#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Networking/WWWForm.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/TextEncoding.h"

namespace VantoEngine
{
using HeaderDictionary = scriptrt::Dictionary<scriptrt::String*, scriptrt::String*>;

class WWW final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WWW)
public:
    // The key of the status line in the parsed headers. The engine's own header text reports it as a
    // "Status" header (name and value joined by ": "), which parses to the same key.
    static constexpr const char kStatusKey[] = "STATUS";

    static WWW* New(scriptrt::String* url);
    static WWW* New(scriptrt::String* url, WWWForm* form);
    static WWW* New(scriptrt::String* url, scriptrt::Array* postData);
    static WWW* New(scriptrt::String* url, scriptrt::Array* postData, HeaderDictionary* headers);
    void Construct(scriptrt::String* url);
    void Construct(scriptrt::String* url, WWWForm* form);
    void Construct(scriptrt::String* url, scriptrt::Array* postData);
    void Construct(scriptrt::String* url, scriptrt::Array* postData, HeaderDictionary* headers);

    // Releases the native request (DestroyWWW(true)).
    void Dispose();
    // DestroyWWW(false), then the base finaliser, which runs also when the release raises.
    void Finalize() override;

    bool get_isDone();
    scriptrt::String* get_error(); // null when there is none
    ByteArray* get_bytes();
    scriptrt::String* get_responseHeadersString();
    AssetBundle* get_assetBundle();
    // VantoException before the request is done.
    HeaderDictionary* get_responseHeaders();
    // VantoException before the request is done; the bytes decoded by the response's character set.
    scriptrt::String* get_text();
    Texture2D* get_texture();
    AudioClip* get_audioClip();
    AudioClip* GetAudioClip(bool threeD);
    AudioClip* GetAudioClip(bool threeD, bool stream);
    AudioClip* GetAudioClip(bool threeD, bool stream, AudioType audioType);

    static scriptrt::String* EscapeUrl(scriptrt::String* text);
    static scriptrt::String* EscapeUrl(scriptrt::String* text, scriptrt::Encoding* encoding);
    // A text with neither '%' nor '+' comes back as the same object.
    static scriptrt::String* UnescapeUrl(scriptrt::String* text);
    static scriptrt::String* UnescapeUrl(scriptrt::String* text, scriptrt::Encoding* encoding);

    // Name, value, name, value... in the dictionary's order; null for null.
    static scriptrt::TypedArray<scriptrt::String*>* FlattenHeaders(HeaderDictionary* headers);
    // Upper-cased names to values, the status line under kStatusKey, repeated names joined in order.
    // ArgumentException for null.
    static HeaderDictionary* ParseHeaderText(scriptrt::String* input);
    // The response's charset, or UTF-8 when it names none or one the runtime does not know (logged).
    scriptrt::Encoding* GetResponseEncoding();
    // Turns escaped bytes back into text: the runtime's ASCII.
    static scriptrt::Encoding* get_EscapedTextEncoding();

    void* m_Ptr = nullptr; // the native request, written by the engine
};
} // namespace VantoEngine
