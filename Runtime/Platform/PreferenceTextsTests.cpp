#include <gtest/gtest.h>

#include <string>

#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/PreferenceTexts.h"
#include "Testing/TemporaryFolder.h"

namespace
{
class PreferenceTexts : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-preftexts"));
        PlayerPrefs::SetFilePath(m_Folder.GetPath() + "/prefs");
    }
    void TearDown() override { PlayerPrefs::SetFilePath(""); }

    TemporaryFolder m_Folder;
};

TEST_F(PreferenceTexts, StringsDefaultToEmpty)
{
    EXPECT_EQ(GetPrefsString("name"), "");
    SetPrefsString("name", "Ada");
    EXPECT_EQ(GetPrefsString("name"), "Ada");
}

TEST_F(PreferenceTexts, BooleansAreExactlyYesOrNo)
{
    SetPrefsBool("on", true);
    SetPrefsBool("off", false);
    EXPECT_EQ(GetPrefsString("on"), "yes");
    EXPECT_EQ(GetPrefsString("off"), "no");

    struct Case
    {
        const char* stored; // null: the key is absent
        bool withFalseDefault;
        bool withTrueDefault;
    };
    const Case cases[] = {
        {"yes", true, true}, {"no", false, false}, {"Yes", false, true},  {"NO", false, true},    {"yes ", false, true},
        {"", false, true},   {"1", false, true},   {"true", false, true}, {nullptr, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(absent)");
        PlayerPrefs::SetFilePath(m_Folder.GetPath() + "/prefs");
        if (c.stored != nullptr)
            SetPrefsString("flag", c.stored);
        EXPECT_EQ(GetPrefsBool("flag", false), c.withFalseDefault);
        EXPECT_EQ(GetPrefsBool("flag", true), c.withTrueDefault);
    }
}
} // namespace
