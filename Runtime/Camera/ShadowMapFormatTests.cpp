#include <gtest/gtest.h>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowMapFormat.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Mesa's answers, pinned: both levels have depth textures and neither advertises shadow samplers, so the maps
// are depth textures (not native shadow maps, not depth packed in colour); cubes take the first float format.
TEST(ShadowMapFormatTest, MesaDrawsDepthTexturesAtBothLevels)
{
    for (int api : {2, 3})
    {
        GLESTestDevice device(api);
        VANTO_REQUIRE_GLES_DEVICE(device);
        const GraphicsCaps& caps = GetGraphicsCaps();
        EXPECT_TRUE(caps.supportsDepthTextures) << api;
        EXPECT_FALSE(caps.hasNativeShadowMap) << api;
        for (int32_t type : {int32_t(kLightSpot), int32_t(kLightDirectional)})
            EXPECT_EQ(kRTFormatDepth, ChooseShadowMapFormat(caps, type)) << api << " type " << type;
        EXPECT_EQ(14, ChooseShadowMapFormat(caps, kLightPoint)) << api;
    }
}

TEST(ShadowMapFormatTest, TheOtherAnswersFollowTheRecord)
{
    GraphicsCaps caps;
    caps.hasNativeShadowMap = true;
    EXPECT_EQ(kRTFormatShadowMap, ChooseShadowMapFormat(caps, kLightSpot));
    caps.hasNativeShadowMap = false;
    EXPECT_EQ(kRTFormatDepth, ChooseShadowMapFormat(caps, kLightDirectional));
    // Cubes: the first float format rendered to, none without one.
    EXPECT_EQ(kShadowMapFormatNone, ChooseShadowMapFormat(caps, kLightPoint));
    caps.supportsRenderTextureFormat[15] = true;
    EXPECT_EQ(15, ChooseShadowMapFormat(caps, kLightPoint));
    caps.supportsRenderTextureFormat[12] = true;
    EXPECT_EQ(12, ChooseShadowMapFormat(caps, kLightPoint));
    caps.supportsRenderTextureFormat[14] = true;
    EXPECT_EQ(14, ChooseShadowMapFormat(caps, kLightPoint));
}
} // namespace
