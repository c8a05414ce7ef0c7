#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceForward.h"

class GfxDeviceClient;

// A recorded run of device commands that callers replay many times.
class GfxDisplayList : public ThreadSharedObject
{
public:
    // Replays the list once with the given properties.
    virtual void Call(const ShaderPropertySheet* properties) = 0;

protected:
    explicit GfxDisplayList(MemLabelIdentifier label) : ThreadSharedObject(label) {}
};

// A list recorded by the threaded client: a copy of the recorded commands, ending with the list's end
// command, and the state the recording left behind.
class ThreadedDisplayList final : public GfxDisplayList
{
public:
    ThreadedDisplayList(GfxDeviceClient& client, const void* data, uint32_t size, const ParameterPatchInfo& patches);
    // Releases the lists its recording called.
    ~ThreadedDisplayList() override;

    // Threaded: records a call of the list and its patch values from `properties` into the client's stream,
    // holding a reference until the worker has played it. Otherwise the values go into the list's bytes and the
    // client's worker plays it on this thread before returning.
    void Call(const ShaderPropertySheet* properties) override;

    const uint8_t* GetData() const { return m_Bytes.data(); }
    // For the patch values each replay writes before the bytes are read.
    uint8_t* GetMutableData() { return m_Bytes.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Bytes.size()); }

    ParameterPatchInfo patches;
    bool shadersSet = false;
    bool activeStages[kShaderStageCount] = {};
    int32_t stencilRefBits = 0;
    // Lists this one calls: each play takes its own reference besides, so these live as long as this list.
    std::vector<ThreadedDisplayList*> calledLists;

private:
    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_Bytes{kMemGfxDevice};
};
