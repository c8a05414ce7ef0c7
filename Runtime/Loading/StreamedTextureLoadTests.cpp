/*
 * Writes a small texture file and its pixel resource to a temporary folder, loads the texture
 * through the preload manager and checks what arrives at a recording graphics device.
 * WriteStreamedTexture makes the files and returns the texture's instance ID, which Load queues,
 * waits for and resolves to the object. Both tests run with an upload time slice of 4 and again
 * with 0, so the background path and the synchronous wait are both covered.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Loading/LoadOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/LoadedFileTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/SerializedFileWriter.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A texture whose pixels lie in a resource file beside its serialized file, loaded as a load operation
// loads it: read on the loading thread, uploaded in the background, integrated once uploaded.
namespace
{
struct Upload
{
    TextureID texture;
    // Copied during the upload call, so the test can compare the pixels after the load is over.
    std::vector<uint8_t> bytes;
};

class UploadRecordingDevice final : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, int, const void* data, size_t dataSize, int, int, int, int, unsigned, int,
                         int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        uploads.push_back({texture, std::vector<uint8_t>(bytes, bytes + dataSize)});
    }
    // With a time slice of 0 the upload happens through this wait alone, so the call must be
    // passed on after counting.
    void SyncAsyncResourceUpload(unsigned textureID, AsyncUploadCommand* command, int fence, int bufferSizeMB) override
    {
        ++synchronousWaits;
        NullGfxDevice::SyncAsyncResourceUpload(textureID, command, fence, bufferSizeMB);
    }
    std::vector<Upload> uploads;
    int synchronousWaits = 0;
};

class StreamedTextureLoadTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        if (GetAsyncReadManagerPtr() == nullptr)
            CreateAsyncReadManager();
        // Read before the create call below; afterwards the pointer would no longer tell whether
        // the manager was there already.
        m_OwnsUploadManager = GetAsyncUploadManager() == nullptr;
        CreateAsyncUploadManager();
        m_Quality.Reset();
        m_Quality.GetCurrent().asyncUploadTimeSlice = GetParam();
        m_Quality.GetCurrent().asyncUploadBufferSize = 1;
        // The table holds a pointer to a fixture member, so TearDown must clear the entry before
        // the fixture is destroyed.
        SetManagerByIndex(ManagerContext::kQualitySettings, &m_Quality);
        m_Swap.Install(m_Device);
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().npotSupport = 2;
        ASSERT_TRUE(m_Folder.Create("streamedtexture"));
    }

    void TearDown() override
    {
        // No load may be running when the device, the settings and the upload manager are taken
        // away.
        GetPreloadManager().WaitForAllOperations();
        ForgetLoadedFile(GetPersistentManager(), m_Path);
        SetManagerByIndex(ManagerContext::kQualitySettings, nullptr);
        m_Swap.Restore();
        if (m_OwnsUploadManager)
            DestroyAsyncUploadManager();
    }

    // An 8×4 RGBA32 texture whose pixels are 128 bytes at offset 32 of "textures.resS".
    int32_t WriteStreamedTexture(const std::string& resourcePath)
    {
        // 8 × 4 pixels of 4 bytes make 128. The factor 3 is odd, so all 128 values differ: byte 0
        // is 1, byte 84 is 253 and byte 85 wraps to 0. A shifted read cannot pass the comparison.
        m_Pixels.resize(128);
        for (size_t i = 0; i < m_Pixels.size(); ++i)
            m_Pixels[i] = static_cast<uint8_t>(i * 3 + 1);
        // The filler puts the pixels at an offset, so a read that ignored streamOffset would start
        // with 0xEE and not with 1.
        std::vector<uint8_t> file(32, 0xEE);
        file.insert(file.end(), m_Pixels.begin(), m_Pixels.end());
        FILE* out = std::fopen((m_Folder.GetPath() + "/textures.resS").c_str(), "wb");
        EXPECT_NE(nullptr, out);
        if (out == nullptr)
            return 0;
        EXPECT_EQ(file.size(), std::fwrite(file.data(), 1, file.size(), out));
        std::fclose(out);

        Texture2DRecord record;
        record.name = "streamed";
        record.width = 8;
        record.height = 4;
        record.format = kTexFormatRGBA32;
        record.readable = false;
        record.streamOffset = 32;
        record.streamSize = 128;
        // The record borrows the string's characters, and resourcePath outlives it. The path is a
        // parameter so that a test can name a file that was not written.
        record.streamPath = resourcePath.c_str();
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteTexture2D(record, false, bytes);
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        SerializedFileWriter::Type type;
        type.classID = TypeOf::Texture2D.persistentTypeID;
        writer.AddObject(1, writer.AddType(type), bytes.data(), bytes.size());
        m_Path = m_Folder.GetPath() + "/textures";
        EXPECT_TRUE(writer.WriteToFile(m_Path.c_str()));
        return GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, 1);
    }

    Texture2D* Load(int32_t instanceID)
    {
        LoadOperation* operation = VANTO_NEW(LoadOperation, kMemTest)(kMemTest);
        operation->GetInstanceIDs().push_back(instanceID);
        GetPreloadManager().QueueOperation(*operation);
        GetPreloadManager().WaitForAllOperations();
        EXPECT_TRUE(operation->IsDone());
        // IsDone is read first, since the operation may be freed by this call. The texture is then
        // looked up by its ID.
        operation->Release();
        return static_cast<Texture2D*>(FindObjectInRegistry(instanceID));
    }

    QualitySettings m_Quality{kMemTest};
    UploadRecordingDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    TemporaryFolder m_Folder;
    std::string m_Path;
    std::vector<uint8_t> m_Pixels;
    bool m_OwnsUploadManager = false;
};

// The resource file's bytes reach the device once, under the texture's id. With a time slice the steps
// upload in the background and the texture is integrated only once its upload is done, so its awake has
// nothing to wait for; without one only the awake's synchronous wait uploads.
TEST_P(StreamedTextureLoadTest, TheResourceFileBytesReachTheDeviceOnce)
{
    LogCapture log;
    const int32_t instanceID = WriteStreamedTexture(m_Folder.GetPath() + "/textures.resS");
    Texture2D* texture = Load(instanceID);
    ASSERT_NE(nullptr, texture);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(texture->GetMainTextureID(), m_Device.uploads[0].texture);
    EXPECT_EQ(m_Pixels, m_Device.uploads[0].bytes);
    // The record is marked not readable, so no image is expected in main memory after the upload.
    EXPECT_EQ(nullptr, texture->GetImage());
    // Slice 4 expects no wait, slice 0 expects exactly one.
    EXPECT_EQ(GetParam() > 0 ? 0 : 1, m_Device.synchronousWaits);
    EXPECT_EQ(0u, log.Count());
}

// Covers each TEST_P of the fixture, including the one that follows.
INSTANTIATE_TEST_SUITE_P(TimeSlices, StreamedTextureLoadTest, testing::Values(4, 0));

// A resource file that is missing uploads nothing and does not hold the load back.
TEST_P(StreamedTextureLoadTest, AMissingResourceFileLeavesTheTextureWithoutDeviceData)
{
    // textures.resS is written all the same; it is the record that names a file which does not
    // exist.
    const int32_t instanceID = WriteStreamedTexture(m_Folder.GetPath() + "/absent.resS");
    Texture2D* texture = Load(instanceID);
    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(m_Device.uploads.empty());
}
} // namespace
