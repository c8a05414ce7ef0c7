// A keyed display text takes its key's table text and keeps what it has when the table gives the empty
// text; a titled record's display form.

#include <gtest/gtest.h>

#include "Game/Data/Text/KeyedDisplayText.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTableTestSupport.h"
#include "Game/Data/Text/TitledRecord.h"

namespace keyeddisplaytexttests
{
using texttabletestsupport::Utf8;

class KeyedDisplayTextTest : public texttabletestsupport::TextTableEngineTest
{
protected:
    void SetUp() override
    {
        TextTableEngineTest::SetUp();
        NovaBehaviour& native = Make(Game::TextTable::StaticClass(), false, "Texts");
        auto* table = static_cast<Game::TextTable*>(native.GetInstance());
        // The dictionary is filled by hand, so no language entry and no table file takes part in
        // these tests.
        table->texts = Game::TextDictionary::New();
        table->texts->Add(scriptrt::StringNew("front.title"), scriptrt::StringNew("The front"));
        table->texts->Add(scriptrt::StringNew("blank"), scriptrt::StringNew(""));
        // Localize reaches the table through the current instance, so the hand-filled table has to
        // be made current first.
        Game::TextTable::SetInstance(table);
    }
};

TEST_F(KeyedDisplayTextTest, LocalizeTakesTheKeysTextUnlessItIsEmpty)
{
    // Each row starts from the text "before". "front.title" is found and replaces it; "blank" is
    // found but empty; three spaces trim to the empty key, which the table answers with the empty
    // text; a null key returns ahead of the lookup.
    const struct
    {
        const char* key;
        const char* shown;
    } cases[] = {{"front.title", "The front"}, {"blank", "before"}, {"   ", "before"}, {nullptr, "before"}};
    for (const auto& c : cases)
    {
        Game::KeyedDisplayText* text = Game::KeyedDisplayText::New(
            c.key != nullptr ? scriptrt::StringNew(c.key) : nullptr, scriptrt::StringNew("before"));
        text->Localize();
        EXPECT_EQ(c.shown, Utf8(text->text)) << (c.key != nullptr ? c.key : "no key");
    }
}

TEST_F(KeyedDisplayTextTest, ATitledRecordShowsItsTitleInTheFixedForm)
{
    auto* record = static_cast<Game::TitledRecord*>(scriptrt::ObjectNew(Game::TitledRecord::StaticClass()));
    EXPECT_EQ("[]", Utf8(record->GetDisplayText())) << "no title";
    // The title itself contains slot syntax, which shows that the brackets are put around it
    // without the title being read as a format.
    record->title = scriptrt::StringNew("Coast {0}");
    EXPECT_EQ("[Coast {0}]", Utf8(record->GetDisplayText())) << "a slot in the title stays";
    EXPECT_EQ(Game::UntitledText::kText, Utf8(Game::UntitledText::GetText()));
}
} // namespace keyeddisplaytexttests
