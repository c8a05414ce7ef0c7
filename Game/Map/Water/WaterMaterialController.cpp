/*
 * Turns the water's detail and soft-edge settings into shader state and camera flags. Update
 * applies them each frame while a material is alive; OnTileRendered covers the cameras that Update
 * does not reach, since Update touches the main camera alone. Both read softEdges, which Update
 * may clear, and both go through AddDepthTexture.
 */
#include "Game/Map/Water/WaterMaterialController.h"

#include "Game/Map/Water/WaterKeywords.h"
#include "Game/Map/Water/WaterNames.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Settings/SystemInfo.h"

namespace Game
{
namespace
{
// Flags already set on the camera stay: the depth bit is added, never replaces them.
void AddDepthTexture(VantoEngine::Camera* camera)
{
    // With mode 4 the result is 4 | 1 = 5, and a second call leaves 5, so repeating this every
    // frame is harmless.
    const auto mode = static_cast<int32_t>(camera->get_depthTextureMode());
    camera->set_depthTextureMode(
        static_cast<VantoEngine::DepthTextureMode>(mode | WaterMaterialController::kDepthTextureFlag));
}
} // namespace

int32_t WaterMaterialController::MaximumLodFor(int32_t value)
{
    // Values outside the enum are accepted: 7 counts as Full, while -3 falls through to the basic
    // level.
    if (value >= static_cast<int32_t>(WaterDetail::Full))
        return WaterNames::kFullLod;
    if (value == static_cast<int32_t>(WaterDetail::Standard))
        return WaterNames::kStandardLod;
    return WaterNames::kBasicLod;
}

// Needs a live waterMaterial, which Update checks before calling.
void WaterMaterialController::ApplyShaderSettings()
{
    VantoEngine::Shader* shader = waterMaterial->get_shader();
    if (VantoEngine::IsAlive(shader))
        shader->set_maximumLOD(MaximumLodFor(static_cast<int32_t>(detail)));
    // Writing the field, not a local, also stops OnTileRendered from adding the depth flag.
    if (!VantoEngine::SystemInfo::SupportsRenderTextureFormat(kDepthFormat))
        softEdges = false;
    if (!softEdges)
    {
        // Only the keywords change here; cameras that already have the depth flag keep it.
        WaterKeywords::SetPair(WaterNames::kSoftEdgesOff, WaterNames::kSoftEdgesOn);
        return;
    }
    WaterKeywords::SetPair(WaterNames::kSoftEdgesOn, WaterNames::kSoftEdgesOff);
    VantoEngine::Camera* main = VantoEngine::Camera::get_main();
    if (VantoEngine::IsAlive(main))
        AddDepthTexture(main);
}

void WaterMaterialController::OnTileRendered(VantoEngine::Transform*, VantoEngine::Camera* camera)
{
    if (VantoEngine::IsAlive(camera) && softEdges)
        AddDepthTexture(camera);
}

void WaterMaterialController::Update()
{
    if (VantoEngine::IsAlive(waterMaterial))
        ApplyShaderSettings();
}

SCRIPTRT_CLASS(WaterMaterialController, "Game.dll", "Game", "WaterMaterialController", VantoEngine::NovaBehaviour)
{
    using Self = WaterMaterialController;
    c.AddField("waterMaterial", &Self::waterMaterial);
    c.AddField("detail", &Self::detail);
    c.AddField("softEdges", &Self::softEdges);
    c.AddMethod<&Self::ApplyShaderSettings>("ApplyShaderSettings");
    c.AddMethod<&Self::OnTileRendered>("OnTileRendered");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game

SCRIPTRT_ENUM(Game::WaterDetail, WaterDetailEnum, "Game.dll", "Game", "WaterDetail")
{
    c.EnumValue("Basic", static_cast<int64_t>(Game::WaterDetail::Basic));
    c.EnumValue("Standard", static_cast<int64_t>(Game::WaterDetail::Standard));
    c.EnumValue("Full", static_cast<int64_t>(Game::WaterDetail::Full));
}
