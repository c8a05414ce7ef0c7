#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceClientTestSupport.h"
#include "Runtime/GfxDevice/Metal/MetalSampleFrame.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// The texture map for the test, unless another owner made it already.
class ClientMetalTextureMap
{
public:
    ClientMetalTextureMap() : m_Owns(!TextureIdMap::IsCreated())
    {
        if (m_Owns)
            TextureIdMap::Create();
    }
    ~ClientMetalTextureMap()
    {
        if (m_Owns)
            TextureIdMap::Destroy();
    }
    ClientMetalTextureMap(const ClientMetalTextureMap&) = delete;
    ClientMetalTextureMap& operator=(const ClientMetalTextureMap&) = delete;

private:
    bool m_Owns;
};

// The sample frame through a client over the stand-in device on a fresh shell: what the device encoded into its
// command buffer and the constant values its draws read, once the worker has passed a fence placed after the frame.
std::vector<std::string> EncodeSampleFrameThroughClient(bool threaded, uint32_t ringSize)
{
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    MetalSampleFrame frame;
    std::vector<std::string> encoded;
    {
        // The stand-in stays the current device: the test shell's display surfaces are its own records, not
        // proxies a client handed out.
        GfxDeviceClient client(threaded, 0, ringSize);
        client.AttachRealDevice(scoped.device, false);
        frame.Drive(client);
        client.WaitOnCPUFence(client.InsertCPUFence());
        // Constant buffers are named by a process-wide count.
        static const std::regex constantBuffer("ConstBuffer_[0-9]+");
        for (const std::string& line : scoped.device->GetCommandBuffer()->log())
            encoded.push_back(std::regex_replace(line, constantBuffer, "ConstBuffer"));
        // The values the draws read: the three draws' blocks of the constant ring, as hex.
        GPUBuffer* constants = scoped.device->GetConstantRing().GetCurrentBuffer();
        const auto* bytes = static_cast<const uint8_t*>(constants->contents());
        std::string values;
        for (size_t i = 0; i < std::min<size_t>(constants->length(), 3 * 256); ++i)
        {
            static const char kHex[] = "0123456789abcdef";
            values += kHex[bytes[i] >> 4];
            values += kHex[bytes[i] & 15];
        }
        encoded.push_back(values);
        frame.DestroyPrograms(client);
        client.Finish();
    }
    return encoded;
}

// A logging device that takes applied shader values, as the back ends do, and writes down each stage's bytes.
class ClientMetalLoggingDevice : public ClientComparisonDevice
{
public:
    ClientMetalLoggingDevice() { m_IsThreadable = true; }
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override
    {
        LoggingGfxDevice::SetShadersThreadable(programs, parameters, parameterData);
        for (int stage = 0; stage < kShaderStageCount; ++stage)
            if (programs[stage] != nullptr)
                RecordUpload(parameterData[stage], static_cast<size_t>(parameters[stage]->GetValuesSize()));
    }
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool keepData) override
    {
        LoggingGfxDevice::UpdateBuffer(buffer, usage, mode, size, data, keepData);
        RecordUpload(data, size);
    }
    void UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width, int height,
                         int format, int mipCount, unsigned uploadFlags, int usageMode, int colorSpace) override
    {
        LoggingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                          uploadFlags, usageMode, colorSpace);
        RecordUpload(data, dataSize);
    }
};
} // namespace

// The worker replays the frame on the stand-in exactly as a client without one calls it: the same encoder
// commands, in order, with the same buffers, states, pipelines and textures, also when the frame wraps a small
// ring many times.
TEST(GfxDeviceClientMetal, TheSampleFrameEncodesTheSameCommandsThreadedAndDirect)
{
    ClientMetalTextureMap textures;
    const std::vector<std::string> direct = EncodeSampleFrameThroughClient(false, kGfxClientCommandBufferSize);
    ASSERT_GT(direct.size(), 20u);
    for (const char* expected : {"drawPrimitives", "drawIndexedPrimitives", "setFragmentTexture(SampleGrass, 0)",
                                 "setRenderPipelineState(SampleLit)", "setVertexBuffer(SampleVertices, 0, 1)"})
    {
        bool found = false;
        for (const std::string& line : direct)
            found = found || line.rfind(expected, 0) == 0;
        EXPECT_TRUE(found) << expected;
    }
    EXPECT_NE(std::string::npos, direct.back().find("0000803f0000003f0000803e0000803f")) << "the tint's values";
    for (uint32_t ringSize : {kGfxClientCommandBufferSize, 16384u})
        EXPECT_EQ(direct, EncodeSampleFrameThroughClient(true, ringSize)) << "ring " << ringSize;
}

// The same frame over the logging device: the worker makes the calls a client without one makes, in the same
// order, with the same shader values, vertices and pixels.
TEST(GfxDeviceClientMetal, TheSampleFrameReachesTheLoggingDeviceAsDirect)
{
    std::vector<std::string> calls[2];
    std::vector<std::vector<uint8_t>> uploads[2];
    for (bool threaded : {false, true})
    {
        MetalSampleFrame frame;
        ClientComparisonRig<ClientMetalLoggingDevice> rig(threaded, kGfxClientCommandBufferSize);
        frame.Drive(rig.client);
        frame.DestroyPrograms(rig.client);
        rig.client.Finish();
        calls[threaded] = rig.real.Calls();
        uploads[threaded] = rig.real.uploads;
    }
    ASSERT_GT(calls[0].size(), 20u);
    ASSERT_EQ(uploads[0].size(), 2u + 1u + 3u * 2u); // two buffers, the texture, two stages of three draws
    EXPECT_EQ(calls[0], calls[1]);
    EXPECT_EQ(uploads[0], uploads[1]);
}
