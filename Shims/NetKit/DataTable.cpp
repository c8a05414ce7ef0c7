/*
 * Writes a table to its big-endian wire form and reads it back, refusing input that does not fit
 * the form exactly. Writing validates the whole table before appending anything. Reading goes
 * through a bounds-checked cursor, and counts are weighed against the bytes left before memory is
 * reserved for them. The column kinds, read first, decide how the cells of later rows are decoded.
 */
#include "Shims/NetKit/DataTable.h"

#include <cstring>

#include "Shims/NetKit/Internal/ByteOrder.h"

namespace netkit
{
namespace
{
// A cursor over borrowed bytes, which must outlive it. The position never passes the length, so
// the subtraction in Remaining cannot wrap, and a failed read moves nothing.
class Reader
{
public:
    Reader(const uint8_t* data, size_t length) : m_Data(data), m_Length(length) {}

    size_t Remaining() const { return m_Length - m_At; }
    bool Read(int bytes, uint64_t& value)
    {
        if (Remaining() < static_cast<size_t>(bytes))
            return false;
        value = ReadBigEndian(m_Data + m_At, bytes);
        m_At += static_cast<size_t>(bytes);
        return true;
    }
    bool ReadBytes(size_t count, std::string& out)
    {
        if (Remaining() < count)
            return false;
        out.assign(reinterpret_cast<const char*>(m_Data + m_At), count);
        m_At += count;
        return true;
    }

private:
    const uint8_t* m_Data;
    size_t m_Length;
    size_t m_At = 0;
};

bool ReadTable(Reader& reader, DataTable& table)
{
    uint64_t columnCount = 0;
    // Every column takes at least two bytes: the count is bounded by what is left before anything is made.
    if (!reader.Read(2, columnCount) || columnCount * 2 > reader.Remaining())
        return false;
    table.columns.resize(columnCount);
    for (DataTableColumn& column : table.columns)
    {
        uint64_t nameLength = 0;
        uint64_t kind = 0;
        // The order matters: the name's length must be read before the name, and the kind follows
        // it. A kind beyond the last enumerator is refused before the cast.
        if (!reader.Read(1, nameLength) || !reader.ReadBytes(nameLength, column.name) || !reader.Read(1, kind) ||
            kind > static_cast<uint64_t>(CellKind::kBinary))
            return false;
        column.kind = static_cast<CellKind>(kind);
    }
    uint64_t rowCount = 0;
    // A row takes at least 4 bytes for its id and one presence byte per column, so 3 rows of 2
    // columns need 18 bytes. With a 32-bit row count and a 16-bit column count the product fits in
    // 64 bits.
    if (!reader.Read(4, rowCount) || rowCount * (4 + columnCount) > reader.Remaining())
        return false;
    table.rows.resize(rowCount);
    for (DataTableRow& row : table.rows)
    {
        uint64_t rowId = 0;
        if (!reader.Read(4, rowId))
            return false;
        row.rowId = static_cast<uint32_t>(rowId);
        row.cells.resize(columnCount);
        for (size_t c = 0; c < columnCount; ++c)
        {
            DataTableCell& cell = row.cells[c];
            uint64_t present = 0;
            // Presence is exactly 0 or 1; any other byte counts as damage.
            if (!reader.Read(1, present) || present > 1)
                return false;
            cell.present = present == 1;
            if (!cell.present)
                continue;
            if (table.columns[c].kind == CellKind::kNumber)
            {
                uint64_t bits = 0;
                if (!reader.Read(8, bits))
                    return false;
                // Copies the bit pattern into the double, so the value survives unchanged without
                // a numeric conversion.
                std::memcpy(&cell.number, &bits, sizeof(bits));
                continue;
            }
            uint64_t length = 0;
            if (!reader.Read(4, length) || !reader.ReadBytes(length, cell.bytes))
                return false;
        }
    }
    // Bytes left over after the last row make the table invalid.
    return reader.Remaining() == 0;
}
} // namespace

bool SerializeTable(const DataTable& table, std::vector<uint8_t>& out)
{
    // All checks come before the first append, which is what keeps out unchanged on refusal. The
    // limits are the widest values the count and length fields can hold.
    if (table.columns.size() > 0xFFFF || table.rows.size() > 0xFFFFFFFFu)
        return false;
    for (const DataTableColumn& column : table.columns)
        if (column.name.size() > 0xFF)
            return false;
    for (const DataTableRow& row : table.rows)
    {
        if (row.cells.size() != table.columns.size())
            return false;
        for (const DataTableCell& cell : row.cells)
            if (cell.bytes.size() > 0xFFFFFFFFu)
                return false;
    }
    AppendBigEndian(out, table.columns.size(), 2);
    for (const DataTableColumn& column : table.columns)
    {
        out.push_back(static_cast<uint8_t>(column.name.size()));
        out.insert(out.end(), column.name.begin(), column.name.end());
        out.push_back(static_cast<uint8_t>(column.kind));
    }
    AppendBigEndian(out, table.rows.size(), 4);
    for (const DataTableRow& row : table.rows)
    {
        AppendBigEndian(out, row.rowId, 4);
        for (size_t c = 0; c < row.cells.size(); ++c)
        {
            const DataTableCell& cell = row.cells[c];
            out.push_back(cell.present ? 1 : 0);
            if (!cell.present)
                continue;
            // The column's kind, not the cell's contents, picks the field written: bytes set in a
            // number cell are left out.
            if (table.columns[c].kind == CellKind::kNumber)
            {
                uint64_t bits = 0;
                std::memcpy(&bits, &cell.number, sizeof(bits));
                AppendBigEndian(out, bits, 8);
                continue;
            }
            AppendBigEndian(out, cell.bytes.size(), 4);
            out.insert(out.end(), cell.bytes.begin(), cell.bytes.end());
        }
    }
    return true;
}

bool DeserializeTable(const uint8_t* data, size_t length, DataTable& table)
{
    table = DataTable{};
    // Null data is treated as zero bytes, so the first read fails and the call returns false.
    Reader reader(data, data != nullptr ? length : 0);
    if (ReadTable(reader, table))
        return true;
    // A failure midway leaves columns or rows partly filled; they are dropped so the caller sees
    // an empty table.
    table = DataTable{};
    return false;
}
} // namespace netkit
