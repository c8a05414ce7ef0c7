/*
 * Checks the font lookup against the fonts really installed on the host, then checks the
 * descriptor conversion with hand-made values that need no installed font.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "Runtime/Platform/SystemFont.h"
#include "Shims/OS/FontDescriptors.h"

namespace
{
TEST(SystemFont, AnInstalledFamilyGivesItsFontFile)
{
    const std::optional<std::string> family = osshim::AnyInstalledFontFamily();
    // A host without fonts cannot exercise the lookup, so the test is skipped instead of failing.
    if (!family)
        GTEST_SKIP() << "no font is installed";
    for (bool bold : {false, true})
    {
        for (bool italic : {false, true})
        {
            const SystemFontInfo info = FindSystemFont(family->c_str(), bold, italic);
            // Only the family must match exactly. The bold and italic flags are not compared, as
            // the family may lack a font of the requested style.
            EXPECT_EQ(std::string(info.familyName.c_str()), *family);
            EXPECT_FALSE(info.fontName.empty());
            EXPECT_FALSE(info.styleName.empty());
            // Fatal, unlike the checks above, because the stat call below needs a path.
            ASSERT_FALSE(info.filePath.empty());
            struct stat status = {};
            EXPECT_EQ(stat(info.filePath.c_str(), &status), 0) << info.filePath.c_str();
        }
    }
}

TEST(SystemFont, AMissingFamilyGivesTheEmptyRecord)
{
    for (const char* family : {"No Such Family 5f2c", "", "../../etc/passwd"})
    {
        // Both styles are requested so that the false flags below prove the request is not echoed
        // into an empty record.
        const SystemFontInfo info = FindSystemFont(family, true, true);
        EXPECT_TRUE(info.fontName.empty()) << family;
        EXPECT_TRUE(info.familyName.empty()) << family;
        EXPECT_TRUE(info.styleName.empty()) << family;
        EXPECT_TRUE(info.filePath.empty()) << family;
        EXPECT_FALSE(info.bold) << family;
        EXPECT_FALSE(info.italic) << family;
    }
    EXPECT_TRUE(FindSystemFont(nullptr, false, false).familyName.empty());
}

TEST(SystemFont, DescriptorsAreDescribed)
{
    osshim::FontDescriptor descriptor;
    descriptor.name = "Serif Bold Italic";
    descriptor.familyName = "Serif";
    descriptor.styleName = "Bold Italic";
    descriptor.filePath = "/fonts/serif-bi.ttf";
    descriptor.symbolicTraits = osshim::kFontBoldTrait | osshim::kFontItalicTrait;
    SystemFontInfo info = DescribeFontDescriptor(descriptor);
    EXPECT_EQ(info.fontName, "Serif Bold Italic");
    EXPECT_EQ(info.familyName, "Serif");
    EXPECT_EQ(info.styleName, "Bold Italic");
    EXPECT_EQ(info.filePath, "/fonts/serif-bi.ttf");
    EXPECT_TRUE(info.bold);
    EXPECT_TRUE(info.italic);

    descriptor.filePath = "/" + std::string(kMaxSystemFontPathLength, 'f'); // 256 bytes: does not fit
    // Without traits the flags must be false, though the same descriptor gave true for both above.
    descriptor.symbolicTraits.reset();
    info = DescribeFontDescriptor(descriptor);
    EXPECT_TRUE(info.filePath.empty());
    EXPECT_FALSE(info.bold);
    EXPECT_FALSE(info.italic);
    // The longest accepted path, one byte shorter than the rejected one, pins the limit from both
    // sides.
    descriptor.filePath = std::string(kMaxSystemFontPathLength, 'f');
    EXPECT_EQ(DescribeFontDescriptor(descriptor).filePath.size(), kMaxSystemFontPathLength);
}
} // namespace
