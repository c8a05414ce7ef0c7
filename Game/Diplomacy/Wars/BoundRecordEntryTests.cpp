// The record attached to a running operation: its saved form and the two lists it builds from the
// operation's sides.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Game/Diplomacy/Wars/BoundRecordEntry.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"

namespace boundrecordentrytests
{
using Game::BinaryReader;
using Game::BinaryWriter;
using Game::BoundRecordEntry;

class BoundRecordEntryTest : public wartests::WarOperationTest
{
};

TEST_F(BoundRecordEntryTest, TheSavedFormRestoresTheValuesWithoutAHolder)
{
    BoundRecordEntry* saved = BoundRecordEntry::New();
    // A negative integer shows that the sign survives, and 2.5 and -0.125 are exact in binary, so
    // the restored floats can be compared with plain equality.
    saved->SetFlags(-7);
    saved->SetFirstValue(2.5f);
    saved->SetSecondValue(-0.125f);
    BinaryWriter writer;
    saved->Write(writer);
    // 4 + 4 + 4 bytes: the version, the holder and the lists take no room in the saved form.
    ASSERT_EQ(12u, writer.Bytes().size()) << "an integer and two floats";

    BinaryReader reader(writer.Bytes());
    const BoundRecordEntry* restored = BoundRecordEntry::Read(reader);
    ASSERT_NE(nullptr, restored);
    EXPECT_FALSE(reader.Failed());
    // The version comes from the member's initialiser when Read creates the object, not from the
    // stream.
    EXPECT_EQ(BoundRecordEntry::kVersion, restored->GetVersion());
    EXPECT_EQ(1, restored->GetVersion());
    EXPECT_EQ(-7, restored->GetFlags());
    EXPECT_EQ(2.5f, restored->GetFirstValue());
    EXPECT_EQ(-0.125f, restored->GetSecondValue());
    EXPECT_EQ(nullptr, restored->GetHolder());
    EXPECT_EQ(nullptr, restored->GetLink());
    EXPECT_TRUE(restored->GetFirstList().empty());
    EXPECT_EQ(1, BoundRecordEntry::New()->GetVersion());
}

TEST_F(BoundRecordEntryTest, ABrokenSavedFormGivesNoRecord)
{
    BinaryWriter writer;
    BoundRecordEntry::New()->Write(writer);
    const std::vector<uint8_t> whole(writer.Bytes().begin(), writer.Bytes().end());
    // 11 of the 12 bytes remain, so the flags and the first float still read and the failure comes
    // from the second float.
    const std::vector<uint8_t> truncated(whole.begin(), whole.end() - 1);
    BinaryReader shortReader(truncated);
    EXPECT_EQ(nullptr, BoundRecordEntry::Read(shortReader));
    EXPECT_TRUE(shortReader.Failed());

    std::vector<uint8_t> notANumber = whole;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Offset 8 is past the flags (bytes 0 to 3) and the first float (bytes 4 to 7), so the second
    // value becomes the NaN while the length stays right.
    std::memcpy(notANumber.data() + 8, &nan, sizeof nan);
    BinaryReader nanReader(notANumber);
    EXPECT_EQ(nullptr, BoundRecordEntry::Read(nanReader));
    EXPECT_TRUE(nanReader.Failed());
}

TEST_F(BoundRecordEntryTest, RefreshListsTheUnitsTheActingSideAndItsOpponentReserve)
{
    // Launching from both sides in turn shows that the first list follows the launching side, not
    // the front's first side.
    for (Game::FrontSide* acting : {front->GetFirstSide(), front->GetSecondSide()})
    {
        Game::WarOperation* operation = Launch(acting);
        ASSERT_NE(nullptr, operation);
        BoundRecordEntry* entry = BoundRecordEntry::New(operation);
        EXPECT_EQ(operation, entry->GetHolder());
        EXPECT_EQ(front, entry->GetLink());
        // No Refresh call is needed before this, because New with a holder has already built both
        // lists.
        ASSERT_EQ(1u, entry->GetFirstList().size());
        ASSERT_EQ(1u, entry->GetSecondList().size());
        EXPECT_EQ(acting->GetForces()->FindEntry(infantry), entry->GetFirstList()[0]->entry);
        EXPECT_EQ(4, entry->GetFirstList()[0]->committed);
        EXPECT_EQ(acting->GetOpponent()->GetForces()->FindEntry(infantry), entry->GetSecondList()[0]->entry);
        EXPECT_EQ(4, entry->GetSecondList()[0]->committed);

        // Released units leave the lists at the next refresh.
        operation->Release();
        entry->Refresh();
        EXPECT_TRUE(entry->GetFirstList().empty());
        EXPECT_TRUE(entry->GetSecondList().empty());
        // Takes the released operation off its side before the loop launches one for the other
        // side.
        acting->SetActiveOperation(nullptr);
    }
}
} // namespace boundrecordentrytests
