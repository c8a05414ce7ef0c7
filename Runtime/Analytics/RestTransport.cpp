/*
 * Supplies a transport that does no input or output: Create ignores its arguments and hands back
 * one shared request that is done from the start and carries an error, so polling it ends at once.
 */
#include "Runtime/Analytics/RestTransport.h"

namespace VantoEngine::Analytics
{
namespace
{
class NotSentRequest final : public IRestRequest
{
public:
    bool IsDone() override { return true; }
    EngineString GetError() override { return EngineString("not sent"); }
    EngineString GetResponseHeaders() override { return EngineString(); }
    const uint8_t* GetData() override { return nullptr; }
    size_t GetSize() override { return 0; }
    // One shared answer: nothing to free.
    void Release() override {}
};

class DisabledRestTransport final : public IRestTransport
{
public:
    IRestRequest* Create(const EngineString&, const char*, uint32_t, const RestHeaderMap&) override
    {
        return &m_NotSent;
    }

private:
    NotSentRequest m_NotSent;
};
} // namespace

IRestTransport& GetDisabledRestTransport()
{
    // Built on the first call and kept until the program exits.
    static DisabledRestTransport transport;
    return transport;
}
} // namespace VantoEngine::Analytics
