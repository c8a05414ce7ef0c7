// The built map follows the cells' outlines: a tap picks the province whose outline holds the point (its
// mesh collider, not its bounding box), a point just beyond an outline picks the neighbour there, and
// across the east-west seam every point of the view finds the province the wrapped map has there, at the
// close, middle and far zoom.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/UI/Map/MapViewTestSupport.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

namespace mapoutlinetests
{
using Game::MapPoint;
using Game::ProvinceView;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

class MapOutlineTest : public mapviewtestsupport::MapViewTest
{
protected:
    static bool Inside(const std::vector<MapPoint>& outline, MapPoint point)
    {
        bool inside = false;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        {
            const MapPoint a = outline[i];
            const MapPoint b = outline[j];
            if ((a.z > point.z) != (b.z > point.z) && point.x < (b.x - a.x) * (point.z - a.z) / (b.z - a.z) + a.x)
                inside = !inside;
        }
        return inside;
    }

    // The view whose outline holds the point on the wrapped map, or null.
    ProvinceView* OutlineAt(MapPoint point) const
    {
        const float width = m_Map.grid.Width();
        for (ProvinceView* view : m_Map.views)
        {
            const std::vector<MapPoint> outline = m_Map.grid.Outline({view->gridColumn, view->gridRow});
            for (const float shift : {0.0f, width, -width})
                if (Inside(outline, {point.x + shift, point.z}))
                    return view;
        }
        return nullptr;
    }

    // A tap at the point with the camera over it: the key of the selection it makes.
    std::string TapKey(MapPoint point)
    {
        LookAt({point.x, 0.0f, point.z});
        const Vector2 screen = ScreenPoint({point.x, 0.0f, point.z});
        m_Driver->PressAt(screen);
        m_Driver->Frame();
        m_Driver->ReleaseAt(screen);
        m_Driver->Frame();
        ProvinceView* selected = Camera()->GetSelectedView();
        return selected != nullptr ? scriptrt::StringToUTF8(selected->GetKey()) : "nothing";
    }
};

TEST_F(MapOutlineTest, ATapPicksTheProvinceWhoseOutlineHoldsThePointAndJustBeyondItTheNeighbour)
{
    BuildMap();
    for (const auto& [row, column] : {std::pair{1, 2}, std::pair{2, 5}, std::pair{3, 3}})
    {
        ProvinceView* view = View(row, column);
        const std::string key = scriptrt::StringToUTF8(view->GetKey());
        EXPECT_EQ(key, TapKey(m_Map.grid.Centre({column, row}))) << "the centre of " << key;
        // Just beyond each bent side's first point, a tenth of a unit outwards: the neighbour there.
        const std::vector<MapPoint> outline = m_Map.grid.Outline({column, row});
        const MapPoint centre = m_Map.grid.Centre({column, row});
        for (size_t i = 1; i < outline.size(); i += 3 * 2)
        {
            const MapPoint side = outline[i];
            const float dx = side.x - centre.x;
            const float dz = side.z - centre.z;
            const float length = std::sqrt(dx * dx + dz * dz);
            const MapPoint beyond{side.x + dx / length * 0.1f, side.z + dz / length * 0.1f};
            ProvinceView* there = OutlineAt(beyond);
            ASSERT_NE(nullptr, there) << key << " point " << i;
            ASSERT_NE(view, there) << key << " point " << i;
            EXPECT_EQ(scriptrt::StringToUTF8(there->GetKey()), TapKey(beyond)) << "beyond " << key << " point " << i;
        }
    }
}

TEST_F(MapOutlineTest, AcrossTheSeamEveryPointOfTheViewFindsTheProvinceTheWrappedMapHasThereAtEachZoom)
{
    BuildMap();
    const Game::MapCameraSettings* settings = Camera()->GetActiveSettings();
    const float middle = (settings->closeLimit + settings->farLimit) * 0.5f;
    for (const float distance : {settings->closeLimit, middle, settings->farLimit})
    {
        Camera()->SetDesiredDistance(distance);
        // At the west edge, in the middle row.
        LookAt({m_Map.extent->GetWestX() + 0.01f, 0.0f, m_Map.grid.Centre({0, 2}).z});
        m_Driver->Frames(2);
        VantoEngine::Camera* camera = Camera()->GetCamera();
        const float height = static_cast<float>(m_Screen.GetHeight()) * 0.5f;
        int32_t checked = 0;
        for (float x = 1.0f; x < static_cast<float>(m_Screen.GetWidth()); x += 7.0f)
        {
            const VantoEngine::Ray ray = camera->ScreenPointToRay({x, height, 0.0f});
            VantoEngine::RaycastHit hit;
            ASSERT_TRUE(VantoEngine::Physics::Raycast(ray, &hit, 100.0f, Game::MapNames::kClickMask))
                << "distance " << distance << ": nothing at pixel " << x;
            const Vector3 point = hit.get_point();
            ProvinceView* expected = OutlineAt({point.x, point.z});
            // Within a hair of an outline either side may answer.
            if (expected == nullptr || OutlineAt({point.x + 0.02f, point.z}) != expected ||
                OutlineAt({point.x - 0.02f, point.z}) != expected)
                continue;
            auto* found = hit.get_collider()->GetComponent<ProvinceView>();
            ASSERT_NE(nullptr, found) << "distance " << distance << " pixel " << x;
            EXPECT_EQ(scriptrt::StringToUTF8(expected->GetKey()), scriptrt::StringToUTF8(found->GetKey()))
                << "distance " << distance << " pixel " << x;
            ++checked;
        }
        EXPECT_GT(checked, 50) << "distance " << distance;
    }
}
} // namespace mapoutlinetests
