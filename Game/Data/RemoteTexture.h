#pragma once

// Shows an image from an address on the widget kit's texture widget of its object. Only two kinds of
// address are read: a file: address of a file below the bundle's data folder, and an https: address,
// which is downloaded (ImageFetch) while the behaviour waits; destroyed first, it cancels the download. Any
// other address is refused. The bytes are bounded (4 MiB) and the size their
// header declares (4096 × 4096) before anything decodes them; a refused address, a failed download and
// an image that does not decode all leave the texture none and the widget as it was. Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Texture2D;
} // namespace VantoEngine

namespace Game
{
class ImageFetch;

class RemoteTexture : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RemoteTexture)
public:
    static constexpr size_t kMaximumBytes = 4u << 20;
    static constexpr int64_t kMaximumSide = 4096;

    enum class AddressKind
    {
        Refused,
        LocalFile,
        Secure,
    };
    struct Address
    {
        AddressKind kind = AddressKind::Refused;
        std::string path; // a local file's, resolved
        std::string why;  // a refusal's reason
    };

    // Scene data.
    scriptrt::String* url = nullptr; // none by default: nothing is shown
    bool snapToSize = true;
    // State.
    VantoEngine::Texture2D* texture = nullptr;

    void Start();
    void OnDestroy();
    scriptrt::Enumerator Download();

    VantoEngine::Texture2D* GetTexture() const { return texture; }

    // Which kind of address the text is, against the data folder the files must lie below.
    static Address Classify(const std::string& address, const std::string& dataFolder);
    // The texture the bytes decode to, or none (too many, a declared size out of bounds, no image);
    // `why` says why not.
    static VantoEngine::Texture2D* Decode(std::span<const uint8_t> bytes, std::string& why);

private:
    // A local file is shown (or refused) at once; true when a download was started instead.
    bool BeginDownload();
    void FinishDownload();
    void ShowOrRefuse(VantoEngine::Texture2D* decoded, const std::string& why);
    void EndFetch();
    void Show(VantoEngine::Texture2D* shown);
    static void Refuse(const std::string& address, const std::string& why);

    ImageFetch* m_Fetch = nullptr; // the download in flight, owned
};
} // namespace Game
