/*
 * Checks ComputeMD5Digest in two ways: against known digests of short texts, and against the
 * system's md5sum on files of random bytes. HexDigestOf brings the binary digest into the
 * lower-case hexadecimal form that both comparisons use.
 */
#include "Runtime/Core/Utilities/MD5.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Testing/TemporaryFolder.h"

namespace
{
std::string HexDigestOf(const void* data, size_t length)
{
    uint8_t digest[kMD5DigestBytes];
    EXPECT_TRUE(ComputeMD5Digest(data, length, digest));
    std::string hex;
    // Two digits and the terminator that snprintf writes.
    char pair[3];
    for (uint8_t byte : digest)
    {
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

// The digest that the system's md5sum prints for a file; empty when it cannot be run.
std::string Md5sumOf(const std::string& path)
{
    // The quotes keep a path with spaces together as one argument.
    const std::string command = "md5sum '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    char digest[33] = {};
    // The digest comes first in the output, so the file name after it is not read. Fewer than 32
    // characters means that the command failed, and gives an empty result.
    const size_t read = std::fread(digest, 1, 32, pipe);
    ::pclose(pipe);
    return read == 32 ? std::string(digest, 32) : std::string();
}

TEST(MD5, PublishedTestVectors)
{
    struct Case
    {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(HexDigestOf(test.text, std::char_traits<char>::length(test.text)), test.digest) << test.text;
    EXPECT_EQ(HexDigestOf(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, AgreesWithMd5sumOnRandomFiles)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-md5"));
    // A fixed seed makes the generator repeat the same bytes on each run, so a failure can be
    // reproduced.
    std::mt19937 rng(5216);
    // Lengths around the 64-byte block and its 56-byte padding limit, and a larger file.
    for (size_t length : {size_t(1), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(1 << 20) + 7})
    {
        // Padding adds at least one byte and an 8-byte length: 55 + 9 fills one 64-byte block
        // exactly, while 56 spills into a second.
        std::vector<char> bytes(length);
        for (char& b : bytes)
            b = static_cast<char>(rng());
        const std::string path = folder.GetPath() + "/file" + std::to_string(length);
        {
            // The inner scope closes the stream, which flushes the bytes to disk before md5sum
            // reads the file.
            std::ofstream file(path, std::ios::binary);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        const std::string expected = Md5sumOf(path);
        ASSERT_EQ(expected.size(), 32u) << "md5sum did not run";
        EXPECT_EQ(HexDigestOf(bytes.data(), bytes.size()), expected) << length << " bytes";
    }
}
} // namespace
