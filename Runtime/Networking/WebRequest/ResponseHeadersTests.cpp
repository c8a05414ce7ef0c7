/*
 * Checks header parsing, merging and formatting on a ResponseHeaders object, then the status
 * classification of StatusHelper over a table of codes. Names are looked up in a different case
 * from the one they were stored in, so the tests also cover the map's ordering.
 */
#include "Runtime/Networking/WebRequest/ResponseHeaders.h"

#include <gtest/gtest.h>

namespace
{
TEST(ResponseHeaders, RepeatedNamesJoinIgnoringCaseAndEmptyValuesReplace)
{
    ResponseHeaders headers;
    // The block mixes LF and CR LF, starts with blanks, has an empty line in the middle and one
    // line without a colon.
    headers.Parse("  Status: HTTP/1.1 200 OK\nSet-Cookie: a\r\nset-cookie: b\r\n\r\nX-Empty:\nno colon "
                  "line\nX-Spaced:\t  v w \n");
    ASSERT_NE(nullptr, headers.Get("SET-COOKIE"));
    EXPECT_EQ("a,b", *headers.Get("SET-COOKIE"));
    EXPECT_EQ("", *headers.Get("x-empty"));
    // Only leading blanks are dropped, so the space before the line end stays in the value.
    EXPECT_EQ("v w ", *headers.Get("X-Spaced"));
    EXPECT_EQ("HTTP/1.1 200 OK", *headers.Get("Status"));
    EXPECT_EQ(4u, headers.GetMap().size());
    // Map order ignores case; each entry ends in CR LF.
    EXPECT_EQ("Set-Cookie: a,b\r\nStatus: HTTP/1.1 200 OK\r\nX-Empty: \r\nX-Spaced: v w \r\n", headers.ToString());
}

TEST(ResponseHeaders, SetHeaderReplacesOrAppends)
{
    ResponseHeaders headers;
    headers.SetHeader("Accept", "a", false);
    headers.SetHeader("ACCEPT", "b", false);
    EXPECT_EQ("a,b", *headers.Get("accept"));
    headers.SetHeader("accept", "c", true);
    EXPECT_EQ("c", *headers.Get("Accept"));
    // Null and empty text leave the stored entry alone, because Parse adds to the map and does not
    // clear it first.
    headers.Parse(nullptr);
    headers.Parse("");
    EXPECT_EQ(1u, headers.GetMap().size());
}

TEST(StatusHelper, ClassifiesCodes)
{
    struct Case
    {
        int64_t code;
        bool error;
        bool final;
        bool redirect;
    };
    // 309 lies just past the redirect range and below 400, so it is final without being an error;
    // the negative code is classified the same way.
    const Case cases[] = {
        {100, false, false, false}, {101, false, false, false}, {200, false, true, false},   {300, false, false, true},
        {301, false, false, true},  {302, false, false, true},  {303, false, false, true},   {304, false, true, false},
        {306, false, true, false},  {307, false, false, true},  {308, false, false, true},   {309, false, true, false},
        {404, true, true, false},   {500, true, true, false},   {-1009, false, true, false},
    };
    for (const Case& c : cases)
    {
        StatusHelper status;
        EXPECT_EQ(0, status.SetStatusCode(c.code));
        EXPECT_EQ(c.error, status.IsError()) << c.code;
        EXPECT_EQ(c.final, status.IsFinal()) << c.code;
        EXPECT_EQ(c.redirect, status.IsRedirect()) << c.code;
    }
}
} // namespace
