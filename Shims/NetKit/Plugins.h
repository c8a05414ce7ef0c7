#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Shims/NetKit/Types.h"

// The kit's plug-ins attach to a peer. The database client sends its requests, reliably, to a database
// server the peer is connected to (any kit peer that reads them with DecodeDatabaseRequest and answers with
// the table messages); without that connection a request fails at once as unavailable, without a packet
// leaving the peer. This build has no NAT facilitator: punch-through requests always fail so.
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

// A database request as it travels: its identifier (query, update row or remove row), the caller's header
// bytes raw, then the table and password texts; an update carries its mode, row and cells, a removal its row.
struct DatabaseRequest
{
    uint8_t identifier = 0;
    std::vector<uint8_t> header;
    std::string tableName;
    std::string password;
    uint8_t updateMode = 0;
    bool hasRowId = false;
    uint32_t rowId = 0;
    std::vector<DatabaseCell> cells;
};

// Wire form: identifier, header, table and password each NUL-terminated; an update then has the mode, a
// row flag, the row (32 bits, most significant byte first) and a 16-bit cell count, each cell its NUL-ended
// column name, a kind byte (1 number, 0 text) and either the number's 64 bits or a 32-bit length and the
// text; a removal has the row. False for texts holding a NUL or more than 65535 cells.
bool EncodeDatabaseRequest(const DatabaseRequest& request, std::vector<uint8_t>& out);
// Reads a request whose header is `headerLength` bytes; refuses cut, padded or damaged bytes whole.
bool DecodeDatabaseRequest(const uint8_t* data, size_t length, size_t headerLength, DatabaseRequest& request);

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
