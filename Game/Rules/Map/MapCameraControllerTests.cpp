// The map camera without a session: its selection of province views, the glide, and the jump across
// the map's east-west seam that the map extent asks for when the camera's focus crosses an edge.

#include <gtest/gtest.h>

#include <memory>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace mapcameracontrollertests
{
using namespace worldtestsupport;
using Game::MapCameraController;
using Game::MapExtent;
using VantoEngine::Vector3;

// Runs the map camera on a bare test world, with an input manager as the one extra engine service.
// The helpers make a camera, edge markers and a map extent, and each test drives the camera
// through its public methods or by writing its fields. As no session exists, nothing hands the
// camera to the extent, so tests assign it by hand. The seam test calls the extent's Start and
// Update itself, while the lifetime test also runs engine frames so that delayed selections can go
// on.
class MapCameraControllerTest : public WorldEngineTest
{
protected:
    // The base sets up the engine first, then the manager goes into the table as a raw pointer
    // while m_Input keeps ownership.
    void SetUp() override
    {
        WorldEngineTest::SetUp();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
    }

    void TearDown() override
    {
        // The table entry is cleared before the manager is destroyed, so the table never holds a
        // dangling pointer; the base goes last, the reverse of SetUp.
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
        WorldEngineTest::TearDown();
    }

    // No configured field is filled in, so the camera runs on its defaults: an initial distance of
    // 3, and null settings and camera.
    MapCameraController* Camera()
    {
        return static_cast<MapCameraController*>(
            MakeBehaviour(MapCameraController::StaticClass(), "Camera").GetInstance());
    }

    // A Nation serves here merely as a behaviour to hang on an object; only the transform is used.
    VantoEngine::Transform* Marker(const char* name, Vector3 position)
    {
        VantoEngine::Transform* transform =
            static_cast<VantoEngine::NovaBehaviour*>(MakeBehaviour(Game::Nation::StaticClass(), name).GetInstance())
                ->get_transform();
        transform->set_position(position);
        return transform;
    }

    // Edges at x = ±50 and z = ±30 with a band of 2.
    MapExtent* Extent()
    {
        NovaBehaviour& native = Make(MapExtent::StaticClass(), false, "Extent");
        auto* extent = static_cast<MapExtent*>(native.GetInstance());
        extent->margin = 2.0f;
        extent->eastEdge = Marker("East", {50.0f, 0.0f, 0.0f});
        extent->westEdge = Marker("West", {-50.0f, 0.0f, 0.0f});
        extent->northEdge = Marker("North", {0.0f, 0.0f, 30.0f});
        extent->southEdge = Marker("South", {0.0f, 0.0f, -30.0f});
        // Activation comes last, so whatever runs on it finds the margin and all four edges set.
        native.GetGameObject().Activate();
        return extent;
    }

    std::unique_ptr<InputManager> m_Input;
};

TEST_F(MapCameraControllerTest, SelectingAViewFocusesItsOwnerAndDeselectsTheOldView)
{
    Game::WorldIndex* index = Game::WorldIndex::New({NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
    Game::ProvinceView* first = MakeView("p1");
    Game::ProvinceView* second = MakeView("p2");
    index->CreateProvinces(1);
    Game::Nation* owner = MakeNation("Owner");
    first->GetProvince()->SetOwner(owner);
    MapCameraController* camera = Camera();

    EXPECT_EQ(nullptr, camera->GetFocusedNation()) << "nothing selected";
    camera->SelectProvinceView(first);
    EXPECT_EQ(first, camera->GetSelectedView());
    EXPECT_EQ(first->GetProvince(), camera->GetSelectedProvince());
    EXPECT_EQ(owner, camera->GetFocusedNation());
    EXPECT_TRUE(first->IsSelected());

    camera->SelectProvinceView(second);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_EQ(nullptr, camera->GetFocusedNation()) << "an ownerless province";
    second->GetProvince()->SetOwner(owner);
    EXPECT_EQ(owner, camera->GetFocusedNation()) << "the owner now, not at selection";

    camera->SelectProvinceView(nullptr);
    EXPECT_EQ(second, camera->GetSelectedView()) << "null changes nothing";
    // Deselecting the view directly goes round the camera, which still holds it as the selection;
    // that is what lets RefreshSelection mark it again.
    second->Deselect();
    camera->RefreshSelection();
    EXPECT_TRUE(second->IsSelected()) << "shown as selected again";
}

TEST_F(MapCameraControllerTest, AGlideHeadsForThePointAtTheCameraDistance)
{
    MapCameraController* camera = Camera();
    EXPECT_EQ(3.0f, camera->GetCurrentDistance()) << "the initial distance at wake";
    // A height of 99 cannot be mistaken for the camera distance, so a y of 3 in the destination
    // shows which of the two was used.
    camera->MoveTo({4.0f, 99.0f, -2.0f});
    EXPECT_TRUE(camera->IsGliding());
    EXPECT_EQ((Vector3{4.0f, 3.0f, -2.0f}), camera->GetDestination()) << "the y given is ignored";
}

// The focus moving east through the band and over the edge jumps to the west edge once; the camera
// then sits in the west band, which is no crossing.
TEST_F(MapCameraControllerTest, TheExtentJumpsTheCameraAcrossTheSeamOncePerCrossing)
{
    MapExtent* extent = Extent();
    MapCameraController* camera = Camera();
    extent->Start();
    EXPECT_EQ(nullptr, extent->GetMapCamera()) << "no session, no camera";
    extent->Update(); // nothing to track
    extent->mapCamera = camera;
    camera->draggingX = true;
    camera->draggingZ = true;
    struct Step
    {
        float focusX;
        float afterX;
    };
    // The steps run in order on one extent and one camera. 49 is within the margin of the edge at
    // 50 and stays; 51 is past it and lands on -50. Staying at -50 and moving to -49 cause no jump
    // back, and -51 then lands on 50.
    for (const Step& step : {Step{10.0f, 10.0f}, Step{49.0f, 49.0f}, Step{51.0f, -50.0f}, Step{-50.0f, -50.0f},
                             Step{-49.0f, -49.0f}, Step{-51.0f, 50.0f}})
    {
        camera->SetTarget({step.focusX, 0.0f, 7.0f});
        extent->Update();
        EXPECT_EQ(step.afterX, camera->GetTarget().x) << step.focusX;
        EXPECT_EQ(7.0f, camera->GetTarget().z) << "z kept";
    }
    EXPECT_FALSE(camera->IsDragging()) << "a jump ends the drag without a button held";
    EXPECT_FLOAT_EQ(50.0f, camera->get_transform()->get_position().x) << "the rig placed at once";

    // With a button held the drag goes on from the other side, the glide stopped.
    m_Input->SetKeyState(kMouseButtonKeyCode, true);
    // Both drag flags are already down from the jumps above, so the drag seen after the next
    // crossing is begun by the jump itself, because the button is held.
    camera->SetGliding(true);
    camera->SetTarget({49.0f, 0.0f, 0.0f});
    extent->Update();
    camera->SetTarget({51.0f, 0.0f, 0.0f});
    extent->Update();
    EXPECT_EQ(-50.0f, camera->GetTarget().x);
    EXPECT_TRUE(camera->IsDragging());
    EXPECT_FALSE(camera->IsGliding());
    // The drag's start moves with the jump. Left on the east side, it would lie about a map's
    // width, 100 units, away from the target.
    EXPECT_EQ(-50.0f, camera->targetAtDragStart.x);
}

// Objects going away around the camera: a view gone before its delayed selection, a selected view
// gone, the camera itself gone with its selection pending and under the extent's watch.
TEST_F(MapCameraControllerTest, ViewsAndTheCameraGoneMidWayLeaveNothingDangling)
{
    Game::WorldIndex* index = Game::WorldIndex::New({NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
    Game::ProvinceView* first = MakeView("p1");
    Game::ProvinceView* second = MakeView("p2");
    index->CreateProvinces(1);
    // With an owner set, the null focused nation expected further down comes from the destroyed
    // view and not from an ownerless province.
    first->GetProvince()->SetOwner(MakeNation("Owner"));
    MapCameraController* camera = Camera();

    camera->SelectAfterDelay(second, 0.3f);
    VantoEngine::Object::DestroyImmediate(second->get_gameObject());
    // The delayed selection is a coroutine, so it would meet the destroyed view only when later
    // frames resume it.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(nullptr, camera->GetSelectedView()) << "a view gone is not selected";

    camera->SelectProvinceView(first);
    VantoEngine::Object::DestroyImmediate(first->get_gameObject());
    EXPECT_EQ(nullptr, camera->GetFocusedNation());
    camera->RefreshSelection();
    Game::ProvinceView* third = MakeView("p1");
    // Selecting a new view deselects the old one, and here the old one is already destroyed, so
    // the call has to get past it.
    camera->SelectProvinceView(third);
    EXPECT_EQ(third, camera->GetSelectedView());

    MapExtent* extent = Extent();
    extent->mapCamera = camera;
    Game::ProvinceView* fourth = MakeView("p2");
    camera->SelectAfterDelay(fourth, 0.2f);
    VantoEngine::Object::DestroyImmediate(camera->get_gameObject());
    for (int i = 0; i < 4; ++i)
        Frame();
    // The extent still has the destroyed camera assigned, so this update must cope with a camera
    // that is gone.
    extent->Update();
    EXPECT_FALSE(fourth->IsSelected()) << "the selection went with the camera";
}
} // namespace mapcameracontrollertests
