#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The table a lightweight database answers a query with: named columns of numbers, texts or bytes, and
// rows of cells (a cell may be empty), each row with its identifier. Its wire form:
//   [column count, 16 bits] per column: [name length, 8 bits][name][kind, 8 bits]
//   [row count, 32 bits] per row: [row id, 32 bits] per column: [present, 8 bits] and, when present,
//   a number as the 64 bits of its double, or [length, 32 bits][bytes]
// Integers most significant byte first.
namespace netkit
{
enum class CellKind : uint8_t
{
    kNumber = 0,
    kText = 1,
    kBinary = 2,
};

struct DataTableColumn
{
    std::string name;
    CellKind kind = CellKind::kNumber;
};

struct DataTableCell
{
    bool present = false;
    double number = 0;
    std::string bytes; // text or binary
};

struct DataTableRow
{
    uint32_t rowId = 0;
    std::vector<DataTableCell> cells; // one per column
};

struct DataTable
{
    std::vector<DataTableColumn> columns;
    std::vector<DataTableRow> rows;
};

// False for a table that has no wire form (a name over 255 bytes, more than 65535 columns, a row whose
// cell count is not the column count); `out` is then unchanged.
bool SerializeTable(const DataTable& table, std::vector<uint8_t>& out);
// False for cut, padded or damaged bytes; `table` is then empty.
bool DeserializeTable(const uint8_t* data, size_t length, DataTable& table);
} // namespace netkit
