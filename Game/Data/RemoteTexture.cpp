/*
 * Takes an object's url through three steps: Classify sorts the address, the bytes come from disk
 * or from a fetch, and Decode checks them before the engine sees them. BeginDownload deals with
 * refused addresses and local files in one go, so the coroutine waits only for a secure address
 * and then calls FinishDownload. Both routes meet in ShowOrRefuse, which either shows the texture
 * or logs a warning. The steps share m_Fetch, which EndFetch alone deletes.
 */
#include "Game/Data/RemoteTexture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "Game/Data/ImageFetch.h"
#include "Game/Data/ImageHeader.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "UILibrary/Graphics/RawImage.h"

namespace Game
{
namespace
{
constexpr const char kFileScheme[] = "file:";
constexpr const char kSecureScheme[] = "https://";

// rfind from position 0 can match only at the very start, so the rest of the text is not searched.
// The comparison is case-sensitive.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The file's bytes when it holds at most the limit; none otherwise.
std::optional<std::vector<uint8_t>> ReadBounded(const std::string& path, std::string& why)
{
    std::error_code error;
    // The size is asked before anything is allocated, so an oversized file costs no memory.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
    {
        why = "it cannot be read";
        return std::nullopt;
    }
    if (size > RemoteTexture::kMaximumBytes)
    {
        why = "it holds more than 4 MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // This one test also covers a file that did not open and one that shrank since its size was
    // taken: read fails unless it gets every byte asked for.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        why = "it cannot be read";
        return std::nullopt;
    }
    return bytes;
}
} // namespace

RemoteTexture::Address RemoteTexture::Classify(const std::string& address, const std::string& dataFolder)
{
    Address result;
    if (StartsWith(address, kSecureScheme) && address.size() > sizeof(kSecureScheme) - 1)
    {
        result.kind = AddressKind::Secure;
        return result;
    }
    if (!StartsWith(address, kFileScheme))
    {
        result.why = "only file: addresses below the data folder and https: addresses are read";
        return result;
    }
    std::string path = address.substr(sizeof(kFileScheme) - 1);
    // file:///abs/path and file:/abs/path name the same file; a host part is not a local file.
    if (StartsWith(path, "//"))
    {
        path = path.substr(2);
        if (!StartsWith(path, "/"))
        {
            result.why = "a file: address with a host is no local file";
            return result;
        }
    }
    std::error_code error;
    // The second resolution is skipped after a failed first one, because its success would clear
    // the error.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(dataFolder, error);
    const std::filesystem::path file = error ? std::filesystem::path() : std::filesystem::weakly_canonical(path, error);
    // Resolved first, so that neither ".." nor a link leads outside the folder.
    const auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    // The paths are compared by whole components: for the folder /data, /data/a.png passes and
    // /database/a.png does not. The folder itself is refused too, as nothing of the file's path is
    // left after it.
    if (error || dataFolder.empty() || folderEnd != folder.end() || fileAt == file.end())
    {
        result.why = "the file is not below the data folder";
        return result;
    }
    result.kind = AddressKind::LocalFile;
    result.path = file.string();
    return result;
}

// The caller owns the texture returned; `why` is written only when the result is null.
VantoEngine::Texture2D* RemoteTexture::Decode(std::span<const uint8_t> bytes, std::string& why)
{
    if (bytes.size() > kMaximumBytes)
    {
        why = "it holds more than 4 MiB";
        return nullptr;
    }
    const std::optional<ImageSize> size = ReadImageHeaderSize(bytes);
    if (!size)
    {
        why = "it is no PNG or JPEG image";
        return nullptr;
    }
    // The byte limit does not bound the decoded size, since a small compressed file can declare a
    // huge image. A side of 4096 still passes, 4097 does not.
    if (size->width <= 0 || size->height <= 0 || size->width > kMaximumSide || size->height > kMaximumSide)
    {
        why = "its image is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
              ", outside 1 to 4096 on a side";
        return nullptr;
    }
    auto* data = scriptrt::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(data->Data()));
    VantoEngine::Texture2D* decoded = VantoEngine::Texture2D::New(2, 2);
    // The engine answers bytes it cannot decode with its stand-in picture: an image of another size
    // than its header declares did not decode.
    if (!decoded->LoadImage(data) || decoded->get_width() != size->width || decoded->get_height() != size->height)
    {
        VantoEngine::Object::Destroy(decoded);
        why = "its image does not decode";
        return nullptr;
    }
    return decoded;
}

