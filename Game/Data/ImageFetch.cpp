/*
 * Picks who carries out an image download: StartImageFetch asks the installed starter if there is
 * one and otherwise wraps an engine request. The choice is made at each start, so replacing the
 * starter leaves running fetches as they are.
 */
#include "Game/Data/ImageFetch.h"

#include <utility>

#include "ScriptingAPI/Networking/WWW.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The engine's download, kept alive by a strong handle while the fetch holds it: the native side alone does not
// keep the managed request from the collector.
class EngineImageFetch final : public ImageFetch
{
public:
    // The request is created before the handle that refers to it because members are initialised
    // in declaration order; keep m_Request declared ahead of m_Handle.
    explicit EngineImageFetch(const std::string& address)
        : m_Request(VantoEngine::WWW::New(scriptrt::StringNew(address.c_str()))),
          m_Handle(scriptrt::GCHandleNew(m_Request))
    {
    }
    ~EngineImageFetch() override
    {
        // Dispose comes first, while the handle still keeps the request alive.
        m_Request->Dispose();
        scriptrt::GCHandleFree(m_Handle);
    }
    // A copy would dispose the request and free the handle a second time.
    EngineImageFetch(const EngineImageFetch&) = delete;
    EngineImageFetch& operator=(const EngineImageFetch&) = delete;

    bool IsDone() override { return m_Request->get_isDone(); }
    std::string GetError() override
    {
        scriptrt::String* error = m_Request->get_error();
        return error != nullptr ? scriptrt::StringToUTF8(error) : std::string();
    }
    std::vector<uint8_t> GetBytes() override
    {
        VantoEngine::ByteArray* received = m_Request->get_bytes();
        if (received == nullptr)
            return {};
        // The bytes are copied out, so the result stays valid after the fetch and its managed
        // array are gone.
        const auto* data = static_cast<const uint8_t*>(received->Data());
        return {data, data + received->Length()};
    }

private:
    VantoEngine::WWW* m_Request;
    uint32_t m_Handle;
};

ImageFetchStarter& Starter()
{
    static ImageFetchStarter s_Starter;
    return s_Starter;
}
} // namespace

std::unique_ptr<ImageFetch> StartImageFetch(const std::string& address)
{
    if (Starter())
        return Starter()(address);
    return std::make_unique<EngineImageFetch>(address);
}

void SetImageFetchStarter(ImageFetchStarter starter)
{
    Starter() = std::move(starter);
}
} // namespace Game
