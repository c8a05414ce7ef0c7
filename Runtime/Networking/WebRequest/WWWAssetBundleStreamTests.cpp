/*
 * Runs bundle downloads from a loopback server through WWW and checks the stream each one creates:
 * its result, its flags and its place in the process-wide list. One test feeds a stream by hand to
 * play a request that goes away early, and another checks signature matching alone. The fixture
 * compares the number of listed streams before and after each test, so a stream left behind makes
 * the test fail.
 */
#include "Runtime/Networking/WebRequest/WWWAssetBundleStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/AssetBundles/TestData/BundleTestSupport.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Networking/WebRequest/WebRequestTestSupport.h"
#include "Runtime/Networking/WebRequest/iPhoneWWW.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Shims/OS/Folders.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
using web_test::HttpRequest;
using web_test::HttpResponse;
using web_test::LoopbackHttpServer;

// A new name for each archive keeps bundles from different tests and loop rounds from clashing.
std::string FreshBundleNode()
{
    static int s_Counter = 0;
    return "CAB-download-" + std::to_string(++s_Counter);
}

class WWWAssetBundleStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        ASSERT_TRUE(m_Folder.Create("vanto-wwwbundle"));
        // The folder root is process-wide, so the old one is kept for TearDown to restore.
        m_PreviousRoot = osshim::GetFolderRoot();
        osshim::SetFolderRoot(m_Folder.GetPath());
        // Runs after the root is switched, so that the cache is set up inside the temporary
        // folder.
        GetCachingManager().Initialize();
        m_Listed = WWWAssetBundleStream::GetListedCount();
    }

    void TearDown() override
    {
        EXPECT_EQ(m_Listed, WWWAssetBundleStream::GetListedCount());
        // Waits for the cache's index work before the root changes back and the temporary folder
        // goes away.
        GetCachingManager().GetCurrentCache().WaitForIndex();
        osshim::SetFolderRoot(m_PreviousRoot);
    }

    // The archive of a one-asset bundle, as the server sends it.
    std::string Archive(const std::string& node)
    {
        const std::string path = m_Folder.GetPath() + "/" + node;
        EXPECT_TRUE(bundle_test::WriteBundleArchive(path, node, bundle_test::MakeBundleFile({}), 2));
        const bundle_test::ByteVector bytes = bundle_test::ReadWholeFile(path);
        return std::string(bytes.begin(), bytes.end());
    }

    LoopbackHttpServer m_Server{[this](const HttpRequest& request)
                                {
                                    HttpResponse response;
                                    // Any target other than /bundle gets text that carries no
                                    // archive signature.
                                    response.body = request.target == "/bundle" ? m_Body : "plain text";
                                    return response;
                                }};
    std::string m_Body;
    TemporaryFolder m_Folder;
    std::string m_PreviousRoot;
    size_t m_Listed = 0;
};

TEST_F(WWWAssetBundleStreamTest, DownloadedBundleLoadsOnceWithOrWithoutTheCache)
{
    for (bool cached : {false, true})
    {
        SCOPED_TRACE(cached);
        // Set before the request starts, because the server reads the body when it answers.
        m_Body = Archive(FreshBundleNode());
        const std::string url = m_Server.Url("/bundle");
        // The values 5 and 6 are the low and high halves of the version hash, rebuilt below to
        // find the cache entry.
        WWW* request = WWW::Create(url.c_str(), nullptr, 0, WebHeaderMap(), cached, 5, 6, 0);
        const int32_t bundleID = request->GetAssetBundle();
        ASSERT_NE(0, bundleID);
        // The second call must return the same ID instead of loading the archive again.
        EXPECT_EQ(bundleID, request->GetAssetBundle());
        WWWAssetBundleStream* stream = static_cast<iPhoneWWW*>(request)->GetAssetBundleStream();
        ASSERT_NE(nullptr, stream);
        EXPECT_TRUE(stream->IsDone());
        // GetAssetBundle waited for the last block and handed the stream over, which took it off
        // the list. The request's own reference keeps the pointer valid here.
        EXPECT_FALSE(stream->IsListed());
        EXPECT_EQ(cached, stream->IsCached());
        // The size outlives the operation, which GetAssetBundle has already released.
        EXPECT_EQ(m_Body.size(), stream->GetExpectedSize());

        auto* bundle = static_cast<AssetBundle*>(FindObjectInRegistry(bundleID));
        ASSERT_NE(nullptr, bundle);
        EXPECT_EQ(cached, bundle->IsBackingFileCached());
        if (cached)
        {
            Hash128 hash;
            const uint64_t words[2] = {5, 6};
            // Same layout as the stream uses: low word first, then high.
            std::memcpy(hash.bytes, words, sizeof(words));
            const EngineString entry = CachingManager::GetCachePath(GetCachingManager().GetCurrentCache(),
                                                                    URLToCacheEntryName(url.c_str(), hash), false);
            EXPECT_EQ(entry, bundle->GetBackingFilePath());
            EXPECT_TRUE(std::filesystem::exists((entry + "/__data").c_str()));
        }
        // Unloading in each round leaves no bundle loaded when the next one starts.
        UnloadAssetBundle(*bundle, true);
        request->Release();
    }
}

