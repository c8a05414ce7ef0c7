// The record a nation's kind-21 module keeps for each other nation: its clamped total and share, its
// binary form, the capital check, and the module's flags and state hash over the records.

#include <tuple>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/NationFactorRecord.h"
#include "Testing/LogCapture.h"

namespace nationfactorrecordtests
{
using Game::BinaryReader;
using Game::BinaryWriter;
using Game::NationFactorRecord;
using nationtestsupport::Text;

// Builds a record with no nation and index -1, enough for tests that touch only the values.
Game::NationFactorRecord* FactorRecordWith(float a, float b, float c, float d)
{
    NationFactorRecord* record = NationFactorRecord::New(nullptr, -1);
    record->SetFactorA(a);
    record->SetFactorB(b);
    record->SetFactorC(c);
    record->SetFactorD(d);
    return record;
}

TEST(NationFactorRecord, TheTotalSumsTheFourFactorsWithinZeroAndOne)
{
    struct Case
    {
        float a, b, c, d;
        float expected;
    };
    // The cases cover both limits, a sum of zero, a sum inside the range and a factor that is not
    // a number, which makes the whole sum NaN and so counts as 0.
    const Case cases[] = {
        {0.5f, 0.4f, 0.3f, -0.1f, 1.0f},                                     // 1.1, clamped
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},     {0.2f, -0.5f, 0.1f, 0.0f, 0.0f}, // a negative sum
        {0.25f, 0.25f, 0.0f, 0.25f, 0.75f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FactorRecordWith(c.a, c.b, c.c, c.d)->GetTotal())
            << c.a << " " << c.b << " " << c.c << " " << c.d;
    // The flag and the share stay out of it.
    NationFactorRecord* record = FactorRecordWith(0.1f, 0.0f, 0.0f, 0.0f);
    record->SetFlag(true);
    record->SetShare(1.0f);
    // Exact equality holds because adding zeros to 0.1f does not round.
    EXPECT_EQ(0.1f, record->GetTotal());
}

TEST(NationFactorRecord, TheShareIsClampedToZeroAndOne)
{
    // Values beyond either limit, one inside, one on the upper limit and NaN, paired with what the
    // setter must store.
    const std::pair<float, float> cases[] = {
        {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [given, stored] : cases)
    {
        NationFactorRecord* record = NationFactorRecord::New(nullptr, -1);
        record->SetShare(given);
        EXPECT_EQ(stored, record->GetShare()) << given;
    }
}

TEST(NationFactorRecord, WriteThenReadRestoresTheSixValuesWithTheShareBeforeFactorD)
{
    // These values are sums of powers of two, so they compare exactly after the round trip. Factor
    // A, B and C differ from one another, which would reveal a swapped order, and 2.0 shows that a
    // factor is not clamped.
    NationFactorRecord* saved = FactorRecordWith(0.5f, -0.25f, 2.0f, 0.125f);
    saved->SetFlag(true);
    saved->SetShare(0.75f);
    BinaryWriter writer;
    saved->Write(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    // Five floats of 4 bytes and 1 byte for the flag give 21. The three factors fill bytes 0 to
    // 11, the flag is byte 12, the share starts at 13 and factorD at 17.
    ASSERT_EQ(21u, bytes.size()) << "five floats and a one-byte flag";
    float share = 0.0f;
    float factorD = 0.0f;
    // Copied with memcpy because offset 13 is not aligned for a float.
    std::memcpy(&share, bytes.data() + 13, sizeof share);
    std::memcpy(&factorD, bytes.data() + 17, sizeof factorD);
    EXPECT_EQ(1, bytes[12]) << "the flag after the three factors";
    EXPECT_EQ(0.75f, share);
    EXPECT_EQ(0.125f, factorD);

    // Index 4 is neither the default -1 nor part of the bytes, so finding it afterwards proves
    // that Read left it alone.
    NationFactorRecord* restored = NationFactorRecord::New(nullptr, 4);
    BinaryReader reader(bytes);
    restored->Read(reader);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(0.5f, restored->GetFactorA());
    EXPECT_EQ(-0.25f, restored->GetFactorB());
    EXPECT_EQ(2.0f, restored->GetFactorC());
    EXPECT_TRUE(restored->GetFlag());
    EXPECT_EQ(0.75f, restored->GetShare());
    EXPECT_EQ(0.125f, restored->GetFactorD());
    EXPECT_EQ(4, restored->GetNationIndex()) << "the index is the module's to store";
}

TEST(NationFactorRecord, AReadOfBrokenBytesChangesNothing)
{
    BinaryWriter writer;
    FactorRecordWith(0.5f, 0.5f, 0.5f, 0.5f)->Write(writer);
    const std::vector<uint8_t> whole(writer.Bytes().begin(), writer.Bytes().end());
    std::vector<uint8_t> infinite = whole;
    const float inf = std::numeric_limits<float>::infinity();
    // Offset 17 is factorD, the last value. The five before it read well, so the test would notice
    // a Read that stored values as it went.
    std::memcpy(infinite.data() + 17, &inf, sizeof inf);
    std::vector<uint8_t> wideShare = whole;
    const float two = 2.0f;
    // Offset 13 is the share. A finite 2.0 is no broken input and is limited to 1.0 rather than
    // refused.
    std::memcpy(wideShare.data() + 13, &two, sizeof two);
    // Dropping 2 of the 21 bytes leaves 19, which ends in the middle of factorD.
    const std::vector<uint8_t> truncated(whole.begin(), whole.end() - 2);

    const std::vector<uint8_t>* brokenForms[] = {&infinite, &truncated};
    for (const std::vector<uint8_t>* broken : brokenForms)
    {
        // The starting 0.1 differs from the 0.5 in the bytes, so any value taken over would show.
        // The first and the last factor are compared as samples.
        NationFactorRecord* record = FactorRecordWith(0.1f, 0.1f, 0.1f, 0.1f);
        BinaryReader reader(*broken);
        record->Read(reader);
        EXPECT_TRUE(reader.Failed());
        EXPECT_EQ(0.1f, record->GetFactorA());
        EXPECT_EQ(0.1f, record->GetFactorD());
    }
    NationFactorRecord* clamped = NationFactorRecord::New(nullptr, -1);
    BinaryReader reader(wideShare);
    clamped->Read(reader);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(1.0f, clamped->GetShare()) << "the setter's clamp";
}

// Nations a (p1) and b (p2), each with its kind-21 module.
class NationFactorRecordModuleTest : public nationtestsupport::NationWorldTest
{
protected:
    // The base class sets up first, then the two nations are made and the module is looked up
    // through nation a, which is therefore its owner in these tests.
    void SetUp() override
    {
        NationWorldTest::SetUp();
        std::tie(a, b) = MakeTwoNationWorld();
        module = Game::KindTwentyOneModule::Of(a->GetStateSet()->GetKind21Module());
        ASSERT_NE(nullptr, module);
    }

    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
    Game::KindTwentyOneModule* module = nullptr;
};

TEST_F(NationFactorRecordModuleTest, TheCapitalCheckWarnsOnlyWithoutACapitalView)
{
    NationFactorRecord* record = module->GetOrAddRecord(b);
    // The name is set so that the expected warning line can be matched in full.
    b->GetDefinition()->displayName = Text("Bravia");
    LogCapture log;
    record->CheckCapital();
    EXPECT_EQ(0u, log.Count());
    // The same record is checked again after the capital view is taken away, so the view is the
    // only difference between silence and one warning.
    b->SetCapitalView(nullptr);
    record->CheckCapital();
    EXPECT_EQ(1u,
              nationtestsupport::CountFirstLines(log, std::string(Game::Keys::kFactorRecordWithoutCapital) + "Bravia"));
}

TEST_F(NationFactorRecordModuleTest, TheModuleKeepsOneRecordPerOtherNation)
{
    EXPECT_EQ(nullptr, module->GetOrAddRecord(a)) << "never the owner";
    EXPECT_EQ(nullptr, module->GetOrAddRecord(nullptr));
    NationFactorRecord* record = module->GetOrAddRecord(b);
    ASSERT_NE(nullptr, record);
    // Asking again returns the same object, and the count of 1 below confirms that neither the
    // refused calls nor the repeat added a record.
    EXPECT_EQ(record, module->GetOrAddRecord(b));
    EXPECT_EQ(b, record->GetNation());
    EXPECT_EQ(b->GetIndex(), record->GetNationIndex());
    EXPECT_EQ(1u, module->GetRecords().size());

    // The module's flag for a nation is its record's.
    EXPECT_FALSE(module->HasFlagFor(b));
    record->SetFlag(true);
    EXPECT_TRUE(module->HasFlagFor(b));
    module->SetFlagFor(b, false);
    EXPECT_FALSE(record->GetFlag());
    // The owner has no record, so setting a flag for it has no effect.
    module->SetFlagFor(a, true);
    EXPECT_FALSE(module->HasFlagFor(a));
}

TEST_F(NationFactorRecordModuleTest, TheRecordsEnterTheStateHashButNotTheSavedOne)
{
    // Hashes the module twice in its present state, once into a full hash and once into one
    // limited to saved state, so both can be compared before and after a change.
    const auto hashes = [this]
    {
        Game::StateHash whole;
        module->AddToStateHash(whole);
        Game::StateHash saved = Game::StateHash::OfSavedState();
        module->AddToStateHash(saved);
        return std::pair{whole.Value(), saved.Value()};
    };
    NationFactorRecord* record = module->GetOrAddRecord(b);
    const auto before = hashes();
    // One changed factor must alter the full hash, which shows that the records are part of it.
    record->SetFactorC(0.5f);
    const auto after = hashes();
    EXPECT_NE(before.first, after.first);
    EXPECT_EQ(before.second, after.second) << "the kind-21 module is not saved";
}
} // namespace nationfactorrecordtests
