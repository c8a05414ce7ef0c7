/*
 * Checks SHA-1 digests in three ways: against fixed published values, against the system's sha1sum
 * on files, and by comparing incremental results with one-shot ones. Random input comes from
 * generators with fixed seeds, so each run hashes the same bytes. The sha1sum test needs a shell
 * that can find that tool, and fails without it.
 */
#include "Runtime/Core/Utilities/SHA1.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Testing/TemporaryFolder.h"

namespace
{
std::string DigestOf(const std::string& text)
{
    return ComputeSHA1HexDigest(text.data(), text.size());
}

// The digest that the system's sha1sum prints for a file; empty when it cannot be run.
std::string Sha1sumOf(const std::string& path)
{
    const std::string command = "sha1sum '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    // sha1sum prints the digest before the file name, so 40 bytes are all that is needed. When the
    // tool can't run, nothing arrives on the pipe, and the short read turns into an empty string.
    char digest[41] = {};
    const size_t read = std::fread(digest, 1, 40, pipe);
    ::pclose(pipe);
    return read == 40 ? std::string(digest, 40) : std::string();
}
} // namespace

TEST(SHA1, PublishedTestVectors)
{
    struct Case
    {
        std::string message;
        const char* digest;
    };
    // The third message has 56 bytes, so with one marker byte and the 8-byte length it needs 65
    // and its padding spills into a second 64-byte block.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigestOf(c.message), c.digest) << "message of " << c.message.size() << " bytes";
}

TEST(SHA1, EmptyRangeWithoutDataHasTheEmptyDigest)
{
    // A null pointer is fine with length 0, because Update returns before it uses the data.
    EXPECT_EQ(ComputeSHA1HexDigest(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(SHA1, DigestsAreFortyLowercaseHexDigits)
{
    // Digest bytes with high nibbles above 9 show whether letters come out in lowercase.
    for (const char* text : {"", "abc", "The quick brown fox jumps over the lazy dog", "\xff\x00\x80"})
    {
        const std::string digest = DigestOf(text);
        ASSERT_EQ(digest.size(), 40u);
        for (char c : digest)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << digest;
    }
}

TEST(SHA1, AgreesWithSha1sumOnRandomFiles)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-sha1"));
    std::mt19937 rng(1134);
    // Lengths around the 64-byte block and its 56-byte padding limit, and a larger file.
    for (size_t length : {size_t(0), size_t(1), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65),
                          size_t(1000), size_t(1 << 20) + 3})
    {
        std::vector<char> bytes(length);
        for (char& b : bytes)
            b = static_cast<char>(rng());
        const std::string path = folder.GetPath() + "/file" + std::to_string(length);
        {
            // The inner scope closes the file, which writes out the stream's buffer, before
            // sha1sum reads it.
            std::ofstream file(path, std::ios::binary);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        const std::string expected = Sha1sumOf(path);
        // This check is fatal: without a reference digest the comparison below would blame the
        // hash for a missing tool.
        ASSERT_EQ(expected.size(), 40u) << "sha1sum did not run";
        EXPECT_EQ(ComputeSHA1HexDigest(bytes.data(), bytes.size()), expected) << length << " bytes";
    }
}

TEST(SHA1, IncrementalDigestAgreesWithOneShotWhereverThePiecesAreCut)
{
    std::mt19937 rng(2134);
    std::vector<uint8_t> bytes(1000);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng());
    // Piece sizes that cut inside, at and across the 64-byte block and its 56-byte padding limit.
    for (size_t piece : {size_t(1), size_t(3), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(999)})
    {
        for (size_t length : {size_t(0), size_t(55), size_t(64), size_t(119), size_t(128), size_t(1000)})
        {
            SHA1Context context;
            // A length of 119 in pieces of 55 is fed as 55, 55 and 9; the minimum keeps the last
            // piece inside the range. Length 0 makes no Update call at all.
            for (size_t at = 0; at < length; at += piece)
                context.Update(bytes.data() + at, std::min(piece, length - at));
            uint8_t digest[SHA1Context::kDigestBytes];
            context.Final(digest);
            EXPECT_EQ(FormatSHA1HexDigest(digest), ComputeSHA1HexDigest(bytes.data(), length))
                << length << " bytes in pieces of " << piece;
        }
    }
}

TEST(SHA1, InitStartsOverAndEmptyUpdatesChangeNothing)
{
    SHA1Context context;
    // These bytes must leave no trace after Init: the digest expected below is that of "abc"
    // alone.
    context.Update("stale", 5);
    context.Init();
    context.Update(nullptr, 0);
    context.Update("ab", 2);
    context.Update(nullptr, 0);
    context.Update("c", 1);
    uint8_t digest[SHA1Context::kDigestBytes];
    context.Final(digest);
    EXPECT_EQ(FormatSHA1HexDigest(digest), "a9993e364706816aba3e25717850c26c9cd0d89d");

    // The same context serves a second digest after Init.
    context.Init();
    // Init followed directly by Final gives the digest of the empty message.
    context.Final(digest);
    EXPECT_EQ(FormatSHA1HexDigest(digest), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}
