/*
 * Builds a replayable list from recorded bytes and plays it in one of two ways. Call either writes
 * the list's pointer and its patch values into the client's stream, or patches the list's own
 * bytes and has the worker play them at once.
 */
#include "Runtime/GfxDevice/ThreadedDisplayList.h"

#include "Runtime/GfxDevice/DisplayListPatchValues.h"
#include "Runtime/GfxDevice/GfxCommandStream.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceWorker.h"

ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client, const void* data, uint32_t size,
                                         const ParameterPatchInfo& recorded)
    : GfxDisplayList(kMemGfxDevice), m_Client(client)
{
    patches.floats = recorded.floats;
    patches.vectors = recorded.vectors;
    patches.matrices = recorded.matrices;
    patches.textures = recorded.textures;
    patches.buffers = recorded.buffers;
    patches.floatElements = recorded.floatElements;
    patches.vectorElements = recorded.vectorElements;
    patches.matrixElements = recorded.matrixElements;
    patches.textureCount = recorded.textureCount;
    patches.bufferCount = recorded.bufferCount;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_Bytes.assign(bytes, bytes + size);
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    // Gives back the reference that Call took for each list called during this one's recording.
    for (ThreadedDisplayList* called : calledLists)
        called->Release();
}

void ThreadedDisplayList::Call(const ShaderPropertySheet* properties)
{
    if (m_Client.IsSerializing())
    {
        // In the main stream the worker's end of the list releases this reference; inside a recording, the list
        // recorded keeps it (every play of that list takes one of its own).
        AddRef();
        if (m_Client.GetRecordingDepth() != 0)
            m_Client.HoldCalledList(this);
        GfxStream::Writer writer(*m_Client.GetCommandStream());
        writer.Command(kGfxCmd_CallDisplayList);
        writer.Item(this);
        // The values follow the list pointer directly, so the reader of the command must take them
        // in that order.
        WritePatchValues(*this, *m_Client.GetCommandStream(), m_Client, properties);
    }
    else if (m_Client.GetWorker() != nullptr)
    {
        // Patching comes first because the worker reads these same bytes.
        ApplyPatchValues(*this, m_Client, properties);
        m_Client.GetWorker()->PlayDisplayList(*this);
    }
    // Runs on every path, even when there was neither a stream nor a worker to play the list.
    m_Client.AfterDisplayListCall(*this);
}
