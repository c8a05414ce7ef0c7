// A text-key entry: a new one's defaults, and Localize with and without a table (the key itself without).
#include <gtest/gtest.h>

#include "Game/Data/Text/TextKeyEntry.h"
#include "Game/Data/Text/TextTableTestSupport.h"

namespace textkeyentrytests
{
using texttabletestsupport::Utf8;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class TextKeyEntryTest : public texttabletestsupport::TextTableEngineTest
{
};

TEST_F(TextKeyEntryTest, ANewEntryHasTheEmptyKeyAndNumberThirty)
{
    Game::TextKeyEntry* entry = Game::TextKeyEntry::New();
    EXPECT_EQ("", Utf8(entry->textKey));
    // The number is written out rather than taken from kDefaultNumber, so a changed default fails
    // here.
    EXPECT_EQ(30, entry->number);
    EXPECT_EQ(nullptr, entry->text);
}

TEST_F(TextKeyEntryTest, LocalizeTakesTheTablesTextAndTheKeyItselfWithoutATable)
{
    // The row has the key before the tab and its text after it, so "greeting" gives "Hello".
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "greeting\tHello\n")})});
    // "greeting" runs both with and without the table, and its two different results tell the two
    // paths apart. The empty key stays empty without a table.
    struct Case
    {
        const char* key;
        bool withTable;
        const char* text;
    } cases[] = {{"greeting", true, "Hello"}, {"greeting", false, "greeting"}, {"", false, ""}};
    for (const Case& c : cases)
    {
        Game::TextKeyEntry* entry = Game::TextKeyEntry::New();
        entry->textKey = scriptrt::StringNew(c.key);
        entry->Localize(c.withTable ? table : nullptr);
        EXPECT_EQ(c.text, Utf8(entry->text)) << c.key << " table " << c.withTable;
    }
}
} // namespace textkeyentrytests
