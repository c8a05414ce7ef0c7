// The water material controller and its two companions over the baked water shader: the detail table and the
// subshader (with its capability tag) each level selects, the soft-edge pair and the cameras' depth flags, the
// vertex-wave switch from its creation on, and the light direction written to the material.

#include <gtest/gtest.h>

#include "Game/Map/Water/WaterLightDirection.h"
#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterTestSupport.h"
#include "Game/Map/Water/WaterVertexWaveSwitch.h"
#include "ScriptingAPI/Core/Transform.h"

namespace watermaterialcontrollertests
{
using Game::WaterMaterialController;
namespace Names = Game::WaterNames;

// Builds a water object around a given material and reads back the tag of the subshader in use.
// The tests call Update and OnTileRendered by hand, so each step's effect can be checked before
// the next one.
class WaterMaterialControllerTest : public watertestsupport::WaterTest
{
protected:
    // A null material is allowed and gives a controller whose Update does nothing.
    WaterMaterialController* Controller(VantoEngine::Material* material)
    {
        VantoEngine::GameObject* water = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Water")));
        auto* controller = water->AddComponent<WaterMaterialController>();
        controller->waterMaterial = material;
        return controller;
    }
    static std::string Capability(VantoEngine::Material* material)
    {
        scriptrt::String* tag =
            material->GetTag(scriptrt::StringNew(Names::kCapabilityTag), false, scriptrt::StringNew(""));
        return scriptrt::StringToUTF8(tag);
    }
};

// One controller goes through all the cases in turn, so each case also proves that the level left
// by the previous one is replaced.
TEST_F(WaterMaterialControllerTest, EachDetailSelectsItsShaderLevelAndThatLevelsCapability)
{
    VantoEngine::Material* material = WaterMaterial();
    WaterMaterialController* controller = Controller(material);
    struct Case
    {
        int32_t detail;
        int32_t lod;
        const char* capability;
    };
    // 7 and -3 lie outside the enum and pin both ends of the mapping: 7 must act like Full (501)
    // and -3 like Basic (201).
    for (const Case& c : {Case{1, 301, "Reflect"}, Case{2, 501, "ReflectRefract"}, Case{7, 501, "ReflectRefract"},
                          Case{0, 201, ""}, Case{-3, 201, ""}})
    {
        // The enum has int32_t as its fixed underlying type, so casting 7 or -3 to it is well
        // defined and keeps the value.
        controller->detail = static_cast<Game::WaterDetail>(c.detail);
        controller->Update();
        EXPECT_EQ(c.lod, WaterShader()->get_maximumLOD()) << "detail " << c.detail;
        EXPECT_EQ(c.capability, Capability(material)) << "detail " << c.detail;
    }
}

// The main camera exists before the first Update, so a depth mode of 0 afterwards shows that the
// flag was withheld, not that there was no camera to receive it.
TEST_F(WaterMaterialControllerTest, WithoutTheDepthFormatSoftEdgesGoOffForGoodAndNoCameraChanges)
{
    VantoEngine::Camera* main = MakeCamera("Main", true);
    WaterMaterialController* controller = Controller(WaterMaterial());
    GetGraphicsCaps().supportsRenderTextureFormat[WaterMaterialController::kDepthFormat] = false;
    controller->Update();
    EXPECT_FALSE(controller->softEdges);
    EXPECT_TRUE(On(Names::kSoftEdgesOff));
    EXPECT_FALSE(On(Names::kSoftEdgesOn));
    EXPECT_EQ(0, DepthMode(main));
    // The second way to a depth flag is tried as well: OnTileRendered must see the softEdges value
    // that Update has just cleared.
    VantoEngine::Camera* drawing = MakeCamera("Drawing");
    controller->OnTileRendered(nullptr, drawing);
    EXPECT_EQ(0, DepthMode(drawing));

    // Support comes back, yet Update only ever clears softEdges, so the off keyword must stay in
    // force.
    GetGraphicsCaps().supportsRenderTextureFormat[WaterMaterialController::kDepthFormat] = true;
    controller->Update();
    EXPECT_FALSE(controller->softEdges) << "the stored setting stays off";
    EXPECT_TRUE(On(Names::kSoftEdgesOff));
}

// The starting modes 2 and 4 do not contain the depth bit 1, so a replaced mode would read 1,
// while an added bit gives 3 and 5.
TEST_F(WaterMaterialControllerTest, SoftEdgesAddTheDepthFlagToTheMainCameraAndEveryDrawingCameraKeepingOtherFlags)
{
    WaterMaterialController* controller = Controller(WaterMaterial());
    controller->Update();
    EXPECT_TRUE(On(Names::kSoftEdgesOn)) << "on without a main camera";
    EXPECT_FALSE(On(Names::kSoftEdgesOff));

    VantoEngine::Camera* drawing = MakeCamera("Drawing");
    drawing->set_depthTextureMode(static_cast<VantoEngine::DepthTextureMode>(2));
    EXPECT_EQ(2, DepthMode(drawing)) << "no camera changed before one draws a tile";
    // 2 | 1 = 3: the drawing camera gets the bit from this call, as it is not the main camera that
    // Update handles.
    controller->OnTileRendered(nullptr, drawing);
    EXPECT_EQ(3, DepthMode(drawing));

    // Created only now, so that the first Update above ran without a main camera.
    VantoEngine::Camera* main = MakeCamera("Main", true);
    main->set_depthTextureMode(static_cast<VantoEngine::DepthTextureMode>(4));
    controller->Update();
    // 4 | 1 = 5.
    EXPECT_EQ(5, DepthMode(main));
    controller->softEdges = false;
    controller->Update();
    EXPECT_TRUE(On(Names::kSoftEdgesOff));
    EXPECT_FALSE(On(Names::kSoftEdgesOn));
    EXPECT_EQ(5, DepthMode(main)) << "a flag once added is never removed";
}

// Separates the two entry points: Update depends on the material, OnTileRendered only on a live
// camera and softEdges.
TEST_F(WaterMaterialControllerTest, WithoutAMaterialTheControllerChangesNothingButTilesStillReachIt)
{
    VantoEngine::Camera* main = MakeCamera("Main", true);
    WaterMaterialController* controller = Controller(nullptr);
    WaterMaterial(); // the shader exists, untouched
    controller->Update();
    // A maximum LOD of -1 is the untouched state here; any applied detail would have left 201, 301
    // or 501.
    EXPECT_EQ(-1, WaterShader()->get_maximumLOD());
    EXPECT_FALSE(On(Names::kSoftEdgesOn));
    // Both keywords are off, a state that SetPair never leaves behind, so the pair was not
    // switched at all.
    EXPECT_FALSE(On(Names::kSoftEdgesOff));
    EXPECT_EQ(0, DepthMode(main));
    controller->OnTileRendered(nullptr, main);
    // softEdges still has its default of true, so the mode goes from 0 to 0 | 1 = 1 without a
    // material.
    EXPECT_EQ(1, DepthMode(main));
}

TEST_F(WaterMaterialControllerTest, TheWaveSwitchSetsThePairFromItsCreationOnAndAddsTheController)
{
    RecordControllerScript();
    VantoEngine::GameObject* water = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Water")));
    // The object stays inactive while the switch is added and disabled, so that activation meets a
    // component that is already disabled. Adding it to an active object would let it start enabled
    // and hide the case under test.
    water->SetActive(false);
    auto* wave = water->AddComponent<Game::WaterVertexWaveSwitch>();
    ASSERT_NE(nullptr, wave);
    EXPECT_TRUE(VantoEngine::IsAlive(water->GetComponent<WaterMaterialController>())) << "the requirement adds it";
    wave->set_enabled(false);
    water->SetActive(true);
    // The off keyword has to be set although the component has not been enabled yet.
    EXPECT_TRUE(On(Names::kVertexWavesOff)) << "disabled from the start";
    EXPECT_FALSE(On(Names::kVertexWavesOn));
    wave->set_enabled(true);
    EXPECT_TRUE(On(Names::kVertexWavesOn));
    EXPECT_FALSE(On(Names::kVertexWavesOff));
    wave->set_enabled(false);
    EXPECT_TRUE(On(Names::kVertexWavesOff));
    EXPECT_FALSE(On(Names::kVertexWavesOn));
}

// Start and Update are called by hand, which lets the test take away the light, the material and
// the controller one at a time.
TEST_F(WaterMaterialControllerTest, TheLightDirectionWritesTheLightsForwardAxisOnlyWithALightAndAMaterial)
{
    VantoEngine::Material* material = WaterMaterial();
    RecordControllerScript();
    VantoEngine::GameObject* water = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Water")));
    auto* light = water->AddComponent<Game::WaterLightDirection>();
    auto* controller = water->GetComponent<WaterMaterialController>();
    ASSERT_TRUE(VantoEngine::IsAlive(controller));
    light->Start();
    EXPECT_EQ(controller, light->controller);
    scriptrt::String* property = scriptrt::StringNew(Names::kLightDirProperty);
    // No result of Update can equal this marker, since Update writes a w of 0, so an unchanged
    // marker proves that nothing was written.
    const VantoEngine::Vector4 marker{9.0f, 9.0f, 9.0f, 9.0f};
    material->SetVector(property, marker);

    light->Update(); // neither light nor material
    VantoEngine::GameObject* sun = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Sun")));
    // A quarter turn about x takes the forward axis (0, 0, 1) to (0, -1, 0), a light shining
    // straight down; the checks at the end expect that vector.
    sun->get_transform()->set_eulerAngles({90.0f, 0.0f, 0.0f});
    light->lightSource = sun->get_transform();
    light->Update(); // a light, no material
    EXPECT_EQ(marker, material->GetVector(property));

    controller->waterMaterial = material;
    // Clearing the field forces Update to look the controller up before it can reach the material
    // just assigned.
    light->controller = nullptr;
    light->Update();
    EXPECT_EQ(controller, light->controller) << "looked up again while missing";
    const VantoEngine::Vector4 written = material->GetVector(property);
    EXPECT_NEAR(0.0f, written.x, 1e-6f);
    EXPECT_NEAR(-1.0f, written.y, 1e-6f);
    EXPECT_NEAR(0.0f, written.z, 1e-6f);
    // Compared exactly because w is a literal 0, whereas x, y and z come out of a rotation and
    // need a tolerance.
    EXPECT_EQ(0.0f, written.w);
}
} // namespace watermaterialcontrollertests
