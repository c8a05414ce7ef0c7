#pragma once

#include <cstdint>

class Object;

// The real-time global illumination module, as other modules reach it through GetIEnlighten (null while
// global illumination is not set up).
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // A renderer's emission colour changed (an animated "_EmissionColor"): its light output follows.
    virtual void UpdateRendererEmission(Object& renderer, const float color[4]) = 0;
    // A scene finished loading: its GI data is loaded and its systems set up.
    virtual void LoadSceneData(int32_t sceneHandle) = 0;
    // The systems of the active lightmap settings changed (a scene's were cut out): the runtime sets its systems
    // up again from `giDataFolder` ("" for none).
    virtual void Resynchronise(const char* giDataFolder) = 0;
};
