/*
 * Checks the path string functions against tables of literal inputs and expected results.
 * Functions of one path go by pointer through a shared table loop, while those with more arguments
 * loop over a table of their own. The tests share no state, and their expectations are non-fatal
 * and print the input, so one wrong row doesn't hide the rows after it.
 */
#include "Runtime/Core/Utilities/PathNameUtility.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
// a and b are the arguments in call order; depending on the test, b is a second path, an extension
// or a set of separator characters.
struct BinaryCase
{
    const char* a;
    const char* b;
    const char* expected;
};

struct UnaryCase
{
    const char* path;
    const char* expected;
};

using UnaryFunction = EngineString (*)(const EngineString&);

// The pointer type admits only functions from one EngineString to another; the literal path is
// converted at the call.
void ExpectUnaryTable(UnaryFunction function, std::initializer_list<UnaryCase> cases)
{
    for (const UnaryCase& c : cases)
        EXPECT_EQ(function(c.path), c.expected) << "path \"" << c.path << "\"";
}
} // namespace

TEST(PathNameUtility, AppendPathNameJoinsWithOneSeparatorAtTheSeam)
{
    // With separators on both sides one is dropped, with none one is added: the four slashes of
    // "a//" and "//b" leave three. An empty side adds none.
    const BinaryCase cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"},  {"a//", "//b", "a///b"}, {"", "b", "b"},  {"a", "", "a"},
        {"", "", ""},        {"a/", "b", "a/b"}, {"a", "/b", "a/b"},      {"/", "/", "/"}, {"x/y", "z/w", "x/y/z/w"},
    };
    for (const BinaryCase& c : cases)
        EXPECT_EQ(AppendPathName(c.a, c.b), c.expected) << "\"" << c.a << "\" + \"" << c.b << "\"";
}

TEST(PathNameUtility, AppendPathNameExtension)
{
    const BinaryCase cases[] = {{"a/b", "txt", "a/b.txt"}, {"a/b", "", "a/b"}, {"", "x", ".x"}};
    for (const BinaryCase& c : cases)
        EXPECT_EQ(AppendPathNameExtension(c.a, c.b), c.expected) << "\"" << c.a << "\" + \"" << c.b << "\"";
}

TEST(PathNameUtility, GetPathNameExtension)
{
    // The last dot counts, and only behind the last slash, so the dot in "dir.d" gives no
    // extension.
    ExpectUnaryTable(&GetPathNameExtension, {{"dir.d/file", ""},
                                             {"file.tar.gz", "gz"},
                                             {"name.", ""},
                                             {"a/b.c", "c"},
                                             {"noext", ""},
                                             {"", ""},
                                             {".hidden", "hidden"}});
}

TEST(PathNameUtility, DeletePathNameExtension)
{
    // "name." loses its dot even though its extension is empty.
    ExpectUnaryTable(&DeletePathNameExtension, {{"dir.d/file", "dir.d/file"},
                                                {"a/b.c", "a/b"},
                                                {"file.tar.gz", "file.tar"},
                                                {"name.", "name"},
                                                {"plain", "plain"},
                                                {"", ""}});
}

TEST(PathNameUtility, GetLastPathNameComponent)
{
    ExpectUnaryTable(&GetLastPathNameComponent,
                     {{"a/b/c", "c"}, {"c", "c"}, {"a/b/", ""}, {"/", ""}, {"", ""}, {"/x", "x"}});
}

TEST(PathNameUtility, DeleteLastPathNameComponent)
{
    // Trailing separators go first, then the component, then the separators before it: "a/b//c//"
    // passes through "a/b//" to "a/b". A component directly below the root leaves one "/".
    ExpectUnaryTable(&DeleteLastPathNameComponent, {{"a/b/c", "a/b"},
                                                    {"a/b/c/", "a/b"},
                                                    {"/a", "/"},
                                                    {"a", ""},
                                                    {"a//b", "a"},
                                                    {"/", ""},
                                                    {"", ""},
                                                    {"//a", "/"},
                                                    {"a/b//c//", "a/b"}});
}

