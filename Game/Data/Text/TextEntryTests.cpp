// Text entries resolved from the text table or taken literally, an unknown mode keeping the text it had,
// and the list that resolves them all, reachable through its instance once it started.

#include <gtest/gtest.h>

#include <iterator>

#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextEntry.h"
#include "Game/Data/Text/TextTableTestSupport.h"

namespace textentrytests
{
using Game::TextEntry;
using texttabletestsupport::Utf8;

class TextEntryTest : public texttabletestsupport::TextTableEngineTest
{
protected:
    void SetUp() override
    {
        TextTableEngineTest::SetUp();
        NovaBehaviour& native = Make(Game::TextTable::StaticClass(), false, "Texts");
        auto* table = static_cast<Game::TextTable*>(native.GetInstance());
        // Only "front.title" has a text, which leaves "missing.key" to show what an absent key
        // gives.
        table->texts = Game::TextDictionary::New();
        table->texts->Add(scriptrt::StringNew("front.title"), scriptrt::StringNew("The front"));
        // Key entries look their text up in the current table, so this must be set before
        // ResolveAll runs.
        Game::TextTable::SetInstance(table);
    }
};

TEST_F(TextEntryTest, AKeyIsLookedUpALiteralKeptAndAnyOtherModeKeepsItsText)
{
    NovaBehaviour& native = Make(Game::TextEntryList::StaticClass(), false, "Entries");
    auto* list = static_cast<Game::TextEntryList*>(native.GetInstance());
    // Start is called by hand because it is what records the list as the instance that the next
    // line asks for.
    list->Start();
    ASSERT_EQ(list, Game::TextEntryList::GetInstance());
    // "front.title" appears under four modes, so only the mode can explain the different results.
    // Modes 2 and -1 lie on either side of the two known ones.
    const struct
    {
        int32_t mode;
        const char* source;
        const char* resolved;
    } cases[] = {{TextEntry::kKeyMode, "front.title", "The front"},
                 {TextEntry::kKeyMode, "missing.key", "missing.key"},
                 {TextEntry::kLiteralMode, "front.title", "front.title"},
                 {2, "front.title", "before"},
                 {-1, "front.title", "before"}};
    for (const auto& c : cases)
    {
        TextEntry* entry = TextEntry::New(c.mode, scriptrt::StringNew(c.source));
        // The marker makes an untouched entry visible: a mode that resolves nothing still shows
        // "before", while both known modes overwrite it.
        entry->resolvedText = scriptrt::StringNew("before");
        // New has to hand out an entry whose line list exists and is empty, whatever the mode.
        ASSERT_NE(nullptr, entry->GetLines());
        EXPECT_EQ(0, entry->GetLines()->Count());
        list->GetEntries()->Add(entry);
    }
    Game::TextEntryList::GetInstance()->ResolveAll();
    // Row i matches entry i because the entries were appended in row order to a list that held
    // none before.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].resolved, Utf8((*list->GetEntries())[static_cast<int32_t>(i)]->GetResolvedText()))
            << "mode " << cases[i].mode << " " << cases[i].source;
}
} // namespace textentrytests
