// The edge anchor: the right or left edge of the target's bounds less its width at the scale source's x
// scale, each frame only while active, on a direct call always, and nothing without a target.

#include <gtest/gtest.h>

#include "Game/UI/Map/BoundsEdgeAnchor.h"
#include "Game/UI/Map/MapObjectTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace boundsedgeanchortests
{
using VantoEngine::Vector3;

// Builds three objects: the text as target, the counter carrying the anchor, and a scale source
// whose x scale of 4 differs from 1, so a width left unscaled would show. The anchor keeps its
// default of being inactive and following the right edge; a test that needs otherwise sets it.
class BoundsEdgeAnchorTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    void SetUp() override
    {
        MapObjectTest::SetUp();
        text = MeshObject("Text");
        text->get_transform()->set_position({2.0f, 3.0f, 4.0f});
        VantoEngine::GameObject* counter = MeshObject("Counter");
        anchor = counter->AddComponent<Game::BoundsEdgeAnchor>();
        anchor->target = text->GetComponent<VantoEngine::Renderer>();
        anchor->width = 0.5f;
        anchor->scaleSource = MeshObject("Scale")->get_transform();
        anchor->scaleSource->set_localScale({4.0f, 1.0f, 1.0f});
        anchor->yOffset = 1.0f;
        anchor->zOffset = -1.0f;
        m_Updated.push_back(static_cast<NovaBehaviour*>(anchor->GetNativePtr()));
    }

    // Reads the target's present bounds, so a test calls it after moving the text. The literals
    // repeat the width, scale and offsets from SetUp and must change with them: for the text at
    // (2, 3, 4) the place is the edge less 2, then 4, then 3.
    Vector3 Expected(bool right) const
    {
        const VantoEngine::Bounds bounds = anchor->target->get_bounds();
        const Vector3 at = text->get_transform()->get_position();
        return {(right ? bounds.get_max().x : bounds.get_min().x) - 0.5f * 4.0f, at.y + 1.0f, at.z - 1.0f};
    }
    Vector3 Place() const { return anchor->get_transform()->get_position(); }

    VantoEngine::GameObject* text = nullptr;
    Game::BoundsEdgeAnchor* anchor = nullptr;
};

TEST_F(BoundsEdgeAnchorTest, FramesMoveItOnlyWhileActiveAndADirectCallAlways)
{
    const Vector3 start = Place();
    Frame();
    EXPECT_EQ(start, Place()) << "asleep: frames leave it";
    anchor->Realign();
    EXPECT_EQ(Expected(true), Place()) << "the right edge less the scaled width";

    text->get_transform()->set_position({-5.0f, 0.0f, 1.0f});
    anchor->rightEdge = false;
    Frame();
    // The text has moved and the edge has switched, yet the sleeping anchor has not followed, so
    // the match further down can only come from the active flag.
    EXPECT_NE(Expected(false), Place());
    anchor->active = true;
    Frame();
    EXPECT_EQ(Expected(false), Place()) << "active: the frame follows the moved target";
}

// Tries both routes, the direct call and an active frame, from a position that a stray write would
// visibly change.
TEST_F(BoundsEdgeAnchorTest, WithoutATargetNothingMoves)
{
    anchor->get_transform()->set_position({7.0f, 8.0f, 9.0f});
    anchor->target = nullptr;
    anchor->active = true;
    anchor->Realign();
    Frame();
    EXPECT_EQ((Vector3{7.0f, 8.0f, 9.0f}), Place());
}
} // namespace boundsedgeanchortests
