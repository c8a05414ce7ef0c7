/*
 * Checks the table's wire form from three sides: a round trip, tables that must be refused when
 * written, and damaged bytes that must be refused when read. One sample table feeds them all, and
 * the damaged inputs are made by altering its serialized bytes or written out by hand.
 */
#include <gtest/gtest.h>

#include "Shims/NetKit/DataTable.h"

namespace netkit
{
namespace
{
DataTable HostList()
{
    DataTable table;
    table.columns = {{"NAME", CellKind::kText}, {"PORT", CellKind::kNumber}, {"ADDR", CellKind::kBinary}};
    // The explicit length of 4 is needed because the bytes contain zeros, at which a string built
    // from the bare literal would stop.
    DataTableRow first{7, {{true, 0, "host one"}, {true, 25000.0, ""}, {true, 0, std::string("\x7F\0\0\x01", 4)}}};
    DataTableRow second{9, {{false, 0, ""}, {true, -1.5, ""}, {false, 0, ""}}};
    table.rows = {first, second};
    return table;
}
} // namespace

TEST(NetKitDataTable, ATableRoundTripsWithEmptyCellsNumbersTextsAndBytes)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SerializeTable(HostList(), bytes));
    DataTable read;
    ASSERT_TRUE(DeserializeTable(bytes.data(), bytes.size(), read));
    ASSERT_EQ(read.columns.size(), 3u);
    EXPECT_EQ(read.columns[2].name, "ADDR");
    EXPECT_EQ(read.columns[2].kind, CellKind::kBinary);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].rowId, 7u);
    EXPECT_EQ(read.rows[0].cells[0].bytes, "host one");
    EXPECT_EQ(read.rows[0].cells[1].number, 25000.0);
    EXPECT_EQ(read.rows[0].cells[2].bytes.size(), 4u);
    EXPECT_FALSE(read.rows[1].cells[0].present);
    EXPECT_EQ(read.rows[1].cells[1].number, -1.5);

    DataTable empty;
    // Serializing appends, so the earlier table's bytes have to go first.
    bytes.clear();
    ASSERT_TRUE(SerializeTable(empty, bytes));
    // Two bytes of column count and four of row count.
    EXPECT_EQ(bytes.size(), 6u);
    // The target still holds the first table, so this also shows that reading replaces old
    // contents.
    EXPECT_TRUE(DeserializeTable(bytes.data(), bytes.size(), read));
    EXPECT_TRUE(read.columns.empty() && read.rows.empty());
}

TEST(NetKitDataTable, TablesWithoutAWireFormAreRefusedWhole)
{
    DataTable longName = HostList();
    longName.columns[0].name = std::string(256, 'n');
    DataTable shortRow = HostList();
    shortRow.rows[1].cells.pop_back();
    for (const DataTable& table : {longName, shortRow})
    {
        // The two bytes already present must be all that remains, which would expose a partial
        // write.
        std::vector<uint8_t> bytes{1, 2};
        EXPECT_FALSE(SerializeTable(table, bytes));
        EXPECT_EQ(bytes.size(), 2u);
    }
}

TEST(NetKitDataTable, CutPaddedOrDamagedBytesGiveAnEmptyTable)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(SerializeTable(HostList(), good));
    std::vector<std::vector<uint8_t>> damaged;
    // Takes every proper prefix, from no bytes to all but the last.
    for (size_t cut = 0; cut < good.size(); ++cut)
        damaged.emplace_back(good.begin(), good.begin() + cut);
    damaged.push_back(good);
    damaged.back().push_back(0);
    std::vector<uint8_t> badKind = good;
    // Skips the column count (2), the name's length (1) and "NAME" (4), landing on index 7.
    badKind[2 + 1 + 4] = 9; // the first column's kind
    damaged.push_back(badKind);
    // Counts far beyond the bytes: nothing is made for them.
    damaged.push_back({0xFF, 0xFF, 0, 0, 0, 0});
    // Even without columns a row needs 4 bytes for its id, and none are left here.
    damaged.push_back({0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    for (const std::vector<uint8_t>& bytes : damaged)
    {
        // Starts filled, so an empty result proves that the failed read cleared it.
        DataTable table = HostList();
        EXPECT_FALSE(DeserializeTable(bytes.data(), bytes.size(), table)) << bytes.size();
        EXPECT_TRUE(table.columns.empty() && table.rows.empty());
    }
}
} // namespace netkit