TEST_F(WWWAssetBundleStreamTest, DownloadsThatAreNoArchiveMakeNoStream)
{
    WWW* request = WWW::Create(m_Server.Url("/text").c_str(), nullptr, 0, WebHeaderMap());
    // Returns 0 because the text is no archive, not because the download failed.
    EXPECT_EQ(0, request->GetAssetBundle());
    EXPECT_EQ(nullptr, static_cast<iPhoneWWW*>(request)->GetAssetBundleStream());
    request->Release();
}

TEST_F(WWWAssetBundleStreamTest, TruncatedDownloadFailsWithTheOperationsMessage)
{
    const std::string whole = Archive(FreshBundleNode());
    // Two thirds keeps the signature, so a stream is made, but cuts the data short: 900 bytes
    // would become 600.
    m_Body = whole.substr(0, whole.size() * 2 / 3);
    const std::string url = m_Server.Url("/bundle");
    WWW* request = WWW::Create(url.c_str(), nullptr, 0, WebHeaderMap());
    LogCapture log;
    EXPECT_EQ(0, request->GetAssetBundle());
    WWWAssetBundleStream* stream = static_cast<iPhoneWWW*>(request)->GetAssetBundleStream();
    ASSERT_NE(nullptr, stream);
    EXPECT_TRUE(stream->IsFailed());
    EXPECT_TRUE(stream->IsDone());
    EXPECT_EQ("Failed to decompress data for the AssetBundle '" + url + "'.", stream->GetError().c_str());
    // A failed stream is never handed over; it goes with its request.
    EXPECT_TRUE(stream->IsListed());
    // The frame sweep takes and drops its own reference but skips the hand-over of a failed
    // stream, so the list's reference stays.
    WWWAssetBundleStream::ReleaseFinishedAssetBundleStreams();
    EXPECT_TRUE(stream->IsListed());
    request->Release();
    // With the request gone only the list's reference is left; dropping it frees the stream and
    // brings the count back for TearDown.
    WWWAssetBundleStream::CleanupStreams();
}

TEST_F(WWWAssetBundleStreamTest, StreamsOutlivingTheirRequestStayListedUntilShutdown)
{
    const std::string archive = Archive(FreshBundleNode());
    auto* stream = VANTO_NEW(WWWAssetBundleStream, kMemFile)("http://host/late.bundle", 0, 0, 0, false);
    stream->AddRef(); // the request's
    // Only the first half is fed and it is not marked as last, so the stream stays unfinished.
    stream->FeedData(reinterpret_cast<const uint8_t*>(archive.data()), static_cast<uint32_t>(archive.size() / 2),
                     false);
    EXPECT_EQ(m_Listed + 1, WWWAssetBundleStream::GetListedCount());
    stream->Release(); // the request went away mid-download
    // The sweep must leave an unfinished stream listed, even though nobody but the list refers to
    // it.
    WWWAssetBundleStream::ReleaseFinishedAssetBundleStreams();
    EXPECT_EQ(m_Listed + 1, WWWAssetBundleStream::GetListedCount());
    WWWAssetBundleStream::CleanupStreams();
    EXPECT_EQ(0u, WWWAssetBundleStream::GetListedCount());
    // The clean-up emptied the whole list, including any streams from before this test, so the
    // baseline for TearDown becomes 0.
    m_Listed = 0;
}

TEST_F(WWWAssetBundleStreamTest, ArchiveSignaturesAreRecognisedWhole)
{
    struct Case
    {
        std::string bytes;
        bool archive;
    };
    // A match needs the signature and its zero: the bare seven bytes of VantoFS are one short, and
    // VantoFSX has an X where the zero belongs. Lengths are given explicitly because the strings
    // contain zeros.
    const Case cases[] = {
        {std::string("VantoFS\0\0\0\0\x06", 12), true},
        {std::string("VantoWeb\0\0\0\x03", 12), true},
        {std::string("VantoRaw\0\0\0\x03", 12), true},
        {std::string("VantoArchive\0", 13), false},
        {std::string("VantoFS", 7), false},
        {std::string("VantoFSX\0", 9), false},
        {std::string("<html>", 6), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.archive,
                  IsStreamableArchiveSignature(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()))
            << c.bytes;
}
} // namespace
