// Cultures: their binary record (alpha read back as 1, a record cut short refused whole) and the link to
// their civilisation (none from a read record, the database's first for a key that names none).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace culturerecordstests
{
using namespace worldtestsupport;
using Game::BinaryReader;
using Game::BinaryWriter;
using Game::NamedDefinition;

// Supplies a fully filled culture and its bytes, so a test can damage a copy of the bytes and
// compare the outcome with known values.
class CultureRecordsTest : public WorldEngineTest
{
protected:
    static NamedDefinition* Culture(const char* key, const char* civilisation)
    {
        NamedDefinition* culture = NewRecord<NamedDefinition>(key);
        culture->nameKey = Text("culture.name");
        culture->civilisationKey = Text(civilisation);
        culture->value = -42;
        // The alpha of 0.1 is neither the default nor the 1 that a read sets, so a test can tell a
        // kept colour from a read one. The other three parts are exact in binary and can be
        // compared with plain equality.
        culture->colour = {0.25f, 0.5f, 0.75f, 0.1f};
        return culture;
    }
    // Copies the bytes out, since the writer that holds them ends with this call.
    static std::vector<uint8_t> BytesOf(const NamedDefinition& culture)
    {
        BinaryWriter writer;
        culture.Write(writer);
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }
};

TEST_F(CultureRecordsTest, ARecordReadsBackWithEveryFieldAndAlphaOne)
{
    const std::vector<uint8_t> bytes = BytesOf(*Culture("c9", "north"));
    BinaryReader reader(bytes);
    // Starts under another key, so the match below shows that Read replaced it.
    NamedDefinition* back = NewRecord<NamedDefinition>("old");
    ASSERT_TRUE(back->Read(reader));
    // Nothing left over means Read takes exactly as many bytes as Write makes, which records
    // stored one after another depend on.
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ("c9", Utf8(back->key));
    EXPECT_EQ("culture.name", Utf8(back->nameKey));
    EXPECT_EQ("north", Utf8(back->civilisationKey));
    EXPECT_EQ(-42, back->value);
    EXPECT_EQ(0.25f, back->colour.r);
    EXPECT_EQ(0.5f, back->colour.g);
    EXPECT_EQ(0.75f, back->colour.b);
    EXPECT_EQ(1.0f, back->colour.a);
    EXPECT_EQ(nullptr, back->GetCivilisation()) << "only the index links a civilisation";
    // The two records differ in alpha (0.1 and 1), yet their bytes agree because alpha is never
    // written.
    EXPECT_EQ(bytes, BytesOf(*back));
}

TEST_F(CultureRecordsTest, ATextLongerThanTheBytesLeftOrACutRecordIsRefusedWhole)
{
    std::vector<uint8_t> bytes = BytesOf(*Culture("c9", "north"));
    std::vector<uint8_t> longKey = bytes;
    longKey[0] = 0x7F;                           // the key's length: far more than the record holds
    const std::vector<uint8_t> endless(6, 0xFF); // a length whose groups never end
    std::vector<uint8_t> cut = bytes;
    // Only the last byte of the blue value is lost, so everything before it still reads well. This
    // is the case that would expose a Read that assigned members as it went.
    cut.pop_back();
    for (const std::vector<uint8_t>& damaged : {longKey, endless, cut})
    {
        NamedDefinition* culture = Culture("kept", "south");
        BinaryReader reader(damaged);
        EXPECT_FALSE(culture->Read(reader));
        EXPECT_TRUE(reader.Failed());
        EXPECT_EQ("kept", Utf8(culture->key));
        EXPECT_EQ("south", Utf8(culture->civilisationKey));
        EXPECT_EQ(-42, culture->value);
        // A successful read would have set the alpha to 1.
        EXPECT_EQ(0.1f, culture->colour.a);
    }
}

TEST_F(CultureRecordsTest, ANationDefinitionCarriesItsCulturesWholeAndRefusesAForgedCount)
{
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->key = Text("n1");
    definition->traits.push_back(Culture("c1", "north"));
    definition->traits.push_back(Culture("c2", "south"));
    BinaryWriter writer;
    definition->Write(writer);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    BinaryReader reader(bytes);
    Game::NationDefinition* back = Game::NationDefinition::New();
    back->Read(reader);
    // Fatal checks, because the lines after them index into the traits.
    ASSERT_FALSE(reader.Failed());
    ASSERT_EQ(2u, back->traits.size());
    EXPECT_EQ("south", Utf8(back->traits[1]->civilisationKey));
    EXPECT_EQ("culture.name", Utf8(back->traits[1]->nameKey));
    EXPECT_EQ(0.75f, back->traits[1]->colour.b);

    // The count sits right before the first record: a count the bytes left cannot hold fails the read.
    const std::vector<uint8_t> first = BytesOf(*definition->traits[0]);
    // Finds the first culture by its own bytes, so the test need not know the layout of the nation
    // fields in front of it.
    const auto at = std::search(bytes.begin(), bytes.end(), first.begin(), first.end());
    ASSERT_NE(bytes.end(), at);
    // Steps back over the four bytes of the count.
    const size_t count = static_cast<size_t>(at - bytes.begin()) - 4;
    // Overwrites the first two of those bytes; taken as little-endian, the count goes from 2 to
    // 65535.
    bytes[count] = 0xFF;
    bytes[count + 1] = 0xFF;
    BinaryReader forged(bytes);
    Game::NationDefinition::New()->Read(forged);
    EXPECT_TRUE(forged.Failed());
}

TEST_F(CultureRecordsTest, AKeyThatNamesNoCivilisationIsLoggedAndTakesTheFirst)
{
    Game::DefinitionDatabase* database = NewSmallDatabase();
    NamedDefinition* stray = Culture("c3", "atlantis");
    // Added before the index is made, because making the index is what links the cultures.
    database->namedDefinitions->Add(stray);
    LogCapture log;
    Game::WorldIndex* index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
    EXPECT_EQ((*database->civilisations)[0], stray->GetCivilisation());
    EXPECT_EQ(1u, log.CountOf("world index: the culture \"c3\" names no civilisation; it takes the first"));
    // The culture c2, whose key does name a civilisation, keeps its own link beside the stray one.
    EXPECT_EQ(index->FindCivilisation(Text("south")), index->FindByName(Text("c2"))->GetCivilisation());
}
} // namespace culturerecordstests
