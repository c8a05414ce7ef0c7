#pragma once

// Tells a material which part of the map the camera shows: every frame the two viewport corners (bottom
// left, top right) are cast onto the ground, turned into fractions of the map from its east and south
// edges, offset and scaled into the material's view-rectangle vector, and the zoom fraction blends its
// float between the close and the far value. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VantoEngine
{
class Material;
} // namespace VantoEngine

namespace Game
{
class MapCameraController;
class MapExtent;

class ViewRectMaterialFeeder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ViewRectMaterialFeeder)
public:
    static constexpr int kPointCount = 2;
    static const VantoEngine::Vector3 kViewportPoints[kPointCount];

    // Scene data.
    VantoEngine::Material* material = nullptr;
    scriptrt::String* vectorProperty = nullptr;
    scriptrt::String* floatProperty = nullptr;
    float closeValue = 20.0f;
    float farValue = 0.0f;
    float offsetX = 0.0f;
    float offsetZ = 0.0f;
    float scale = 1.0f;
    // State.
    MapExtent* mapEdges = nullptr;
    MapCameraController* camera = nullptr;
    VantoEngine::Plane groundPlane;
    VantoEngine::Vector3 groundPoints[kPointCount];
    float eastX = 0.0f;
    float southZ = 0.0f;
    float mapWidth = 0.0f;
    float mapHeight = 0.0f;
    VantoEngine::Vector3 normalisedPoints[kPointCount];
    VantoEngine::Vector4 lastVector;

    void Start();
    void Update();
    // Where the camera's ray through the viewport point meets the ground; the point is kept when the
    // ray misses it.
    void UpdateGroundPoint(int index);
    VantoEngine::Vector4 GetLastVector() const { return lastVector; }
};
} // namespace Game
