#pragma once

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredLightRules.h"

#include <vector>

class Material;
class RenderTexture;
class ShadowMapCache;
struct ActiveLight;
struct CullResults;
struct DeferredReceivers;
struct ShaderPassContext;
struct ShadowMapJobHeader;

// The lights the deferred pass draws, the main light last, each with the shadow-map job prepared for it when the
// camera's cache had no map. The jobs fit their maps to the G-buffer's receivers and run on the workers while the
// depth passes draw; the maps are drawn when their light is.
class DeferredLightList
{
public:
    struct Entry
    {
        const ActiveLight* light = nullptr;
        ShadowMapJobHeader* shadowJob = nullptr;
    };

    DeferredLightList() = default;
    ~DeferredLightList();
    DeferredLightList(const DeferredLightList&) = delete;
    DeferredLightList& operator=(const DeferredLightList&) = delete;

    // Every visible light of the cull but the main light, then the main light.
    void Build(const CullResults& results, const ShadowMapCache* cache, const DeferredReceivers& receivers);
    const std::vector<Entry>& Entries() const { return m_Entries; }
    bool forwardReceivers = false; // a forward object receives: maps drawn here stay in the camera's cache

private:
    std::vector<Entry> m_Entries;
};

// What the light pass of the deferred loop draws with and into.
struct DeferredLightsInput
{
    Material& material;         // deferred shading: pass 0 lights; legacy lighting: pass 0 (LDR) or 1 (HDR)
    RenderTexture* lightTarget; // G-buffer target 3, the camera's own target in high dynamic range, or the light buffer
    RenderTexture* cameraTarget; // its depth and stencil are the G-buffer's
    RenderTexture* normals;      // G-buffer target 2
    const LayerStencilTable& layers;
    bool hdr;
    bool legacy = false; // the legacy light buffer: the pass by the range, its blending its own
};

// Draws every visible light (the main light last) over the G-buffer into the light target between camera events 6
// and 7. False when a camera event destroyed the camera.
bool RenderDeferredLights(RenderLoopContext& context, const DeferredLightList& lights, const DeferredLightsInput& input,
                          ShaderPassContext& pass);
