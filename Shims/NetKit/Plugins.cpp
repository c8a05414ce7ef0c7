#include "Shims/NetKit/Plugins.h"

#include <cstring>

#include "Shims/NetKit/Peer.h"

namespace netkit
{
namespace
{
RequestResult Unavailable(const Plugin& plugin)
{
    return plugin.GetPeer() != nullptr ? RequestResult::kUnavailable : RequestResult::kNotAttached;
}

void AppendText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void AppendBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

bool HasNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

class RequestReader
{
public:
    RequestReader(const uint8_t* data, size_t length) : m_Data(data), m_Length(length) {}

    bool Text(std::string& text)
    {
        const void* end = m_Position < m_Length ? std::memchr(m_Data + m_Position, 0, m_Length - m_Position) : nullptr;
        if (end == nullptr)
            return false;
        const size_t size = static_cast<const uint8_t*>(end) - (m_Data + m_Position);
        text.assign(reinterpret_cast<const char*>(m_Data + m_Position), size);
        m_Position += size + 1;
        return true;
    }
    bool BigEndian(uint64_t& value, int bytes)
    {
        if (m_Length - m_Position < static_cast<size_t>(bytes))
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | m_Data[m_Position++];
        return true;
    }
    bool Bytes(std::vector<uint8_t>& bytes, size_t count)
    {
        if (m_Length - m_Position < count)
            return false;
        bytes.assign(m_Data + m_Position, m_Data + m_Position + count);
        m_Position += count;
        return true;
    }
    bool Text(std::string& text, size_t count)
    {
        if (m_Length - m_Position < count)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Data + m_Position), count);
        m_Position += count;
        return true;
    }
    bool AtEnd() const { return m_Position == m_Length; }

private:
    const uint8_t* m_Data;
    size_t m_Length;
    size_t m_Position = 0;
};

RequestResult SendRequest(const Plugin& plugin, const DatabaseRequest& request, const SystemAddress& server,
                          bool broadcast)
{
    Peer* peer = plugin.GetPeer();
    if (peer == nullptr)
        return RequestResult::kNotAttached;
    std::vector<uint8_t> bytes;
    if ((!broadcast && !peer->IsConnected(server)) || !EncodeDatabaseRequest(request, bytes))
        return RequestResult::kUnavailable;
    return peer->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), kPriorityHigh, kReliableOrdered, 0, server,
                      broadcast)
               ? RequestResult::kSent
               : RequestResult::kUnavailable;
}

