#include "Shims/NetKit/Plugins.h"

#include "Shims/NetKit/Peer.h"

namespace netkit
{
namespace
{
RequestResult Unavailable(const Plugin& plugin)
{
    return plugin.GetPeer() != nullptr ? RequestResult::kUnavailable : RequestResult::kNotAttached;
}
} // namespace

Plugin::~Plugin()
{
    if (m_Peer != nullptr)
        m_Peer->DetachPlugin(this);
}

RequestResult NatPunchthroughClient::OpenNat(const PeerGuid&, const SystemAddress&)
{
    return Unavailable(*this);
}

RequestResult LightweightDatabaseClient::QueryTable(const std::vector<uint8_t>&, const char*, const char*,
                                                    const SystemAddress&, bool)
{
    return Unavailable(*this);
}

RequestResult LightweightDatabaseClient::UpdateRow(const std::vector<uint8_t>&, const char*, const char*, int, bool,
                                                   uint32_t, const std::vector<DatabaseCell>&, const SystemAddress&,
                                                   bool)
{
    return Unavailable(*this);
}

RequestResult LightweightDatabaseClient::RemoveRow(const std::vector<uint8_t>&, const char*, const char*, uint32_t,
                                                   const SystemAddress&, bool)
{
    return Unavailable(*this);
}
} // namespace netkit
