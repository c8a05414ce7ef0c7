#pragma once

// VantoEngine.WWWForm: the fields and files of an upload, and the request body and content type they
// make. URL-encoded form data until the first file part; from then on the whole form is multipart
// form data under the form's random 40-character boundary.

#include <cstdint>

#include "ScriptingAPI/Networking/WWWTranscoder.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class WWWForm final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WWWForm)
public:
    static constexpr int32_t kBoundaryLength = 40;

    static WWWForm* New();
    void Construct();

    void AddField(scriptrt::String* fieldName, scriptrt::String* value);
    void AddField(scriptrt::String* fieldName, scriptrt::String* value, scriptrt::Encoding* encoding);
    void AddBinaryData(scriptrt::String* fieldName, scriptrt::Array* contents, scriptrt::String* fileName);
    // Marks the form as holding files before anything else, so also when the call then raises.
    void AddBinaryData(scriptrt::String* fieldName, scriptrt::Array* contents, scriptrt::String* fileName,
                       scriptrt::String* mimeType);

    // A new dictionary on every read: the one content-type entry.
    scriptrt::Dictionary<scriptrt::String*, scriptrt::String*>* get_headers();
    // The body, built anew on every read.
    ByteArray* get_data();

    scriptrt::List<ByteArray*>* formData = nullptr;
    scriptrt::List<scriptrt::String*>* fieldNames = nullptr;
    scriptrt::List<scriptrt::String*>* fileNames = nullptr; // null entries for plain fields
    scriptrt::List<scriptrt::String*>* types = nullptr;
    ByteArray* boundary = nullptr;
    bool containsFiles = false;
};
} // namespace VantoEngine