DatabaseRequest MakeRequest(uint8_t identifier, const std::vector<uint8_t>& header, const char* tableName,
                            const char* password)
{
    DatabaseRequest request;
    request.identifier = identifier;
    request.header = header;
    request.tableName = tableName != nullptr ? tableName : "";
    request.password = password != nullptr ? password : "";
    return request;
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

bool EncodeDatabaseRequest(const DatabaseRequest& request, std::vector<uint8_t>& out)
{
    const uint8_t id = request.identifier;
    if ((id != kMessageDatabaseQueryRequest && id != kMessageDatabaseUpdateRow && id != kMessageDatabaseRemoveRow) ||
        HasNul(request.tableName) || HasNul(request.password) || request.cells.size() > 0xFFFF)
        return false;
    for (const DatabaseCell& cell : request.cells)
        if (HasNul(cell.columnName) || cell.text.size() > 0xFFFFFFFFu)
            return false;
    out.clear();
    out.push_back(id);
    out.insert(out.end(), request.header.begin(), request.header.end());
    AppendText(out, request.tableName);
    AppendText(out, request.password);
    if (id == kMessageDatabaseRemoveRow)
        AppendBigEndian(out, request.rowId, 4);
    if (id != kMessageDatabaseUpdateRow)
        return true;
    out.push_back(request.updateMode);
    out.push_back(request.hasRowId ? 1 : 0);
    AppendBigEndian(out, request.rowId, 4);
    AppendBigEndian(out, request.cells.size(), 2);
    for (const DatabaseCell& cell : request.cells)
    {
        AppendText(out, cell.columnName);
        out.push_back(cell.isNumber ? 1 : 0);
        if (cell.isNumber)
        {
            uint64_t bits = 0;
            std::memcpy(&bits, &cell.number, sizeof(bits));
            AppendBigEndian(out, bits, 8);
        }
        else
        {
            AppendBigEndian(out, cell.text.size(), 4);
            out.insert(out.end(), cell.text.begin(), cell.text.end());
        }
    }
    return true;
}

bool DecodeDatabaseRequest(const uint8_t* data, size_t length, size_t headerLength, DatabaseRequest& request)
{
    request = DatabaseRequest{};
    if (data == nullptr || length == 0)
        return false;
    request.identifier = data[0];
    const uint8_t id = request.identifier;
    if (id != kMessageDatabaseQueryRequest && id != kMessageDatabaseUpdateRow && id != kMessageDatabaseRemoveRow)
        return false;
    RequestReader reader(data + 1, length - 1);
    uint64_t value = 0;
    if (!reader.Bytes(request.header, headerLength) || !reader.Text(request.tableName) ||
        !reader.Text(request.password))
        return false;
    if (id == kMessageDatabaseRemoveRow)
    {
        if (!reader.BigEndian(value, 4))
            return false;
        request.rowId = static_cast<uint32_t>(value);
    }
    if (id == kMessageDatabaseUpdateRow)
    {
        uint64_t mode = 0, flag = 0, row = 0, count = 0;
        if (!reader.BigEndian(mode, 1) || !reader.BigEndian(flag, 1) || flag > 1 || !reader.BigEndian(row, 4) ||
            !reader.BigEndian(count, 2))
            return false;
        request.updateMode = static_cast<uint8_t>(mode);
        request.hasRowId = flag == 1;
        request.rowId = static_cast<uint32_t>(row);
        for (uint64_t i = 0; i < count; ++i)
        {
            DatabaseCell cell;
            uint64_t kind = 0;
            if (!reader.Text(cell.columnName) || !reader.BigEndian(kind, 1) || kind > 1)
                return false;
            cell.isNumber = kind == 1;
            if (cell.isNumber)
            {
                if (!reader.BigEndian(value, 8))
                    return false;
                std::memcpy(&cell.number, &value, sizeof(value));
            }
            else if (!reader.BigEndian(value, 4) || !reader.Text(cell.text, value))
                return false;
            request.cells.push_back(std::move(cell));
        }
    }
    return reader.AtEnd();
}

RequestResult LightweightDatabaseClient::QueryTable(const std::vector<uint8_t>& header, const char* tableName,
                                                    const char* password, const SystemAddress& server, bool broadcast)
{
    return SendRequest(*this, MakeRequest(kMessageDatabaseQueryRequest, header, tableName, password), server,
                       broadcast);
}

RequestResult LightweightDatabaseClient::UpdateRow(const std::vector<uint8_t>& header, const char* tableName,
                                                   const char* password, int updateMode, bool hasRowId, uint32_t rowId,
                                                   const std::vector<DatabaseCell>& cells, const SystemAddress& server,
                                                   bool broadcast)
{
    DatabaseRequest request = MakeRequest(kMessageDatabaseUpdateRow, header, tableName, password);
    request.updateMode = static_cast<uint8_t>(updateMode);
    request.hasRowId = hasRowId;
    request.rowId = rowId;
    request.cells = cells;
    return SendRequest(*this, request, server, broadcast);
}

RequestResult LightweightDatabaseClient::RemoveRow(const std::vector<uint8_t>& header, const char* tableName,
                                                   const char* password, uint32_t rowId, const SystemAddress& server,
                                                   bool broadcast)
{
    DatabaseRequest request = MakeRequest(kMessageDatabaseRemoveRow, header, tableName, password);
    request.rowId = rowId;
    return SendRequest(*this, request, server, broadcast);
}
} // namespace netkit