void RemoteTexture::Start()
{
    StartCoroutine(Download());
}

void RemoteTexture::OnDestroy()
{
    EndFetch();
    if (VantoEngine::IsAlive(texture))
        VantoEngine::Object::Destroy(texture);
    texture = nullptr;
}

// Nothing that owns memory stays in this frame across a wait: a behaviour destroyed meanwhile drops the frame
// without running its destructors. The download lives on the behaviour instead, which ends it when destroyed.
scriptrt::Enumerator RemoteTexture::Download()
{
    if (!BeginDownload())
        co_return;
    // m_Fetch is read afresh after each wait, so a fetch ended meanwhile stops the loop, and
    // FinishDownload then finds null and returns.
    while (m_Fetch != nullptr && !m_Fetch->IsDone())
        co_yield nullptr;
    FinishDownload();
}

bool RemoteTexture::BeginDownload()
{
    // m_Fetch is a raw owning pointer, so an earlier fetch must be deleted before a new one
    // replaces it.
    EndFetch();
    const std::string address = scriptrt::StringToUTF8(url);
    if (address.empty())
        return false;
    const Address where = Classify(address, scriptrt::StringToUTF8(VantoEngine::Application::get_dataPath()));
    switch (where.kind)
    {
    case AddressKind::Refused:
        Refuse(address, where.why);
        return false;
    case AddressKind::LocalFile:
    {
        std::string why;
        const std::optional<std::vector<uint8_t>> bytes = ReadBounded(where.path, why);
        // `why` is passed by reference, so ShowOrRefuse sees the reason whether ReadBounded or
        // Decode wrote it.
        ShowOrRefuse(bytes ? Decode(*bytes, why) : nullptr, why);
        return false;
    }
    case AddressKind::Secure:
        m_Fetch = StartImageFetch(address).release();
        return m_Fetch != nullptr;
    }
    return false;
}

void RemoteTexture::FinishDownload()
{
    if (m_Fetch == nullptr)
        return;
    std::string why = m_Fetch->GetError();
    std::vector<uint8_t> bytes;
    if (why.empty())
        bytes = m_Fetch->GetBytes();
    else
        why = "the download failed: " + why;
    // The error and the bytes are in locals by now, so the fetch can go before the decoding
    // starts.
    EndFetch();
    ShowOrRefuse(why.empty() ? Decode(bytes, why) : nullptr, why);
}

void RemoteTexture::ShowOrRefuse(VantoEngine::Texture2D* decoded, const std::string& why)
{
    if (decoded != nullptr)
        Show(decoded);
    else
        Refuse(scriptrt::StringToUTF8(url), why);
}

void RemoteTexture::EndFetch()
{
    // The member is null before the delete runs, and deleting null does nothing, so repeated calls
    // are harmless.
    delete std::exchange(m_Fetch, nullptr);
}

void RemoteTexture::Show(VantoEngine::Texture2D* shown)
{
    // Stored before the widget is looked up, so that an object without one still offers the
    // texture through GetTexture and OnDestroy still destroys it.
    texture = shown;
    auto* widget = get_gameObject()->GetComponent<WidgetKit::KitTexture>();
    if (!VantoEngine::IsAlive(widget))
        return;
    widget->set_mainTexture(texture);
    if (snapToSize && VantoEngine::IsAlive(widget->GetImage()))
        widget->GetImage()->SnapToNativeSize();
}

void RemoteTexture::Refuse(const std::string& address, const std::string& why)
{
    VantoEngine::Debug::LogWarning(
        scriptrt::StringNew(("RemoteTexture: \"" + address + "\" shows nothing: " + why).c_str()));
}

SCRIPTRT_CLASS(RemoteTexture, "Game.dll", "Game", "RemoteTexture", VantoEngine::NovaBehaviour)
{
    using Self = RemoteTexture;
    c.AddField("url", &Self::url);
    c.AddField("snapToSize", &Self::snapToSize);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
