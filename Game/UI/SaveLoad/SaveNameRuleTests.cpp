// The one rule for save names: what a typed name keeps, and why a name from elsewhere is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Game/UI/SaveLoad/SaveNameRule.h"
#include "Testing/TemporaryFolder.h"

namespace savenameruletests
{
// Each case pairs a name with the exact text Problem must return, where an empty text means
// accepted. The ".." case shows the order of the rules: its dots are not allowed characters
// either, yet the answer is the one about the leading dot.
TEST(SaveNameRuleTest, ANameIsRefusedForTheFirstRuleItBreaks)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("savenamerule"));
    struct Case
    {
        // Holds a length of its own, so the case with a zero byte keeps all five bytes; a C string
        // would end at "nul", a name that passes.
        std::string name;
        const char* problem;
    };
    // Three alphabets, 78 bytes. With the 22 letters a to v a name has exactly 100 bytes and
    // passes; with w it has 101 and is refused.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
    // The cases written with byte escapes are malformed UTF-8 and must not pass as letters. Each
    // element names Case because the loop cannot deduce a type from bare braces.
    for (const Case& c : {
             Case{"Aster 1900-01-01", ""},
             Case{"Größe_2", ""},
             Case{"Ελλάδα 東京", ""},
             Case{letters + "abcdefghijklmnopqrstuv", ""},
             Case{"", "it is empty"},
             Case{letters + "abcdefghijklmnopqrstuvw", "longer than 100 bytes"},
             Case{std::string(200, 'x'), "longer than 100 bytes"},
             Case{".hidden", "it begins with a dot"},
             Case{"..", "it begins with a dot"},
             Case{"a/b", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"a\\b", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"x..y", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{std::string("nul\0x", 5), "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"tab\there", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"cut\xC3", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"long\xC1\x81", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"long\xE0\x80\xB1", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"half\xED\xA0\x80", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"over\xF4\x90\x80\x80", "it holds a character other than letters, digits, spaces, '-' and '_'"},
             Case{"five\xF8\x88\x80\x80\x80", "it holds a character other than letters, digits, spaces, '-' and '_'"},
         })
        EXPECT_EQ(c.problem, Game::SaveNameRule::Problem(c.name, folder.GetPath())) << c.name;
}

TEST(SaveNameRuleTest, ACleanedNameKeepsWholeCharactersUpToTheLimitAndPassesTheRule)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("savenamerule"));
    std::string umlauts;
    // Two bytes each in UTF-8, so after the single "x" the 100-byte limit falls in the middle of a
    // character.
    for (int i = 0; i < 60; ++i)
        umlauts += "ä";
    const std::string cleaned = Game::SaveNameRule::Clean("x" + umlauts);
    // "x" and 49 whole characters make 99 bytes; a 50th would end at byte 101, so the last byte
    // stays unused.
    EXPECT_EQ("x" + umlauts.substr(0, 98), cleaned);
    EXPECT_EQ("", Game::SaveNameRule::Problem(cleaned, folder.GetPath()));
    // 0xC3 announces a second byte that "(" cannot be, and "(" itself is not allowed, so both go.
    // The literal is split because "\x28b" would be read as one escape.
    EXPECT_EQ("ab", Game::SaveNameRule::Clean("a\xC3\x28"
                                              "b"))
        << "a malformed byte goes, the rest stays";
}
TEST(SaveNameRuleTest, ANameWhoseFileLeadsOutOfTheSaveFolderIsRefused)
{
    TemporaryFolder root;
    ASSERT_TRUE(root.Create("savenamerule"));
    // Siblings under one root, so a relative link can climb out of one into the other.
    const std::string folder = root.GetPath() + "/saves";
    const std::string elsewhere = root.GetPath() + "/elsewhere";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere + "/victim").put('x');
    std::ofstream(folder + "/other.sav").put('x');
    struct Case
    {
        const char* name;
        std::string linkTarget; // the slot's file is a link to this; none when empty
        const char* problem;
    };
    for (const Case& c : {
             // No file exists for this name, which is no reason to refuse it. The "dangling" case
             // is refused although its target is missing, and "loop" links to itself and so leads
             // to no file at all.
             Case{"plain", "", ""},
             Case{"out", elsewhere + "/victim", "its file would lie outside the save folder"},
             Case{"dangling", elsewhere + "/missing", "its file would lie outside the save folder"},
             Case{"up", "../elsewhere/victim", "its file would lie outside the save folder"},
             Case{"inside", folder + "/other.sav", ""},
             Case{"loop", "loop.sav", "its file would lie outside the save folder"},
         })
    {
        // The links stay in the folder after the loop; the last check needs the one named "out".
        if (!c.linkTarget.empty())
            std::filesystem::create_symlink(c.linkTarget, folder + "/" + c.name + ".sav");
        EXPECT_EQ(c.problem, Game::SaveNameRule::Problem(c.name, folder)) << c.name;
    }
    // Reached through a link to it, the folder is still the one the names are checked against.
    std::filesystem::create_directory_symlink(folder, root.GetPath() + "/linked");
    EXPECT_EQ("", Game::SaveNameRule::Problem("plain", root.GetPath() + "/linked"));
    EXPECT_EQ("its file would lie outside the save folder",
              Game::SaveNameRule::Problem("out", root.GetPath() + "/linked"));
}

} // namespace savenameruletests
