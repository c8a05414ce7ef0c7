#pragma once

// What the client tests compare: a logging device that also writes down the values behind pointer
// arguments and the bytes it is given, a client in front of one, and the check that a scene driven
// through the client reaches the device exactly as when driven directly.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"

class ClientComparisonDevice : public LoggingGfxDevice
{
public:
    // The clip-space conversion is asked from the main thread too (it is const); kept out of the log,
    // which only the replaying thread writes.
    void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invertY) const override
    {
        GfxDevice::CalculateDeviceProjectionMatrix(matrix, usesOpenGLDepthRange, invertY);
    }

    // The call log with addresses replaced, leaving out the ownership moves of the worker thread, the
    // client's own questions and, when asked, the declaration requests (the worker asks at the first
    // draw, a direct caller at once).
    std::vector<std::string> Calls() const
    {
        static const std::regex address("0x[0-9a-f]+");
        std::vector<std::string> texts;
        for (const Call& call : GetCalls())
        {
            if (call.slot == kGfxSlotAcquireThreadOwnership || call.slot == kGfxSlotReleaseThreadOwnership ||
                call.slot == kGfxSlotThreadAttached || call.slot == kGfxSlotQueryFeature207 ||
                call.slot == kGfxSlotGetBackBufferColorSurface || call.slot == kGfxSlotGetBackBufferDepthSurface ||
                (leaveOutDeclarationRequests && call.slot == kGfxSlotGetVertexDeclaration))
                continue;
            texts.push_back(std::regex_replace(call.text, address, "@"));
        }
        return texts;
    }

    std::vector<std::string> values;
    std::vector<std::vector<uint8_t>> uploads;
    std::vector<const void*> uploadAddresses;
    bool leaveOutDeclarationRequests = false;

protected:
    void RecordUpload(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        uploads.push_back(data != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>());
        uploadAddresses.push_back(data);
    }
};

// A client in front of a comparison device; threaded clients replay on their worker thread.
template <class RealDevice> struct ClientComparisonRig
{
    RealDevice real;
    GfxDeviceClient client;

    ClientComparisonRig(bool threaded, uint32_t ringSize) : client(threaded, 0, ringSize)
    {
        client.AttachRealDevice(&real, false);
    }
};

// `drive` on a device of its own, then through a non-threaded and a threaded client: the same calls,
// values and bytes arrive.
template <class RealDevice>
void ExpectClientReplaysAsDirect(void (*drive)(GfxDevice&), size_t minimumCalls, uint32_t ringSize)
{
    RealDevice direct;
    drive(direct);
    ASSERT_GT(direct.Calls().size(), minimumCalls);
    for (bool threaded : {false, true})
    {
        ClientComparisonRig<RealDevice> rig(threaded, ringSize);
        drive(rig.client);
        EXPECT_EQ(direct.Calls(), rig.real.Calls()) << "threaded " << threaded;
        EXPECT_EQ(direct.values, rig.real.values) << "threaded " << threaded;
        EXPECT_EQ(direct.uploads, rig.real.uploads) << "threaded " << threaded;
    }
}
