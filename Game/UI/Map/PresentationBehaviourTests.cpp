// The map's small presentation behaviours over live objects: the row of renderers (inactive items and a
// single item take no width), the yaw by the viewport's x, the content centred on its children's joined
// bounds, the global shader clock after a run of fixed frames, and the follower trailing its parent.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/UI/Map/BoundsCentering.h"
#include "Game/UI/Map/GlobalShaderTimer.h"
#include "Game/UI/Map/MapObjectTestSupport.h"
#include "Game/UI/Map/RowLayout.h"
#include "Game/UI/Map/SmoothFollower.h"
#include "Game/UI/Map/ViewportYaw.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace presentationbehaviourtests
{
using VantoEngine::Vector3;

// Sums the products of the four components. For two unit quaternions the result is 1 when they are
// equal and -1 when one is the negation of the other, which is still the same rotation, so one
// number is enough to compare orientations.
float Dot(VantoEngine::Quaternion a, VantoEngine::Quaternion b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

class PresentationBehaviourTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    void SetUp() override
    {
        MapObjectTest::SetUp();
        ::Camera::InitializeClass();
        // Runs after the camera class is initialised, so that the callbacks are resolved with that
        // class included.
        GetMessageHandler().ResolveCallbacks();
    }

    // A mesh object whose mesh spans a unit cube, scaled to `size`, under `parent` when given.
    VantoEngine::GameObject* Box(const char* name, Vector3 size, VantoEngine::Transform* parent = nullptr)
    {
        VantoEngine::GameObject* object = MeshObject(name, parent);
        VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
        m_Assets.push_back(mesh);
        // Two opposite corners are enough: the bounds come from the vertices alone, so no
        // triangles are needed. The cube is centred on the origin with side 1, which makes the
        // scale set below equal to the size of the box in its parent's space.
        auto* corners = scriptrt::NewArray<Vector3>(2);
        (*corners)[0] = {-0.5f, -0.5f, -0.5f};
        (*corners)[1] = {0.5f, 0.5f, 0.5f};
        mesh->set_vertices(corners);
        mesh->RecalculateBounds();
        object->GetComponent<VantoEngine::MeshFilter>()->set_sharedMesh(mesh);
        object->get_transform()->set_localScale(size);
        return object;
    }
    VantoEngine::GameObject* Plain(const char* name)
    {
        VantoEngine::GameObject* object = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        return object;
    }
    // `count` frames of `seconds`, updating the behaviours listed.
    void Frames(int count, double seconds)
    {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }
};

TEST_F(PresentationBehaviourTest, ARowSkipsInactiveItemsAndASingleItemLeavesNoWidth)
{
    VantoEngine::GameObject* holder = Plain("Row");
    auto* row = holder->AddComponent<Game::RowLayout>();
    row->items = scriptrt::List<VantoEngine::Renderer*>::New();
    VantoEngine::GameObject* first = Box("First", {2.0f, 1.0f, 1.0f}, holder->get_transform());
    VantoEngine::GameObject* hidden = Box("Hidden", {5.0f, 1.0f, 1.0f}, holder->get_transform());
    VantoEngine::GameObject* last = Box("Last", {3.0f, 1.0f, 1.0f}, holder->get_transform());
    for (VantoEngine::GameObject* item : {first, hidden, last})
        row->items->Add(item->GetComponent<VantoEngine::Renderer>());
    // The odd position is a marker: if the row placed inactive items too, (9, 9, 9) would be
    // overwritten.
    hidden->SetActive(false);
    hidden->get_transform()->set_localPosition({9.0f, 9.0f, 9.0f});

    row->Arrange();
    // Widths 2 + 1 and 3 + 1; the first row starts at 0 (no previous width).
    EXPECT_FLOAT_EQ(7.0f, row->rowWidth);
    EXPECT_EQ((Vector3{0.0f, 1.0f, 0.0f}), first->get_transform()->get_localPosition());
    // The last item starts at 3, the first one's width of 2 plus 1; the hidden box of width 5 adds
    // nothing in between.
    EXPECT_EQ((Vector3{3.0f, 1.0f, 0.0f}), last->get_transform()->get_localPosition());
    EXPECT_EQ((Vector3{9.0f, 9.0f, 9.0f}), hidden->get_transform()->get_localPosition()) << "inactive: not moved";

    // The second pass starts from the width stored by the first: 7 / 4 = 1.75 to the left of 0.
    row->Arrange();
    EXPECT_EQ((Vector3{-1.75f, 1.0f, 0.0f}), first->get_transform()->get_localPosition())
        << "shifted by a quarter of the previous width";

    last->SetActive(false);
    // Two passes are needed to see the effect. This one stores a width of 0 for its single item,
    // and only the next one takes its start from that 0.
    row->Arrange();
    EXPECT_FLOAT_EQ(0.0f, row->rowWidth) << "one item placed counts as no width";
    row->Arrange();
    EXPECT_EQ((Vector3{0.0f, 1.0f, 0.0f}), first->get_transform()->get_localPosition()) << "so the next starts at 0";
}

TEST_F(PresentationBehaviourTest, TheYawFollowsTheViewportXFromMinusTheMaximumAtTheLeftEdgeToNoneAtTheCentre)
{
    VantoEngine::GameObject* cameraObject = Plain("Camera");
    auto* camera = cameraObject->AddComponent<VantoEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(5.0f);
    // A half height of 5 and an aspect of 1 give a view of 10 by 10 units, so viewport x 0.75 lies
    // 2.5 units to the right of the centre.
    camera->set_aspect(1.0f);
    VantoEngine::GameObject* marker = Plain("Marker");
    auto* yaw = marker->AddComponent<Game::ViewportYaw>();
    // The camera is found as the component is added, with no call in between, so the camera object
    // has to exist before the marker gets its behaviour.
    EXPECT_EQ(camera, yaw->viewCamera) << "the camera drawing the marker's layer";
    struct Case
    {
        float viewportX;
        float degrees;
    };
    // The three cases lie on one line, (x - 0.5) * 40 degrees: 0 gives -20, 0.5 gives 0 and 0.75
    // gives 10.
    for (const Case& c : {Case{0.0f, -20.0f}, Case{0.5f, 0.0f}, Case{0.75f, 10.0f}})
    {
        marker->get_transform()->set_position(camera->ViewportToWorldPoint({c.viewportX, 0.5f, 10.0f}));
        yaw->Update();
        const VantoEngine::Quaternion expected = VantoEngine::Quaternion::Euler(0.0f, c.degrees, 0.0f);
        const VantoEngine::Quaternion got = marker->get_transform()->get_localRotation();
        // The absolute value accepts a quaternion of either sign, since both describe the same
        // rotation.
        EXPECT_NEAR(1.0f, std::fabs(Dot(expected, got)), 1e-4f) << "at " << c.viewportX;
    }
    // The last case left the marker turned by 10 degrees, so the reset has a real rotation to
    // undo.
    yaw->ResetYaw();
    EXPECT_NEAR(1.0f, Dot(VantoEngine::Quaternion::get_identity(), marker->get_transform()->get_localRotation()),
                1e-6f);
}

TEST_F(PresentationBehaviourTest, TheContentMovesByHalfTheJoinedBoundsOfItsChildren)
{
    VantoEngine::GameObject* holder = Box("Holder", {1.0f, 1.0f, 1.0f});
    VantoEngine::GameObject* content = Plain("Content");
    content->get_transform()->SetParent(holder->get_transform(), false);
    VantoEngine::GameObject* left = Box("Left", {2.0f, 2.0f, 2.0f}, content->get_transform());
    left->get_transform()->set_localPosition({1.0f, 1.0f, 1.0f}); // spans 0..2 on each axis
    VantoEngine::GameObject* right = Box("Right", {2.0f, 4.0f, 2.0f}, content->get_transform());
    right->get_transform()->set_localPosition({5.0f, 2.0f, 1.0f}); // x 4..6, y 0..4, z 0..2
    // A child without a renderer has no bounds to give and must not disturb the union.
    Plain("NoRenderer")->get_transform()->SetParent(content->get_transform(), false);
    // The holder is inactive before the component is added, so the content can be assigned first
    // and Start then called by hand, at a known moment.
    holder->SetActive(false);
    auto* centring = holder->AddComponent<Game::BoundsCentering>();
    centring->content = content->get_transform();
    centring->Start();
    // The union: x 0..6, y 0..4, z 0..2 (from the origin the bounds start at).
    EXPECT_EQ((Vector3{-3.0f, 2.0f, 1.0f}), centring->offset);
    // The content was at the local origin, so its new position equals the offset itself.
    EXPECT_EQ((Vector3{-3.0f, 2.0f, 1.0f}), content->get_transform()->get_localPosition());
    EXPECT_EQ(holder->GetComponent<VantoEngine::Renderer>(), centring->source);
}

TEST_F(PresentationBehaviourTest, TheShaderClockAddsSpeedTimesTheFrameTimeToTheGlobalFloat)
{
    // The global context is created only when there is none, and the same flag decides at the end
    // whether it is destroyed, so a context made elsewhere outlives this test.
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    VantoEngine::GameObject* holder = Plain("Clock");
    // Kept inactive while the name and the speed are filled in, so the timer becomes active with
    // both already set.
    holder->SetActive(false);
    auto* timer = holder->AddComponent<Game::GlobalShaderTimer>();
    timer->propertyName = scriptrt::StringNew("_MapTime");
    timer->speed = 2.0f;
    holder->SetActive(true);
    // Frames updates the behaviours in this list; it is emptied after the run so that the timer
    // gets no further updates through it.
    m_Updated.push_back(static_cast<NovaBehaviour*>(timer->GetNativePtr()));
    Frames(10, 0.02);
    m_Updated.clear();
    // Ten frames of 0.02 at speed 2 make 10 * 0.02 * 2 = 0.4.
    EXPECT_NEAR(0.4f, timer->elapsed, 1e-5f);
    // The property is looked up by the id of its name, and a negative index means it was never
    // set. That is why the index is asserted before the value is read through it.
    const int at = gShaderPassContext->properties.FindFloat(
        FastPropertyName::FromIndex(VantoEngine::Shader::PropertyToID(scriptrt::StringNew("_MapTime"))));
    ASSERT_GE(at, 0) << "the global float is set";
    EXPECT_NEAR(0.4f, gShaderPassContext->properties.GetFloatAt(at), 1e-5f);
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
}

TEST_F(PresentationBehaviourTest, TheFollowerApproachesItsParentsPointAtEachAxisRate)
{
    VantoEngine::GameObject* parent = Plain("Parent");
    VantoEngine::GameObject* child = Plain("Follower");
    child->get_transform()->SetParent(parent->get_transform(), false);
    child->get_transform()->set_localPosition({1.0f, 0.0f, 0.0f});
    child->SetActive(false);
    auto* follower = child->AddComponent<Game::SmoothFollower>();
    // Start records where the child stands relative to its parent. It is called by hand on the
    // inactive child, before the parent moves, because the later targets are built from this
    // offset.
    follower->Start();
    EXPECT_EQ((Vector3{1.0f, 0.0f, 0.0f}), follower->offset);

    // The parent moves to (10, 20, 30) and turns a quarter about y: the offset (1, 0, 0) turns to (0, 0, -1).
    parent->get_transform()->set_position({10.0f, 20.0f, 30.0f});
    // The target becomes (10, 20, 30) + (0, 0, -1) = (10, 20, 29).
    parent->get_transform()->set_rotation(VantoEngine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    follower->followRates = {10.0f, 0.0f, 10.0f};
    // Each axis covers its rate times the step of the remaining distance, here 10 * 0.05 = 0.5. So
    // x goes from 1 to 5.5 and z from 0 to 14.5, while y with rate 0 stays at 0.
    follower->StepTowardsTarget(0.05f);
    const Vector3 halfway = child->get_transform()->get_position();
    EXPECT_NEAR(5.5f, halfway.x, 1e-4f) << "half of 1 -> 10";
    EXPECT_NEAR(0.0f, halfway.y, 1e-4f) << "rate 0 keeps the axis";
    EXPECT_NEAR(14.5f, halfway.z, 1e-4f) << "half of 0 -> 29";

    follower->followRates = {10.0f, 10.0f, 10.0f};
    // The parent has not moved since, so the target is still (10, 20, 29), and the snap reaches it
    // without a time step.
    follower->SnapToTarget();
    const Vector3 landed = child->get_transform()->get_position();
    EXPECT_NEAR(10.0f, landed.x, 1e-4f);
    EXPECT_NEAR(20.0f, landed.y, 1e-4f);
    EXPECT_NEAR(29.0f, landed.z, 1e-4f);

    // Without a parent nothing moves, and the position the follower holds stays.
    child->get_transform()->SetParent(nullptr, true);
    // This place differs from the held position of (10, 20, 29), so a step that copied either one
    // to the other would show in the checks below.
    child->get_transform()->set_position({-4.0f, -4.0f, -4.0f});
    follower->StepTowardsTarget(0.05f);
    EXPECT_EQ((Vector3{-4.0f, -4.0f, -4.0f}), child->get_transform()->get_position());
    EXPECT_NEAR(10.0f, follower->current.x, 1e-4f);
}
} // namespace presentationbehaviourtests
