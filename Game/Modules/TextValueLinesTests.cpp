// The value lines that show texts chosen by a source: nothing without a source or at 0, a source that
// shows the line once, the two-text line's choice by the second flag and the five-text line's rows for
// every combination of its count, first and third flags. Without a text table a text is its key.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Modules/DetailTooltipEntry.h"
#include "Game/Modules/TextValueLines.h"

namespace textvaluelinestests
{
using Game::DetailTooltipEntry;
using Game::FiveTextValueLine;
using Game::TwoTextValueLine;
using Game::ValueLineSource;

class TextValueLinesTest : public gametestsupport::GameEngineTest
{
};

std::vector<std::string> RowTexts(const DetailTooltipEntry& entry)
{
    std::vector<std::string> texts;
    for (const auto& [text, value] : entry.rows)
    {
        EXPECT_EQ("", value) << text;
        texts.push_back(text);
    }
    return texts;
}

TEST_F(TextValueLinesTest, ATwoTextLineShowsTheTextOfItsSourcesSecondFlagOnceItHasASource)
{
    TwoTextValueLine* line = TwoTextValueLine::New(3, nullptr);
    line->displayName = scriptrt::StringNew("Treaty");
    DetailTooltipEntry entry;
    entry.title = "kept";
    EXPECT_FALSE(line->FillTooltipLine(entry, true, false)) << "no source";
    line->Store(2.0f);
    EXPECT_FALSE(line->FillTooltipLine(entry, true, false)) << "no source, though a value";
    EXPECT_EQ("kept", entry.title);

    ValueLineSource* source = ValueLineSource::New();
    line->Store(0.0f);
    line->SetSource(source);
    EXPECT_EQ(1.0f, line->value) << "a source shows the line";
    EXPECT_FALSE(line->FillTooltipLine(entry, false, false)) << "hidden by the view";
    ASSERT_TRUE(line->FillTooltipLine(entry, true, false));
    EXPECT_EQ("Treaty", entry.title);
    EXPECT_EQ(std::vector<std::string>{"valueline.clear"}, RowTexts(entry));
    source->secondFlag = true;
    ASSERT_TRUE(line->FillTooltipLine(entry, true, true));
    EXPECT_EQ(std::vector<std::string>{"valueline.set"}, RowTexts(entry)) << "the entry is cleared first";

    line->Store(0.0f);
    EXPECT_FALSE(line->FillTooltipLine(entry, true, false)) << "a value of 0";
}

// A line already showing 1 keeps its text when it gets a source; the copy takes the title and icon only.
TEST_F(TextValueLinesTest, ASourceForALineAtOneLeavesItsTextAndACopyTakesTitleAndIcon)
{
    FiveTextValueLine* line = FiveTextValueLine::New(0, nullptr);
    line->Store(1.0f);
    scriptrt::String* text = line->valueText;
    line->SetSource(ValueLineSource::New());
    EXPECT_EQ(text, line->valueText);

    TwoTextValueLine* other = TwoTextValueLine::New(1, nullptr);
    other->displayName = scriptrt::StringNew("Ties");
    other->decimals = 2;
    other->Store(5.0f);
    line->CopyFrom(*other);
    EXPECT_EQ("Ties", gametestsupport::Utf8(line->displayName));
    EXPECT_EQ(0, line->decimals);
    EXPECT_EQ(1.0f, line->value);
}

TEST_F(TextValueLinesTest, AFiveTextLineWritesTheRowsOfItsSourcesFlags)
{
    struct Case
    {
        bool counted;
        bool first;
        bool third;
        std::vector<std::string> rows;
    };
    const std::string count = "valueline.text1 7";
    const std::string both = "valueline.text2 valueline.text5 valueline.text3";
    const Case cases[] = {
        {false, false, false, {"valueline.text4"}},
        {false, false, true, {"valueline.text3"}},
        {false, true, false, {"valueline.text2"}},
        {false, true, true, {both}},
        {true, false, false, {count}}, // the count row stands in for the fourth text
        {true, false, true, {count, "valueline.text3"}},
        {true, true, false, {count, "valueline.text2"}},
        {true, true, true, {count, both}},
    };
    FiveTextValueLine* line = FiveTextValueLine::New(0, nullptr);
    line->displayName = scriptrt::StringNew("Programme");
    ValueLineSource* source = ValueLineSource::New();
    source->number = 7;
    line->SetSource(source);
    for (const Case& c : cases)
    {
        source->countFlag = c.counted;
        source->firstFlag = c.first;
        source->thirdFlag = c.third;
        for (const bool second : {false, true})
        {
            source->secondFlag = second;
            DetailTooltipEntry entry;
            ASSERT_TRUE(line->FillTooltipLine(entry, true, false));
            EXPECT_EQ("Programme", entry.title);
            EXPECT_EQ(c.rows, RowTexts(entry))
                << "count " << c.counted << " first " << c.first << " third " << c.third << " second " << second;
        }
    }
}
} // namespace textvaluelinestests
