// The scripting side's readers of web text: a response's header block as the engine hands it over,
// the URL decoding of a text, and the four text encodings over raw bytes. URL encoding followed by
// decoding must give back the bytes it was given, and every parsed header key must be upper case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Fuzz/FuzzEngine.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "ScriptingAPI/Networking/WWWTranscoder.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextEncoding.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    scriptrt::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using scriptrt::Encoding;
    for (Encoding* encoding :
         {Encoding::get_ASCII(), Encoding::get_UTF8(), Encoding::get_Unicode(), Encoding::Latin1()})
        encoding->GetBytes(encoding->GetString(data, size));

    scriptrt::String* text = Encoding::get_UTF8()->GetString(data, size);
    VantoEngine::HeaderDictionary* headers = VantoEngine::WWW::ParseHeaderText(text);
    for (int32_t i = 0; i < headers->Count(); ++i)
    {
        const scriptrt::String* key = headers->keySlots->At<scriptrt::String*>(static_cast<size_t>(i));
        for (int32_t unit = 0; unit < key->Length(); ++unit)
            if (key->Chars()[unit] >= u'a' && key->Chars()[unit] <= u'z')
                std::abort();
    }
    VantoEngine::WWW::UnescapeUrl(text);

    VantoEngine::ByteArray* bytes = scriptrt::NewArray<uint8_t>(size);
    if (size != 0)
        std::memcpy(bytes->Data(), data, size);
    VantoEngine::ByteArray* decoded =
        VantoEngine::WWWTranscoder::Decode(VantoEngine::WWWTranscoder::URLEncode(bytes), '%', '+');
    if (decoded->Length() != size || (size != 0 && std::memcmp(decoded->Data(), data, size) != 0))
        std::abort();
    return 0;
}
