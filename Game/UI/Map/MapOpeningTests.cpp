// The camera opens over the player's capital wherever it lies: on the seam, on the north or the south
// row, the view stays inside the north and south edges, so that the controller pulls nothing back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "Game/UI/Map/MapViewTestSupport.h"

namespace mapopeningtests
{
// The capital's row and column.
class MapOpeningTest : public mapviewtestsupport::MapViewTest, public testing::WithParamInterface<std::pair<int, int>>
{
public:
    static constexpr int kLastRow = kRows - 1;
    static constexpr int kLastColumn = kColumns - 1;
};

TEST_P(MapOpeningTest, TheViewOpensOverTheCapitalInsideTheNorthAndSouthEdges)
{
    const auto [row, column] = GetParam();
    const std::string key = Key(row, column);
    m_FocusKey = key.c_str();
    BuildMap();
    Game::MapCameraController* camera = Camera();
    const VantoEngine::Vector3 anchor = View(row, column)->GetAnchorPosition();
    const float width = m_Map.extent->GetEastX() - m_Map.extent->GetWestX();
    const float off = std::fabs(camera->GetTarget().x - anchor.x);
    EXPECT_LT(std::fmin(off, std::fabs(off - width)), 1e-3f) << "over the capital's column";
    const float z = camera->GetTarget().z;
    m_Driver->Frames(10);
    EXPECT_NEAR(z, camera->GetTarget().z, 1e-4f) << "no overshoot pulled back";
    EXPECT_LE(camera->GetTarget().z + camera->northExtent, m_Map.extent->GetNorthZ() + 1e-3f);
    EXPECT_GE(camera->GetTarget().z - camera->southExtent, m_Map.extent->GetSouthZ() - 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(SeamAndEdges, MapOpeningTest,
                         testing::Values(std::pair{0, 0}, std::pair{0, MapOpeningTest::kLastColumn},
                                         std::pair{MapOpeningTest::kLastRow, 0},
                                         std::pair{MapOpeningTest::kLastRow, MapOpeningTest::kLastColumn},
                                         std::pair{2, 3}));
} // namespace mapopeningtests
