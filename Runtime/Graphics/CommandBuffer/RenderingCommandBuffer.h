#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"

class Material;
class RenderNodeQueue;
class RenderTexture;
class ShaderPropertySheet;
class SharedMaterialData;
struct ShaderPassContext;

// A recorded list of rendering commands (CommandBufferStream.h) that cameras and lights replay at fixed points of
// their rendering. Per camera render: Prepare resolves what the stream names, Execute replays it at the event (any
// number of times), ReleaseFrameResources gives back the temporaries and material references Prepare took. The
// stream is read as untrusted bytes: an unknown code or a command running past the end ends the walk with an error,
// and Execute and ReplayGlobalState do nothing until Prepare has run. Shared by reference count: every list that
// holds it holds one reference. Main thread, or the thread rendering the camera.
class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    static constexpr int kBuiltinTargetCount = 16;

    RenderingCommandBuffer(MemLabelIdentifier label, std::string name);
    // A copy of the other's commands, name and property blocks; nothing prepared.
    RenderingCommandBuffer(MemLabelIdentifier label, const RenderingCommandBuffer& other);

    // Quoted in every message about the buffer.
    const std::string& GetName() const { return m_Name; }

    // Empties the stream and releases the property blocks.
    void Clear();
    void Prepare(RenderNodeQueue& queue);
    void Execute(ShaderPassContext& context, RenderNodeQueue& queue);
    // Only the commands that change global state (temporaries, global properties); nothing without the global-state
    // flag.
    void ReplayGlobalState(ShaderPassContext& context);
    // What the built-in "current target" stands for until the next Prepare: a light's buffers run after its shadow
    // map is drawn resolve it to the map.
    void SetCurrentTarget(RenderTexture* target);
    void ReleaseFrameResources();

    // What a recorder writes (CommandBufferRecorder).
    dynamic_array<uint8_t>& GetStream() { return m_Stream; }
    const dynamic_array<uint8_t>& GetStream() const { return m_Stream; }
    void AddDrawSlot() { ++m_DrawSlotCount; }
    int GetDrawSlotCount() const { return m_DrawSlotCount; }
    void SetGlobalStateFlag(bool on) { m_GlobalState = on ? 1 : 0; }
    bool GetGlobalStateFlag() const { return m_GlobalState != 0; }
    // Takes over the sheet; answers its index.
    int AddPropertyBlock(ShaderPropertySheet* sheet);
    int GetPropertyBlockCount() const { return static_cast<int>(m_PropertyBlocks.size()); }
    size_t GetTemporaryCount() const { return m_Temporaries.size(); }

    // The render texture a target reference stands for; false (with the once-only warning naming `context`) when the
    // built-in target or temporary is missing. `texture` holds the explicit texture on entry.
    bool ResolveTarget(int32_t type, int32_t nameID, const char* context, RenderTexture*& texture) const;

protected:
    ~RenderingCommandBuffer() override;

private:
    struct Temporary
    {
        int32_t nameID;
        RenderTexture* texture;
    };

    SharedMaterialData* AcquireMaterialData(Material* material);
    // A draw's property block; null for -1 or an index the buffer does not hold (the stream is not trusted).
    const ShaderPropertySheet* PropertyBlockAt(int32_t index) const;
    // The walk of one entry point; false when it stopped at a bad command (reported).
    void ReportBadCommand(int32_t code, int32_t previous, bool truncated) const;

    dynamic_array<uint8_t> m_Stream;
    int32_t m_DrawSlotCount = 0;
    uint8_t m_GlobalState = 0;
    bool m_Prepared = false;
    dynamic_array<ShaderPropertySheet*> m_PropertyBlocks;
    dynamic_array<Temporary> m_Temporaries;
    dynamic_array<SharedMaterialData*> m_AcquiredData;
    RenderTexture* m_BuiltinTargets[kBuiltinTargetCount] = {};
    std::string m_Name;
};

// Plug-in callbacks a stream may call: only those registered here, so a stream's bytes never choose code to run.
void RegisterCommandBufferPluginCallback(void (*callback)(int eventID));
bool IsCommandBufferPluginCallback(void (*callback)(int eventID));
