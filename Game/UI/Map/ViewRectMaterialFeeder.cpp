/*
 * Converts the camera's view into map fractions and hands them to a material. Start caches the
 * map's edges, the camera and the ground plane; each Update then goes from viewport corner to
 * ground point to fraction to shader vector. Later changes to the map's extent are not picked up,
 * since the edges are read only once.
 */
#include "Game/UI/Map/ViewRectMaterialFeeder.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
const VantoEngine::Vector3 ViewRectMaterialFeeder::kViewportPoints[kPointCount] = {{0.0f, 0.0f, 0.0f},
                                                                                   {1.0f, 1.0f, 0.0f}};

void ViewRectMaterialFeeder::Start()
{
    mapEdges = MapExtent::GetInstance();
    camera = GameSession::GetLiveMapCamera();
    // The ground is the level plane through height 0.
    groundPlane = VantoEngine::Plane::FromNormalDistance({0.0f, 1.0f, 0.0f}, 0.0f);
    if (VantoEngine::IsAlive(mapEdges))
    {
        eastX = mapEdges->GetEastX();
        southZ = mapEdges->GetSouthZ();
        mapWidth = mapEdges->GetWidth();
        mapHeight = mapEdges->GetDepth();
    }
}

void ViewRectMaterialFeeder::UpdateGroundPoint(int index)
{
    VantoEngine::Camera* view = camera->GetCamera();
    // Update still goes on after this return, using the ground point of an earlier frame.
    if (!VantoEngine::IsAlive(view))
        return;
    const VantoEngine::Ray ray = view->ViewportPointToRay(kViewportPoints[index]);
    float enter = 0.0f;
    if (groundPlane.Raycast(ray, &enter))
        groundPoints[index] = ray.GetPoint(enter);
}

void ViewRectMaterialFeeder::Update()
{
    if (!VantoEngine::IsAlive(camera) || !VantoEngine::IsAlive(material))
        return;
    // A map of no width or depth gives fractions of 0, not a division by 0.
    const float width = mapWidth != 0.0f ? mapWidth : 1.0f;
    const float height = mapHeight != 0.0f ? mapHeight : 1.0f;
    for (int i = 0; i < kPointCount; ++i)
    {
        UpdateGroundPoint(i);
        // Both axes are measured from their edge, with z reversed: for a south edge at 100 and a
        // height of 200, a point at z 50 gives 0.25.
        normalisedPoints[i] = {(groundPoints[i].x - eastX) / width, 0.0f, (southZ - groundPoints[i].z) / height};
    }
    // The offset is added before scaling: fraction 0.25, offset 0.5 and scale 2 give 1.5. The
    // first corner fills x and y, the second z and w.
    lastVector = VantoEngine::Vector4{normalisedPoints[0].x + offsetX, normalisedPoints[0].z + offsetZ,
                                      normalisedPoints[1].x + offsetX, normalisedPoints[1].z + offsetZ} *
                 scale;
    // A property name left unset switches off that output alone.
    if (vectorProperty != nullptr)
        material->SetVector(vectorProperty, lastVector);
    // With the default values 20 and 0, a zoom fraction of 0.25 gives 15.
    if (floatProperty != nullptr)
        material->SetFloat(floatProperty, VantoEngine::Mathf::Lerp(closeValue, farValue, camera->GetZoomFraction()));
}

SCRIPTRT_CLASS(ViewRectMaterialFeeder, "Game.dll", "Game", "ViewRectMaterialFeeder", VantoEngine::NovaBehaviour)
{
    using Self = ViewRectMaterialFeeder;
    c.AddField("material", &Self::material);
    c.AddField("vectorProperty", &Self::vectorProperty);
    c.AddField("floatProperty", &Self::floatProperty);
    c.AddField("closeValue", &Self::closeValue);
    c.AddField("farValue", &Self::farValue);
    c.AddField("offsetX", &Self::offsetX);
    c.AddField("offsetZ", &Self::offsetZ);
    c.AddField("scale", &Self::scale);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
