/*
 * Feeds literal lines to HttpResponseHead and checks the results, stored fields and limits. Feed
 * plays a sequence of lines and stops at the first result other than kNeedMore, while tests of
 * single lines call AddLine directly. Since a failure sticks, cases that expect one start from a
 * new head.
 */
#include "Shims/OS/WebConnection/HttpResponseHead.h"

#include <gtest/gtest.h>

namespace
{
// An empty list answers kNeedMore, the same as a head that has not ended yet.
HttpResponseHead::Result Feed(HttpResponseHead& head, const std::vector<std::string>& lines)
{
    HttpResponseHead::Result result = HttpResponseHead::kNeedMore;
    for (const std::string& line : lines)
    {
        result = head.AddLine(line);
        if (result != HttpResponseHead::kNeedMore)
            break;
    }
    return result;
}

TEST(HttpResponseHead, ReadsStatusAndFieldsInOrder)
{
    HttpResponseHead head;
    EXPECT_EQ(HttpResponseHead::kComplete,
              Feed(head, {"HTTP/1.1 404 Not Found\r\n", "Content-Type:  text/plain \r\n", "X-Empty:\r\n",
                          "set-cookie: a\r\n", "Set-Cookie: b\r\n", "\r\n"}));
    EXPECT_EQ(404, head.GetStatus());
    // Both Set-Cookie lines are kept as separate fields, and the field with an empty value counts
    // too.
    ASSERT_EQ(4u, head.GetFields().size());
    EXPECT_EQ("text/plain", head.GetFields()[0].value);
    EXPECT_EQ("", head.GetFields()[1].value);
    ASSERT_NE(nullptr, head.Find("SET-COOKIE"));
    EXPECT_EQ("a", *head.Find("SET-COOKIE"));
    EXPECT_EQ(nullptr, head.Find("Location"));
}

TEST(HttpResponseHead, StatusLinesAcceptedAndRefused)
{
    struct Case
    {
        const char* line;
        int status; // 0: refused
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK", 200},    {"HTTP/1.0 302 Found\r\n", 302},
        {"HTTP/2 204", 204},         {"HTTP/1.1 999 Whatever", 999},
        {"HTTP/1.1 099 Low", 0},     {"HTTP/1.1 20 Short", 0},
        {"HTTP/1.1 2000 Long", 0},   {"HTTP/1.1  200 Double space", 0},
        {"HTTP/ 200 No version", 0}, {"http/1.1 200 lower case", 0},
        {"ICY 200 OK", 0},           {"", 0},
        {"HTTP/1.1 20x OK", 0},
    };
    for (const Case& c : cases)
    {
        HttpResponseHead head;
        const HttpResponseHead::Result result = head.AddLine(c.line);
        // An accepted status line answers kNeedMore, not kComplete, because the blank line is
        // still to come.
        EXPECT_EQ(c.status == 0 ? HttpResponseHead::kMalformed : HttpResponseHead::kNeedMore, result) << c.line;
        EXPECT_EQ(c.status, head.GetStatus()) << c.line;
    }
}

TEST(HttpResponseHead, DamagedFieldLinesFailTheHeadWhole)
{
    // The explicit length of 18 keeps the embedded NUL and what follows it; a string built from
    // the bare literal would end at "nul".
    const std::vector<std::string> damaged = {
        "No colon here\r\n",         ": no name\r\n",
        " Folded: continuation\r\n", "Bad Name: space in name\r\n",
        "Name: value\rwith CR\r\n",  std::string("Name: nul\0inside\r\n", 18),
    };
    for (const std::string& line : damaged)
    {
        HttpResponseHead head;
        ASSERT_EQ(HttpResponseHead::kNeedMore, head.AddLine("HTTP/1.1 200 OK\r\n"));
        EXPECT_EQ(HttpResponseHead::kMalformed, head.AddLine(line)) << line;
        // Sticky: nothing after a fault is taken.
        EXPECT_EQ(HttpResponseHead::kMalformed, head.AddLine("\r\n"));
    }
}

TEST(HttpResponseHead, BoundsSizeAndFieldCount)
{
    HttpResponseHead head;
    ASSERT_EQ(HttpResponseHead::kNeedMore, head.AddLine("HTTP/1.1 200 OK\r\n"));
    HttpResponseHead::Result result = HttpResponseHead::kNeedMore;
    // Up to 513 lines of 6 bytes are fed, 3078 bytes in all. That is far below the byte limit, so
    // it is the field count that stops the last one.
    for (size_t i = 0; i <= HttpResponseHead::kMaxFields && result == HttpResponseHead::kNeedMore; ++i)
        result = head.AddLine("X: y\r\n");
    EXPECT_EQ(HttpResponseHead::kMalformed, result);

    // The value alone is 131072 bytes, so the name and line end push the total over the limit.
    HttpResponseHead big;
    ASSERT_EQ(HttpResponseHead::kNeedMore, big.AddLine("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(HttpResponseHead::kMalformed,
              big.AddLine("X: " + std::string(HttpResponseHead::kMaxHeadBytes, 'a') + "\r\n"));
}

TEST(HttpResponseHead, ResetReadsANewHead)
{
    HttpResponseHead head;
    ASSERT_EQ(HttpResponseHead::kComplete, Feed(head, {"HTTP/1.1 100 Continue\r\n", "\r\n"}));
    // Without this the next status line would be read as a field line and refused, since it has no
    // colon.
    head.Reset();
    ASSERT_EQ(HttpResponseHead::kComplete, Feed(head, {"HTTP/1.1 201 Created\r\n", "A: b\r\n", "\r\n"}));
    EXPECT_EQ(201, head.GetStatus());
    EXPECT_EQ(1u, head.GetFields().size());
}
} // namespace
