#pragma once

// The water object's one material and the water shader's global switches: the shader's detail level (its maximum
// LOD), the soft-edge keyword pair and the depth texture it needs from the cameras that draw the water. Settings are
// applied again every frame, so a change at run time shows on the next frame. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Camera;
class Material;
class Transform;
} // namespace VantoEngine

namespace Game
{
enum class WaterDetail : int32_t
{
    Basic = 0,
    Standard = 1,
    Full = 2,
};

class WaterMaterialController : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WaterMaterialController)
public:
    // The engine's depth render-texture format and the camera's depth-texture bit.
    static constexpr int32_t kDepthFormat = 1;
    static constexpr int32_t kDepthTextureFlag = 1;

    // Scene data.
    VantoEngine::Material* waterMaterial = nullptr; // every tile of this water draws with it
    WaterDetail detail = WaterDetail::Full;
    bool softEdges = true; // turned off for good on a device without the depth format

    // 501 from Full up, 301 for Standard, 201 for anything lower.
    static int32_t MaximumLodFor(int32_t detail);

    void ApplyShaderSettings();
    // A tile is about to be drawn by `camera`; the tile itself is not used.
    void OnTileRendered(VantoEngine::Transform* tile, VantoEngine::Camera* camera);
    void Update();
};
} // namespace Game

SCRIPTRT_ENUM_CLASS_OF(Game::WaterDetail)
