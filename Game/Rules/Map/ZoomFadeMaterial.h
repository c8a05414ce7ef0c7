#pragma once

// Fades material colours with the map camera's zoom: each named colour property keeps its red, green and
// blue and takes the curve's alpha at the camera's normalized zoom (inverted unless `invert` is set), on
// the material and on each renderer's material. A name that the material or a renderer's material lacks
// is left alone. Main thread only.

#include <climits>
#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
class Material;
class Renderer;
} // namespace VantoEngine

namespace Game
{
class MapCameraController;

class ZoomFadeMaterial : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ZoomFadeMaterial)
public:
    // A property id that marks a name not usable.
    static constexpr int32_t kUnusable = INT32_MIN;

    // Scene data.
    VantoEngine::Material* material = nullptr;
    scriptrt::TypedArray<VantoEngine::Renderer*>* renderers = nullptr;
    VantoEngine::AnimationCurve* curve = nullptr;
    bool invert = false;
    scriptrt::TypedArray<scriptrt::String*>* propertyNames = nullptr;
    // State.
    MapCameraController* camera = nullptr;
    scriptrt::List<int32_t>* propertyIds = nullptr;

    void Start();
    void Update();
    // The alpha of this frame's zoom, applied.
    void Apply(float normalizedZoom);
};
} // namespace Game
