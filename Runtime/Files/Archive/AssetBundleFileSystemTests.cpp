/*
 * Checks the bundle handler against real archives written to a temporary folder. The fixture
 * writes, opens and adds a bundle per call and keeps its reader in a list, from which TearDown
 * removes and releases whatever a test left behind. One test covers path handling and the refused
 * move; the other follows the mount as bundles come and go, reading through the file-system front.
 * Both use the shared instance, so each must start and end with no archive added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Testing/TemporaryFolder.h"

namespace
{
class AssetBundleFileSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-bundlefs"));
        // The instance outlives a single test, so an archive left over from an earlier one would
        // show up here.
        ASSERT_FALSE(GetAssetBundleFileSystem()->IsRegistered());
    }

    void TearDown() override
    {
        // Readers that a test took out through Remove are no longer in the list, so none is
        // released twice.
        for (ArchiveStorageReader* reader : m_Readers)
        {
            // The handler must let go of the reader before it is released, because it needs a live
            // reader until removal.
            GetAssetBundleFileSystem()->RemoveArchive(reader);
            reader->Release();
        }
    }

    // An archive with one node holding `text`, opened and named as a bundle load names it.
    ArchiveStorageReader* AddBundle(const char* name, const std::string& text)
    {
        const std::string path = m_Folder.GetPath() + "/" + name;
        ArchiveWriter writer;
        EXPECT_TRUE(writer.Initialize(path.c_str()));
        EXPECT_TRUE(writer.BeginBlock(false, 0, 0, 65536));
        EXPECT_TRUE(writer.AddData(text.data(), text.size()));
        EXPECT_TRUE(writer.AddNode(name, 4, 0, text.size()));
        uint32_t crc = 0;
        EXPECT_TRUE(writer.Finalize(crc));

        ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
        EXPECT_EQ(0, reader->Initialize(path.c_str(), 0));
        reader->CloseArchiveFile();
        // The mount name and the node name join into the path: bundle "CAB-1" is mounted as
        // "CAB-1/" and holds node "CAB-1", so its text is read at "archive:/CAB-1/CAB-1".
        reader->SetMountName((std::string(name) + "/").c_str());
        m_Readers.push_back(reader);
        EXPECT_TRUE(GetAssetBundleFileSystem()->AddArchive(reader));
        return reader;
    }

    static std::string ReadAll(const char* path)
    {
        FileAccessor file;
        if (!file.Open(path, kFileModeRead))
            return "<not opened>";
        std::string text(static_cast<size_t>(file.GetSize()), '\0');
        uint64_t read = 0;
        const bool ok = file.Read(text.size(), text.data(), &read);
        file.Close();
        // Cutting to the count actually read makes a short read show up as shorter text, not as
        // trailing zero bytes.
        return ok ? text.substr(0, static_cast<size_t>(read)) : "<not read>";
    }

    void Remove(ArchiveStorageReader* reader)
    {
        GetAssetBundleFileSystem()->RemoveArchive(reader);
        // The reader must still be in the list, since erasing the end iterator is undefined.
        m_Readers.erase(std::find(m_Readers.begin(), m_Readers.end(), reader));
        reader->Release();
    }

    TemporaryFolder m_Folder;
    std::vector<ArchiveStorageReader*> m_Readers;
};

TEST_F(AssetBundleFileSystemTest, PathsAndName)
{
    AssetBundleFileSystem& fs = *GetAssetBundleFileSystem();
    EXPECT_STREQ("ArchiveRedirect", fs.GetName());
    EXPECT_EQ("archive:/CAB-1/x", fs.ToAbsolute("CAB-1/x"));
    EXPECT_EQ("archive:/CAB-1/x", fs.ToAbsolute("archive:/CAB-1/x"));
    EXPECT_TRUE(fs.CanHandle("archive:/x"));
    // The prefix counts only at the start of the path, and the next path fails because its slash
    // is missing.
    EXPECT_FALSE(fs.CanHandle("data/archive:/x"));
    EXPECT_FALSE(fs.IsAbsolute("archive:x"));

    FileSystemEntry entry;
    entry.SetPathUnconverted("archive:/x");
    EXPECT_FALSE(fs.Move(entry, entry));
    EXPECT_EQ(kFileSystemErrorNotSupported, entry.GetError());
}

TEST_F(AssetBundleFileSystemTest, ServesBundleFilesOnlyWhileArchivesAreAdded)
{
    // Before any bundle (the shared instance keeps its inner handler once made, so a fresh one): the
    // local handler takes the entry and finds nothing.
    AssetBundleFileSystem fresh("archive:/");
    FileSystemEntry early;
    early.SetPathUnconverted("archive:/CAB-1/CAB-1");
    // Called directly because this instance has no archive and so is never mounted; the front
    // would not route a path to it.
    fresh.AttachEntry(early);
    EXPECT_EQ(&GetFileSystem().GetLocalFileSystem(), early.GetHandler());
    EXPECT_FALSE(early.Exists());
    EXPECT_STRNE("ArchiveRedirect", GetFileSystem().FindHandler("archive:/CAB-1/CAB-1").GetName());

    ArchiveStorageReader* first = AddBundle("CAB-1", "first bundle");
    ArchiveStorageReader* second = AddBundle("CAB-2", "second");
    EXPECT_TRUE(GetAssetBundleFileSystem()->IsRegistered());
    EXPECT_STREQ("ArchiveRedirect", GetFileSystem().FindHandler("archive:/CAB-1/CAB-1").GetName());
    EXPECT_EQ("first bundle", ReadAll("archive:/CAB-1/CAB-1"));
    EXPECT_EQ("second", ReadAll("archive:/CAB-2/CAB-2"));
    EXPECT_EQ("<not opened>", ReadAll("archive:/CAB-1/missing"));

    // An entry attached now is served by the inner archive handler.
    FileSystemEntry late("archive:/CAB-2/CAB-2");
    // The name is "Archive" and not "ArchiveRedirect", which shows that the redirecting handler
    // has dropped out once the entry is attached.
    EXPECT_STREQ("Archive", late.GetHandler()->GetName());

    Remove(first);
    // The second bundle is still added, so the mount stays while the first bundle's path stops
    // opening.
    EXPECT_TRUE(GetAssetBundleFileSystem()->IsRegistered());
    EXPECT_EQ("<not opened>", ReadAll("archive:/CAB-1/CAB-1"));
    Remove(second);
    EXPECT_FALSE(GetAssetBundleFileSystem()->IsRegistered());
    EXPECT_STRNE("ArchiveRedirect", GetFileSystem().FindHandler("archive:/CAB-2/CAB-2").GetName());

    // Adding again mounts it again.
    AddBundle("CAB-3", "third");
    // The inner handler kept from the earlier bundles takes the new archive; only the mount is
    // made anew.
    EXPECT_TRUE(GetAssetBundleFileSystem()->IsRegistered());
    EXPECT_EQ("third", ReadAll("archive:/CAB-3/CAB-3"));
}
} // namespace
