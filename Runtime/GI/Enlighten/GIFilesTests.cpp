/*
 * Checks the naming, loading, destroying and storing of GI files against real files, written by
 * the GI file writers into a temporary folder or a memory archive. Several tests damage the bytes
 * before LoadGIFile reads them back: a wrong leading word, an oversized count, or a file cut
 * short. LogCapture counts the messages, since how often a failure is reported is part of what is
 * tested. Objects that load are given back through DestroyGIFileObject with the tag that loaded
 * them, or through the entry's Release.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Runtime/GI/Enlighten/GIFiles.h"
#include "Runtime/GI/Enlighten/GITestSupport.h"
#include "Runtime/GI/Enlighten/ProbeSetPositions.h"
#include "Shims/GIKit/RGBXTexture.h"
#include "Shims/GIKit/Records.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Every test gets its own instance, so a test may change m_System without affecting the next.
// m_Hooks is declared first and so outlives the folder and the record.
class GIFilesTest : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("gi-files")); }
    EngineString Folder() const { return EngineString(m_Folder.GetPath().c_str()); }

    gi_test::KitHooks m_Hooks;
    TemporaryFolder m_Folder;
    GISystemFilesRecord m_System = gi_test::MakeSystem(0xAB);
};

TEST(GIFileNames, FromTheHashAndTheTag)
{
    const Hash128 hash = gi_test::MakeHash(0xAB);
    // Sixteen bytes counting up from the seed: 0xAB, 0xAC and so on to 0xBA. It is asserted before
    // use because each expected path below is built from it.
    const std::string digits = "abacadaeafb0b1b2b3b4b5b6b7b8b9ba";
    ASSERT_EQ(digits, hash.ToString().c_str());
    // Platform -1 is expected to name "neo"; it shows up only in the three platform-specific
    // extensions.
    const std::pair<GIFileTag, const char*> cases[] = {
        {kGIInputWorkspace, "iws.neo"},  {kGIVisibilityData, "vis"}, {kGIRadSystemCore, "rsc.neo"},
        {kGIRGBXTexture, "rgb"},         {kGIEcmMap, "ecm"},         {kGIMaterialData, "caw"},
        {kGIRadProbeSetCore, "rpc.neo"}, {kGIProbePositions, "pos"},
    };
    for (const auto& [tag, extension] : cases)
    {
        EXPECT_EQ(extension, std::string(GetGIFileExtension(tag, -1).c_str()));
        EXPECT_EQ("ab/" + digits + "." + extension,
                  std::string(GetGIFileRelativePath(hash, GetGIFileExtension(tag, -1)).c_str()));
    }
    // A different platform number changes the suffix, which shows that the argument reaches the
    // name.
    EXPECT_EQ("iws.sse", std::string(GetGIFileExtension(kGIInputWorkspace, 1).c_str()));
    EXPECT_EQ("ab/" + digits, std::string(GetGIFileRelativePath(hash, "").c_str()));
}

// Covers the six tags of a system; the two probe set tags are loaded whole in later tests.
TEST_F(GIFilesTest, EveryTagLoadsWhatTheWriterWrote)
{
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System));
    for (GIFileTag tag :
         {kGIInputWorkspace, kGIVisibilityData, kGIRadSystemCore, kGIRGBXTexture, kGIEcmMap, kGIMaterialData})
    {
        void* object = nullptr;
        ASSERT_TRUE(LoadGIFile(tag, object, Folder(), m_System.hash, -1, false)) << GetGIFileTagName(tag);
        EXPECT_NE(nullptr, object) << GetGIFileTagName(tag);
        if (tag == kGIRGBXTexture)
        {
            const auto* texture = static_cast<const gikit::GeoRGBXTexture*>(object);
            EXPECT_EQ(4, texture->GetWidth());
            // Row 2 of a texture 4 wide, column 3: (2 * 4 + 3) * 4 = 44 is the texel's first
            // channel and 45 its second, which holds the row number 2.
            EXPECT_EQ(2, texture->GetTexels()[(2 * 4 + 3) * 4 + 1]); // texel (3, 2) is (3, 2, 0x80, 0)
        }
        if (tag == kGIEcmMap)
        {
            const auto* map = static_cast<const EcmMap*>(object);
            EXPECT_EQ(4, map->width);
            EXPECT_NE(nullptr, map->data);
        }
        DestroyGIFileObject(tag, object);
    }
}

TEST_F(GIFilesTest, AMissingFileReportsItsRelativePathUnlessQuiet)
{
    // A pointer that is not null and is never followed: finding null afterwards proves that
    // LoadGIFile cleared it although no file opened.
    void* object = reinterpret_cast<void*>(1);
    LogCapture log;
    // The quiet call comes first on the same log, so the single message counted at the end can
    // only be from the second call.
    EXPECT_FALSE(LoadGIFile(kGIInputWorkspace, object, Folder(), m_System.hash, -1, true));
    EXPECT_EQ(0u, log.Count());
    EXPECT_FALSE(LoadGIFile(kGIInputWorkspace, object, Folder(), m_System.hash, -1, false));
    EXPECT_EQ(nullptr, object);
    const std::string relative = GetGIFileRelativePath(m_System.hash, "iws.neo").c_str();
    EXPECT_EQ(1u, log.CountOf("Failed opening GI file: '" + relative + "'.\n"));
    EXPECT_EQ(1u, log.Count());
}

TEST_F(GIFilesTest, RejectedContentFailsWithItsMessageOrQuietlyGivesNull)
{
    // Set before writing, so that the chart map file of this test describes a map without texels.
    m_System.chartWidth = -1;
    // One bit per tag selects the files to write: 1 << 2 for the system core and 1 << 4 for the
    // chart map, 20 together.
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System, 1u << kGIRadSystemCore | 1u << kGIEcmMap));
    const EngineString rsc = AppendPathName(Folder(), GetGIFileRelativePath(m_System.hash, "rsc.neo"));
    const uint32_t wrongMagic = 7;
    FileAccessor writer;
    ASSERT_TRUE(writer.Open(rsc.c_str(), kFileModeReadWrite));
    uint64_t written = 0;
    // Replaces only the first four bytes, so the rest of the file is still what the writer
    // produced and the rejection is due to the leading word.
    ASSERT_TRUE(writer.WriteAt(0, 4, &wrongMagic, &written));
    ASSERT_TRUE(writer.Close());

    LogCapture log;
    void* object = nullptr;
    EXPECT_FALSE(LoadGIFile(kGIRadSystemCore, object, Folder(), m_System.hash, -1, false));
    const std::string relative = GetGIFileRelativePath(m_System.hash, "rsc.neo").c_str();
    // Two messages for one failure: the reader names the reason, then LoadGIFile names the file.
    EXPECT_EQ(1u, log.CountOf("ReadRadSystemCore failed : invalid data format"));
    EXPECT_EQ(1u, log.CountOf("Failed reading from: '" + relative + "'.\n"));
    log.Clear();
    // The same damaged file now gives true, and only the null object tells that nothing was read.
    EXPECT_TRUE(LoadGIFile(kGIRadSystemCore, object, Folder(), m_System.hash, -1, true));
    EXPECT_EQ(nullptr, object);

    // A chart map of no texels loads, with no data.
    EXPECT_TRUE(LoadGIFile(kGIEcmMap, object, Folder(), m_System.hash, -1, false));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(nullptr, static_cast<EcmMap*>(object)->data);
    // A map without data is still an allocated object and has to be destroyed like a full one.
    DestroyGIFileObject(kGIEcmMap, object);
}

TEST_F(GIFilesTest, ProbePositions)
{
    // Zero probes is a valid file: it has to give an object with an empty list, not a null as
    // rejected content does.
    for (uint32_t count : {0u, 3u})
    {
        GIProbeSetFilesRecord probeSet = gi_test::MakeProbeSet(static_cast<uint8_t>(count));
        probeSet.probeCount = count;
        ASSERT_TRUE(WriteGIProbeSetFiles(Folder(), probeSet));
        void* object = nullptr;
        ASSERT_TRUE(LoadGIFile(kGIProbePositions, object, Folder(), probeSet.hash, -1, false));
        const auto* positions = static_cast<ProbeSetPositions*>(object);
        ASSERT_EQ(count, positions->GetPositions().size());
        // The first byte of each position is its probe's index, so a wrong stride or order would
        // show here.
        for (uint32_t probe = 0; probe < count; ++probe)
            EXPECT_EQ(probe, positions->GetPositions()[probe].bytes[0]);
        DestroyGIFileObject(kGIProbePositions, object);
    }
}

TEST_F(GIFilesTest, CountsLargerThanTheFileFail)
{
    GIProbeSetFilesRecord probeSet = gi_test::MakeProbeSet(9);
    ASSERT_TRUE(WriteGIProbeSetFiles(Folder(), probeSet));
    const EngineString pos = AppendPathName(Folder(), GetGIFileRelativePath(probeSet.hash, "pos"));
    const uint32_t huge = 0xFFFFFFF0u;
    FileAccessor writer;
    ASSERT_TRUE(writer.Open(pos.c_str(), kFileModeReadWrite));
    uint64_t written = 0;
    // The probe count is the first word of this file; it now claims 4294967280 positions, far more
    // than the few bytes that follow.
    ASSERT_TRUE(writer.WriteAt(0, 4, &huge, &written));
    ASSERT_TRUE(writer.Close());
    LogCapture log;
    void* object = nullptr;
    EXPECT_FALSE(LoadGIFile(kGIProbePositions, object, Folder(), probeSet.hash, -1, false));
    EXPECT_EQ(nullptr, object);
    // Exactly one message, LoadGIFile's own; the positions' reader adds none.
    EXPECT_EQ(1u, log.Count());
}

// Passes every request on and keeps the largest.
class LargestRequestAllocator final : public gikit::Allocator
{
public:
    // m_Inner is bound before the body installs this object. The other way round it would refer to
    // this object, and Allocate would call itself without end.
    LargestRequestAllocator() : m_Inner(gikit::GetGlobalAllocator()) { gikit::SetGlobalAllocator(this); }
    // Puts the former allocator back, so instances have to end in the reverse order of their
    // creation. Blocks handed out meanwhile stay valid, since m_Inner made them.
    ~LargestRequestAllocator() override { gikit::SetGlobalAllocator(&m_Inner); }
    void* Allocate(size_t size, size_t alignment, const char* text) override
    {
        // Noted before the request is passed on, so one that fails counts too.
        m_Largest = std::max(m_Largest, size);
        return m_Inner.Allocate(size, alignment, text);
    }
    void Free(void* block) override { m_Inner.Free(block); }
    size_t Largest() const { return m_Largest; }

private:
    gikit::Allocator& m_Inner;
    size_t m_Largest = 0;
};

// A damaged count or length in any file fails that file before anything of that size is asked for.
TEST_F(GIFilesTest, EveryHugeCountOrLengthFailsWithoutAllocatingIt)
{
    struct Case
    {
        GIFileTag tag;
        // SIZE_MAX marks an unused slot. The workspace's 8 + 16 + 4 means that bytes 28 to 31 are
        // overwritten.
        size_t offsets[2];
        // Written at each used offset. With 0x10000 as both width and height the texel count is
        // 2^32, which a 32-bit product would turn into 0 and let pass as small.
        uint32_t value;
    };
    // Offsets of the first block's length (after magic, version and the leading record), of the visibility
    // length, of the chart map's and the texture body's sizes.
    const Case cases[] = {
        {kGIInputWorkspace, {8 + 16 + 4, SIZE_MAX}, 0x7FFFFFF0u},
        {kGIRadSystemCore, {8 + 48 + 4, SIZE_MAX}, 0x7FFFFFF0u},
        {kGIMaterialData, {8 + 16 + 4, SIZE_MAX}, 0x7FFFFFF0u},
        {kGIRadProbeSetCore, {8 + 128 + 4, SIZE_MAX}, 0x7FFFFFF0u},
        {kGIVisibilityData, {0, SIZE_MAX}, 0x7FFFFFF0u},
        {kGIEcmMap, {0, 4}, 0x10000u},
        {kGIRGBXTexture, {32, 36}, 0x10000u},
    };
    GIProbeSetFilesRecord probeSet = gi_test::MakeProbeSet(0x31);
    for (const Case& test : cases)
    {
        // The probe set core is the one case here written from the probe set record; the other
        // tags belong to a system.
        const bool system = test.tag != kGIRadProbeSetCore;
        // The file is built and damaged in memory, then written under its usual name, so
        // LoadGIFile finds it like any other.
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (system)
            WriteGISystemFile(test.tag, m_System, bytes);
        else
            WriteGIProbeSetFile(test.tag, probeSet, bytes);
        for (size_t offset : test.offsets)
        {
            if (offset != SIZE_MAX)
                std::memcpy(bytes.data() + offset, &test.value, 4);
        }
        const Hash128& hash = system ? m_System.hash : probeSet.hash;
        const EngineString path =
            AppendPathName(Folder(), GetGIFileRelativePath(hash, GetGIFileExtension(test.tag, -1)));
        // The file lies in the subfolder named by its first two digits, which has to exist before
        // the write.
        ASSERT_TRUE(CreateDirectoryRecursive(DeleteLastPathNameComponent(path)));
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));

        LogCapture log;
        // Created after the file is written, so that only requests made while loading are
        // measured, and removed at the end of each round.
        LargestRequestAllocator allocator;
        void* object = nullptr;
        EXPECT_FALSE(LoadGIFile(test.tag, object, Folder(), hash, -1, false)) << GetGIFileTagName(test.tag);
        EXPECT_EQ(nullptr, object) << GetGIFileTagName(test.tag);
        // Bounds the largest single request, not the sum: it leaves room for the readers' small
        // objects but none for a block of the claimed size.
        EXPECT_LT(allocator.Largest(), 4096u) << GetGIFileTagName(test.tag);
        // A lower bound, because a reader may log its own reason besides LoadGIFile's message.
        EXPECT_LE(1u, log.Count()) << GetGIFileTagName(test.tag);
    }
}

// A folder inside an archive whose data lies in the archive's "Lightmaps" folder, two levels above the
// scene's GI folder.
TEST_F(GIFilesTest, AnArchiveFolderFallsBackToItsLightmapsFolderSilently)
{
    MemoryFileSystem archive("archive:/");
    ASSERT_TRUE(GetFileSystem().Mount(&archive));
    // Only the "Lightmaps" folder gets a file, so the load below cannot succeed in the folder it
    // is given.
    const bool written = WriteGISystemFiles("archive:/CAB-1/Lightmaps", m_System, 1u << kGIVisibilityData);
    LogCapture log;
    void* object = nullptr;
    // Results are kept in variables and checked later: an assertion that returned from here would
    // leave the archive mounted after its destruction.
    const bool loaded = LoadGIFile(kGIVisibilityData, object, "archive:/CAB-1/GI/World", m_System.hash, -1, false);
    DestroyGIFileObject(kGIVisibilityData, object);
    // This tag was not written, so both places are tried and both miss.
    const bool missing = LoadGIFile(kGIMaterialData, object, "archive:/CAB-1/GI/World", m_System.hash, -1, false);
    GetFileSystem().Unmount(&archive);

    ASSERT_TRUE(written);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(missing);
    const std::string relative = GetGIFileRelativePath(m_System.hash, "caw").c_str();
    // One message for three failed attempts to open: the load that succeeded on its second try
    // reports nothing, and the one that missed twice reports once.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(1u, log.CountOf("Failed opening GI file: '" + relative + "'.\n"));
}

TEST_F(GIFilesTest, StoringCreatesTheEntryAndAFailedLoadLeavesTheMapAlone)
{
    // Writes the visibility file alone, so the workspace load that follows has nothing to open.
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System, 1u << kGIVisibilityData));
    RadiosityDataMap map;
    LogCapture log;
    EXPECT_FALSE(StoreSystemGIFile(kGIInputWorkspace, Folder(), m_System.hash, map));
    // An entry here would mean that the map was indexed before the load was known to have
    // succeeded.
    EXPECT_TRUE(map.empty());
    ASSERT_TRUE(StoreSystemGIFile(kGIVisibilityData, Folder(), m_System.hash, map));
    ASSERT_EQ(1u, map.size());
    // Stays valid across the second store, which finds the same hash and adds no entry.
    RadiosityData& data = map.begin()->second;
    EXPECT_NE(nullptr, data.visibilityData);
    EXPECT_EQ(nullptr, data.inputWorkspace);
    // A second store replaces the first object.
    ASSERT_TRUE(StoreSystemGIFile(kGIVisibilityData, Folder(), m_System.hash, map));
    // Frees the object of the second store; the first was already freed when it was replaced.
    data.Release();
    EXPECT_EQ(nullptr, data.visibilityData);
}
// Every file of a system and a probe set cut at every length: none loads, none leaks (the sanitizer builds
// run this too).
TEST_F(GIFilesTest, EveryCutOfEveryFileIsRejected)
{
    GIProbeSetFilesRecord probeSet = gi_test::MakeProbeSet(0x21);
    // Small sizes keep the files short, since every byte of a file costs one write and one load
    // below.
    m_System.blockBytes = 5;
    m_System.visibilityBytes = 6;
    m_System.textureWidth = m_System.textureHeight = 2;
    m_System.chartWidth = m_System.chartHeight = 2;
    LogCapture log;
    for (GIFileTag tag : {kGIInputWorkspace, kGIVisibilityData, kGIRadSystemCore, kGIRGBXTexture, kGIEcmMap,
                          kGIMaterialData, kGIRadProbeSetCore, kGIProbePositions})
    {
        const bool system = tag != kGIRadProbeSetCore && tag != kGIProbePositions;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (system)
            WriteGISystemFile(tag, m_System, bytes);
        else
            WriteGIProbeSetFile(tag, probeSet, bytes);
        const Hash128& hash = system ? m_System.hash : probeSet.hash;
        const EngineString path = AppendPathName(Folder(), GetGIFileRelativePath(hash, GetGIFileExtension(tag, -1)));
        ASSERT_TRUE(CreateDirectoryRecursive(DeleteLastPathNameComponent(path)));
        // Runs from an empty file to one byte short of the full length; the full length is the
        // control after the loop.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
        {
            ASSERT_TRUE(WriteBytesToFile(bytes.data(), cut, path));
            void* object = reinterpret_cast<void*>(1);
            // Quiet: a rejected content gives true and no object.
            EXPECT_TRUE(LoadGIFile(tag, object, Folder(), hash, -1, true)) << GetGIFileTagName(tag) << " " << cut;
            EXPECT_EQ(nullptr, object) << GetGIFileTagName(tag) << " cut at " << cut << " of " << bytes.size();
            // Does nothing for the expected null; it frees the object if a cut file loads after
            // all, as EXPECT does not stop the test.
            DestroyGIFileObject(tag, object);
        }
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
        void* object = nullptr;
        EXPECT_TRUE(LoadGIFile(tag, object, Folder(), hash, -1, true));
        // The pointer decides here: a quiet load returns true for rejected content too. Without
        // this control, a reader that refused everything would pass the loop above.
        EXPECT_NE(nullptr, object) << GetGIFileTagName(tag) << " whole";
        DestroyGIFileObject(tag, object);
    }
}
} // namespace
