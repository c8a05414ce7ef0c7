#pragma once

#include <cstdint>

class Object;

// The real-time global illumination module, as other modules reach it through GetIEnlighten (null while
// global illumination is not set up).
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // A renderer's emission colour changed (an animated "_EmissionColor"): its light output follows. True when
    // the change was applied.
    virtual bool UpdateRendererEmission(Object& renderer, const float color[4]) = 0;
    // The renderer's system has its albedo and emission rendered again; true when the renderer is mapped.
    virtual bool ScheduleRendererAlbedoUpdate(int32_t rendererInstanceID) = 0;
    // A scene finished loading: its GI data is loaded from the scene's GI folder and its systems set up.
    virtual void LoadSceneGIData(int32_t sceneHandle) = 0;
    // The runtime follows the systems and probe sets of the active lightmap settings, loading what is new from
    // `giDataFolder`; "" only re-synchronises (a scene's systems were cut out).
    virtual void LoadGIData(const char* giDataFolder) = 0;
    // Every added system has its albedo and emission rendered again.
    virtual void ScheduleAllAlbedoUpdates() = 0;
};
