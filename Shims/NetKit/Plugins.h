#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Shims/NetKit/Types.h"

// The kit's plug-ins. This build has no NAT facilitator and no master-server database to talk to: the
// plug-ins attach to a peer, and every request they are asked for fails at once as unavailable, without a
// packet leaving the peer.
namespace netkit
{
class Peer;

enum class RequestResult
{
    kSent,
    kUnavailable,
    kNotAttached,
};

class Plugin
{
public:
    // A plug-in destroyed while attached leaves its peer first.
    virtual ~Plugin();
    Peer* GetPeer() const { return m_Peer; }

private:
    friend class Peer;
    Peer* m_Peer = nullptr;
};

class NatPunchthroughClient : public Plugin
{
public:
    RequestResult OpenNat(const PeerGuid& target, const SystemAddress& facilitator);
};

struct DatabaseCell
{
    std::string columnName;
    bool isNumber = false;
    double number = 0;
    std::string text;
};

class LightweightDatabaseClient : public Plugin
{
public:
    // `header` is written raw after the request's identifier.
    RequestResult QueryTable(const std::vector<uint8_t>& header, const char* tableName, const char* password,
                             const SystemAddress& server, bool broadcast);
    RequestResult UpdateRow(const std::vector<uint8_t>& header, const char* tableName, const char* password,
                            int updateMode, bool hasRowId, uint32_t rowId, const std::vector<DatabaseCell>& cells,
                            const SystemAddress& server, bool broadcast);
    RequestResult RemoveRow(const std::vector<uint8_t>& header, const char* tableName, const char* password,
                            uint32_t rowId, const SystemAddress& server, bool broadcast);
};
} // namespace netkit
