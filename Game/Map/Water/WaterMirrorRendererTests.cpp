// The mirror renderer and its tiles: the reflection matrix and the mirrored camera position, one mirror render per
// camera and frame (and none inside a mirror render), the mirror texture's size, the tiles' lookups, and the mirror
// camera made once, named from the water and the first camera served.

#include <gtest/gtest.h>

#include "Game/Map/Water/WaterMirrorRenderer.h"
#include "Game/Map/Water/WaterPatch.h"
#include "Game/Map/Water/WaterReflection.h"
#include "Game/Map/Water/WaterTestSupport.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"

namespace watermirrorrenderertests
{
using Game::WaterMirrorRenderer;
namespace Names = Game::WaterNames;

// Checks the two halves together: MirrorPlane gives the plane's four numbers and
// BuildReflectionMatrix turns them into the matrix that moves the camera.
TEST(WaterReflection, ThePlaneOfAWaterAtHeightZeroMirrorsACameraAtTenToMinusNinePointEightSix)
{
    const VantoEngine::Vector4 plane =
        Game::WaterReflection::MirrorPlane({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.07f);
    // The position is the origin, so the dot product drops out and d = -0 - 0.07 = -0.07.
    EXPECT_EQ((VantoEngine::Vector4{0.0f, 1.0f, 0.0f, -0.07f}), plane);
    const VantoEngine::Matrix4x4 reflection = Game::WaterReflection::BuildReflectionMatrix(plane);
    // With the normal (0, 1, 0) the matrix turns y into -y + 2 · 0.07, so the height 10 becomes
    // -10 + 0.14 = -9.86, while x and z pass through unchanged.
    const VantoEngine::Vector3 mirrored = reflection.MultiplyPoint({0.0f, 10.0f, 0.0f});
    EXPECT_NEAR(0.0f, mirrored.x, 1e-6f);
    EXPECT_NEAR(-9.86f, mirrored.y, 1e-5f);
    EXPECT_NEAR(0.0f, mirrored.z, 1e-6f);
    // A tilted plane: reflecting twice gives the point back, and a point on the plane stays.
    const VantoEngine::Vector3 up = VantoEngine::Vector3::Normalize({0.3f, 1.0f, -0.2f});
    // The normal has to be of unit length: the matrix uses 2a², 2b² and 2c² without dividing by
    // the normal's length, and only then is it its own inverse.
    const VantoEngine::Matrix4x4 tilted =
        Game::WaterReflection::BuildReflectionMatrix(Game::WaterReflection::MirrorPlane({1.0f, 2.0f, 3.0f}, up, 0.0f));
    const VantoEngine::Vector3 point{4.0f, -1.0f, 2.5f};
    const VantoEngine::Vector3 back = tilted.MultiplyPoint(tilted.MultiplyPoint(point));
    EXPECT_NEAR(point.x, back.x, 1e-5f);
    EXPECT_NEAR(point.y, back.y, 1e-5f);
    EXPECT_NEAR(point.z, back.z, 1e-5f);
    // With offset 0 the plane passes through the given position itself, so that position must map
    // onto itself.
    const VantoEngine::Vector3 onPlane = tilted.MultiplyPoint({1.0f, 2.0f, 3.0f});
    EXPECT_NEAR(2.0f, onPlane.y, 1e-5f);
}

class WaterMirrorRendererTest : public watertestsupport::WaterTest
{
protected:
    // The water object with its controller (over `material`) and mirror renderer, started.
    WaterMirrorRenderer* Water(VantoEngine::Material* material)
    {
        VantoEngine::GameObject* water = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Sea")));
        // The controller is added and given its material before the mirror's Start, because the
        // mirror takes its own waterMaterial from it there.
        water->AddComponent<Game::WaterMaterialController>()->waterMaterial = material;
        auto* mirror = water->AddComponent<WaterMirrorRenderer>();
        mirror->Start();
        m_Mirrors.push_back(mirror);
        return mirror;
    }
};

// Walks one mirror renderer through three frames; LateUpdate, called by hand, is what ends a frame
// here, so mirrorRenders counts on from one step to the next.
TEST_F(WaterMirrorRendererTest, ACameraIsServedOncePerFrameWhateverTheTilesAndNeverInsideAMirrorRender)
{
    VantoEngine::Material* material = WaterMaterial();
    WaterMirrorRenderer* mirror = Water(material);
    EXPECT_EQ(material, mirror->waterMaterial);
    VantoEngine::Camera* camera = MakeCamera("Main", true);
    // The tile may be null: for the count only the camera matters, so two calls with one camera
    // stand for two tiles in its view.
    mirror->OnTileRendered(nullptr, camera);
    mirror->OnTileRendered(nullptr, camera);
    EXPECT_EQ(1, mirror->mirrorRenders) << "two tiles, one frame";
    ASSERT_TRUE(VantoEngine::IsAlive(mirror->mirrorCamera));
    // With the names used here the object is called "Sea mirror for Main".
    EXPECT_EQ("Sea" + std::string(Names::kMirrorCameraSeparator) + "Main",
              scriptrt::StringToUTF8(mirror->mirrorCamera->get_name()));
    EXPECT_FALSE(mirror->mirrorCamera->get_enabled());
    // The material must sample the same texture object the mirror camera draws into, not a copy of
    // it.
    EXPECT_EQ(mirror->mirrorCamera->get_targetTexture(),
              material->GetTexture(scriptrt::StringNew(Names::kReflectionMapProperty)));
    VantoEngine::Camera* second = MakeCamera("Second");
    // The record of served cameras is kept per camera, so Main having been served does not hold
    // back Second: the count goes from 1 to 2.
    mirror->OnTileRendered(nullptr, second);
    EXPECT_EQ(2, mirror->mirrorRenders) << "another camera is served in the same frame";

    mirror->LateUpdate();
    VantoEngine::Camera* mirrorCamera = mirror->mirrorCamera;
    mirror->OnTileRendered(nullptr, camera);
    mirror->OnTileRendered(nullptr, camera);
    EXPECT_EQ(3, mirror->mirrorRenders) << "the next frame renders again";
    EXPECT_EQ(mirrorCamera, mirror->mirrorCamera) << "one mirror camera serves all";

    // The served cameras are forgotten once more first. Otherwise Main would be turned away as
    // already served, and the refusal during a render would go untested.
    mirror->LateUpdate();
    // The mark is set by hand to stand for a mirror render in progress; both an ordinary camera
    // and the mirror camera itself must then be refused.
    mirror->renderingMirror = true;
    mirror->OnTileRendered(nullptr, camera);
    mirror->OnTileRendered(nullptr, mirror->mirrorCamera);
    mirror->renderingMirror = false;
    EXPECT_EQ(3, mirror->mirrorRenders) << "no mirror render starts inside another";
}

TEST_F(WaterMirrorRendererTest, AMaterialWithoutTheTexturePropertyRendersNothingYetTheCameraIsServed)
{
    WaterMirrorRenderer* mirror = Water(WaterMaterial());
    // The material has no property of this name, so the first request ends without a render.
    mirror->mirrorTextureProperty = scriptrt::StringNew("_NoSuchMap");
    VantoEngine::Camera* camera = MakeCamera("Main", true);
    mirror->OnTileRendered(nullptr, camera);
    EXPECT_EQ(0, mirror->mirrorRenders);
    mirror->mirrorTextureProperty = scriptrt::StringNew(Names::kReflectionMapProperty);
    // The property is valid now, yet the count stays 0: the camera was marked as served by the
    // first request, and a failed request is not tried again before the next LateUpdate.
    mirror->OnTileRendered(nullptr, camera);
    EXPECT_EQ(0, mirror->mirrorRenders) << "served for this frame all the same";
}

TEST_F(WaterMirrorRendererTest, TheMirrorTextureIsHalfTheFirstServedCameraRoundedDown)
{
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // The odd size shows the rounding: 1023 / 2 gives 511 and 767 / 2 gives 383.
    for (const Case& c : {Case{1920, 1080, 960, 540}, Case{1023, 767, 511, 383}})
    {
        // The screen size is set before the camera is made and the texture created, since the
        // expected sizes are halves of the screen's.
        m_Screen.SetScreenSize(c.width, c.height);
        VantoEngine::Camera* camera = MakeCamera("Sized");
        VantoEngine::RenderTexture* texture = WaterMirrorRenderer::CreateMirrorTexture(camera);
        m_Assets.push_back(texture);
        EXPECT_EQ(c.expectedWidth, texture->get_width()) << c.width;
        EXPECT_EQ(c.expectedHeight, texture->get_height()) << c.height;
        EXPECT_EQ(VantoEngine::HideFlags::DontSave, texture->get_hideFlags());
    }
}

TEST_F(WaterMirrorRendererTest, TheMirrorLayersNeverHoldTheWaterLayerAndTheKeywordsFollowTheComponent)
{
    // A mask of -1 has all 32 bits set; taking out bit 4 leaves -17. A mask that holds bit 4 alone
    // becomes 0.
    EXPECT_EQ(-1 & ~(1 << Names::kWaterLayer), WaterMirrorRenderer::WithoutWaterLayer(VantoEngine::LayerMask{-1}));
    EXPECT_EQ(0, WaterMirrorRenderer::WithoutWaterLayer(VantoEngine::LayerMask{1 << Names::kWaterLayer}));
    WaterMirrorRenderer* mirror = Water(WaterMaterial());
    EXPECT_TRUE(On(Names::kModeReflect));
    EXPECT_FALSE(On(Names::kModePlain));
    // Disabling the component must swap the keywords at once, without waiting for an update, since
    // the next lines read them directly.
    mirror->set_enabled(false);
    EXPECT_TRUE(On(Names::kModePlain));
    EXPECT_FALSE(On(Names::kModeReflect));
}

TEST_F(WaterMirrorRendererTest, ATileFindsTheHelpersOnItsParentOrOnItselfWithoutOne)
{
    WaterMirrorRenderer* mirror = Water(WaterMaterial());
    auto* controller = mirror->GetComponent<Game::WaterMaterialController>();
    VantoEngine::GameObject* tile = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Tile")));
    // The parent has to be set before Start, which is where the patch looks for its helpers.
    tile->get_transform()->SetParent(mirror->get_transform(), false);
    auto* patch = tile->AddComponent<Game::WaterPatch>();
    patch->Start();
    EXPECT_EQ(mirror, patch->mirror);
    EXPECT_EQ(controller, patch->controller);

    VantoEngine::GameObject* alone = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Alone")));
    auto* ownController = alone->AddComponent<Game::WaterMaterialController>();
    auto* lonePatch = alone->AddComponent<Game::WaterPatch>();
    lonePatch->Start();
    // With no parent the tile searches its own object. That object holds a controller but no
    // mirror renderer, so one field is filled and the other stays null.
    EXPECT_EQ(nullptr, lonePatch->mirror);
    EXPECT_EQ(ownController, lonePatch->controller);
}
} // namespace watermirrorrenderertests