TEST(PathNameUtility, DeleteLastPathNameComponentWithSeparators)
{
    // The root comes back as "/" even when the input spelled it with a backslash.
    const BinaryCase cases[] = {
        {"a\\b\\c", "/\\", "a\\b"}, {"a/b\\c", "/\\", "a/b"}, {"\\a", "/\\", "/"},
        {"a/b/c", "//", "a/b"},     {"a:b", ":", "a"},        {"abc", "/\\", ""},
    };
    for (const BinaryCase& c : cases)
        EXPECT_EQ(DeleteLastPathNameComponentWithSeparators(c.a, c.b), c.expected) << "path \"" << c.a << "\"";
}

TEST(PathNameUtility, DeleteFirstPathNameComponent)
{
    ExpectUnaryTable(&DeleteFirstPathNameComponent, {{"a/b/c", "b/c"}, {"a", ""}, {"/a", "a"}, {"a/", ""}, {"", ""}});
}

TEST(PathNameUtility, DeleteLeadingSeparator)
{
    // The slash goes only when a character other than a slash follows it, so "//a" and "/" stay
    // whole.
    ExpectUnaryTable(&DeleteLeadingSeparator,
                     {{"/a", "a"}, {"/ab/c", "ab/c"}, {"//a", "//a"}, {"/", "/"}, {"a", "a"}, {"", ""}});
}

TEST(PathNameUtility, ConvertBackslashesInPlaceReturnsTheTerminator)
{
    // Each backslash becomes one slash, so the text keeps its 8 characters and the returned
    // pointer is text + 8.
    char text[] = "a\\b\\\\c/d";
    char* end = ConvertBackslashesInPlace(text);
    EXPECT_STREQ(text, "a/b//c/d");
    EXPECT_EQ(end, text + std::strlen(text));
    EXPECT_EQ(*end, '\0');
}

TEST(PathNameUtility, SkipPathPrefix)
{
    struct Case
    {
        const char* path;
        const char* prefix;
        bool anchored;
        const char* expected;
    };
    // Anchored, the prefix must be the first component, or the path comes back unchanged apart
    // from leading slashes. Unanchored, the first match wins, so a later "data" stays in the
    // result.
    const Case cases[] = {
        {"data//x", "data", true, "x"},
        {"x/data/y", "data", false, "y"},
        {"x/data/y", "data", true, "x/data/y"},
        {"//x", "data", true, "x"},
        {"//x", "data", false, "x"},
        {"data", "data", true, ""},
        {"a/data/b/data/c", "data", false, "b/data/c"},
    };
    for (const Case& c : cases)
    {
        const char* result = SkipPathPrefix(c.path, c.prefix, std::strlen(c.prefix), c.anchored);
        EXPECT_STREQ(result, c.expected) << "path \"" << c.path << "\" anchored " << c.anchored;
    }
}

TEST(PathNameUtility, SkipPathPrefixHonoursThePrefixLength)
{
    // Only the first 3 characters of "data" take part, so "dat" matches as a whole component.
    EXPECT_STREQ(SkipPathPrefix("dat/x", "data", 3, true), "x");
    EXPECT_STREQ(SkipPathPrefix("q/dat/x", "data", 3, false), "x");
}

TEST(PathNameUtility, ReplacePathPrefix)
{
    struct Case
    {
        const char* path;
        const char* oldPrefix;
        const char* newPrefix;
        const char* expected;
    };
    // The cut goes by the length of the old prefix, not by its text: "xyz/a" loses 3 characters
    // like "old/a", and the shorter "ol" is replaced whole. Backslashes are converted in both the
    // path and the new prefix.
    const Case cases[] = {
        {"old/a/b", "old", "new", "new/a/b"}, {"old\\a\\b", "old", "C:\\new", "C:/new/a/b"},
        {"xyz/a", "old", "new", "new/a"},     {"old", "old", "new", "new"},
        {"ol", "old", "new", "new"},          {"old/a", "old", "", "/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplacePathPrefix(c.path, c.oldPrefix, c.newPrefix), c.expected) << "path \"" << c.path << "\"";
}
