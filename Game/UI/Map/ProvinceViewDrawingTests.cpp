// The province views as the map builder makes them: the property block written only on change, the
// selection brightening and its undoing on the view and its twin, the hiding of a province without an
// owner, the twin copies one map width beyond the seam, and the anchor.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace provinceviewdrawingtests
{
using Game::ProvinceView;
using VantoEngine::Color;
using VantoEngine::Vector3;

class ProvinceViewDrawingTest : public mapviewtestsupport::MapViewTest
{
protected:
    // The twin copy made for the view, found among the map's children by its source.
    ProvinceView* CopyOf(ProvinceView* view) const
    {
        auto* views = m_MapRoot->GetComponentsInChildren<ProvinceView>(true);
        for (size_t i = 0; i < views->Length(); ++i)
            if ((*views)[i]->GetTwinSource() == view)
                return (*views)[i];
        return nullptr;
    }
};

TEST_F(ProvinceViewDrawingTest, TheBlockIsWrittenOnlyWhenAValueChangesOrTheCallerForces)
{
    BuildMap();
    ProvinceView* view = View(2, 3);
    view->SetBaseColor(0.2f, 0.4f, 0.6f);
    const int32_t written = view->GetBlockWrites();
    struct Step
    {
        const char* what;
        void (*act)(ProvinceView*);
        int32_t writes;
    };
    const Step steps[] = {
        {"the same base colour", [](ProvinceView* v) { v->SetBaseColor(0.2f, 0.4f, 0.6f); }, 0},
        {"a new base colour", [](ProvinceView* v) { v->SetBaseColor(0.3f, 0.4f, 0.6f); }, 1},
        {"an unshown stripe colour", [](ProvinceView* v) { v->SetSecondaryColor(1.0f, 0.0f, 0.0f); }, 0},
        {"the stripe shown", [](ProvinceView* v) { v->SetSecondaryShown(true); }, 1},
        {"the stripe shown again", [](ProvinceView* v) { v->SetSecondaryShown(true); }, 0},
        {"apply unforced", [](ProvinceView* v) { v->ApplyColors(false); }, 0},
        {"apply forced", [](ProvinceView* v) { v->ApplyColors(true); }, 1},
        {"selected", [](ProvinceView* v) { v->Select(); }, 1},
        {"selected again", [](ProvinceView* v) { v->Select(); }, 0},
    };
    int32_t expected = written;
    for (const Step& step : steps)
    {
        step.act(view);
        expected += step.writes;
        EXPECT_EQ(expected, view->GetBlockWrites()) << step.what;
    }
}

TEST_F(ProvinceViewDrawingTest, SelectionBrightensByTheSettingsAndDeselectionRestoresOnBothTwins)
{
    BuildMap();
    ProvinceView* view = View(1, 7); // the east column: it has a twin
    ProvinceView* copy = CopyOf(view);
    ASSERT_NE(nullptr, copy);
    view->SetBaseColor(0.2f, 0.3f, 0.4f);
    const float k = Game::MapColourSettings::kDefaultBrightening;
    const float alpha = Game::MapModeController::kDefaultAlpha;
    for (ProvinceView* shown : {view, copy})
        EXPECT_EQ((Color{0.2f, 0.3f, 0.4f, alpha}), shown->GetCurrentMainColor()) << "the base colour mirrored";

    copy->Select(); // from the copy, mirrored back to its source
    for (ProvinceView* shown : {view, copy})
    {
        EXPECT_EQ((Color{0.2f + k, 0.3f + k, 0.4f + k, alpha}), shown->GetCurrentMainColor());
        EXPECT_EQ(Game::MapColourSettings::kDefaultEffectA, shown->currentEffectA);
        EXPECT_EQ(Game::MapColourSettings::kDefaultEffectB, shown->currentEffectB);
    }
    view->Deselect();
    for (ProvinceView* shown : {view, copy})
    {
        EXPECT_EQ((Color{0.2f, 0.3f, 0.4f, alpha}), shown->GetCurrentMainColor());
        EXPECT_EQ(0.0f, shown->currentEffectA);
        EXPECT_EQ(0.0f, shown->currentEffectB);
    }
}

TEST_F(ProvinceViewDrawingTest, AProvinceWithoutOwnerIsHiddenUnlessShownWithoutOwnerThenDarkGrey)
{
    BuildMap();
    ProvinceView* hidden = View(2, 2);
    ProvinceView* shown = View(2, 4);
    shown->shownWithoutOwner = true;
    shown->SetUp(); // as the scene configures it: no border renderer then
    ASSERT_NE(nullptr, hidden->GetBorderRenderer());
    EXPECT_EQ(nullptr, shown->GetBorderRenderer());
    EXPECT_TRUE(hidden->GetMainRenderer()->get_enabled());
    EXPECT_TRUE(hidden->GetBorderRenderer()->get_enabled());

    for (ProvinceView* view : {hidden, shown})
    {
        view->GetProvince()->SetOwner(nullptr);
        view->SetBaseColor(0.9f, 0.8f, 0.7f);
    }
    EXPECT_FALSE(hidden->GetMainRenderer()->get_enabled());
    EXPECT_FALSE(hidden->GetBorderRenderer()->get_enabled());
    EXPECT_TRUE(shown->GetMainRenderer()->get_enabled());
    const Color grey = ProvinceView::kUnownedColour;
    EXPECT_EQ((Color{grey.r, grey.g, grey.b, Game::MapModeController::kDefaultAlpha}), shown->GetCurrentMainColor())
        << "the unowned colour at the mode's alpha";
    EXPECT_EQ(shown->GetCurrentMainColor(), shown->appliedMainColour) << "and drawn";

    // The colour painted while it was hidden is drawn when an owner shows it again.
    const int32_t writes = hidden->GetBlockWrites();
    hidden->GetProvince()->SetOwner(m_Owner);
    hidden->ApplyColors(false);
    EXPECT_TRUE(hidden->GetMainRenderer()->get_enabled()) << "an owner shows it again";
    EXPECT_TRUE(hidden->GetBorderRenderer()->get_enabled());
    EXPECT_EQ(writes + 1, hidden->GetBlockWrites());
    EXPECT_EQ((Color{0.9f, 0.8f, 0.7f, Game::MapModeController::kDefaultAlpha}), hidden->appliedMainColour);
}

// The extent's band is half the map's width: a view reaching into the east half gets its copy one width
// west, every other view one width east, so that the map shows no edge at any zoom.
TEST_F(ProvinceViewDrawingTest, EachViewHasACopyOneMapWidthAwayBeyondTheNearerSeam)
{
    BuildMap();
    const float width = m_Map.extent->GetWidth();
    ASSERT_EQ(16.0f, width);
    ASSERT_EQ(8.0f, m_Map.extent->GetMargin());
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            ProvinceView* view = View(row, column);
            ProvinceView* copy = CopyOf(view);
            const std::string where = Key(row, column);
            ASSERT_NE(nullptr, copy) << where;
            EXPECT_EQ(copy, view->GetTwinCopy()) << where;
            const bool east = view->GetBoundsMax().x > m_Map.extent->GetEastX() - m_Map.extent->GetMargin();
            if (column >= kColumns / 2)
            {
                EXPECT_TRUE(east) << where;
            }
            if (column < kColumns / 2 - 1)
            {
                EXPECT_FALSE(east) << where;
            }
            const Vector3 expected = view->get_transform()->get_position() + Vector3{east ? -width : width, 0.0f, 0.0f};
            EXPECT_EQ(expected, copy->get_transform()->get_position()) << where;
            EXPECT_EQ(view->GetProvince(), copy->GetProvince()) << where;
            EXPECT_EQ(nullptr, copy->GetTwinCopy()) << where << ": no copy of a copy";
        }
}

TEST_F(ProvinceViewDrawingTest, ACopyIsRegisteredOnceAndNamedAfterItsKeyOnceItStarts)
{
    BuildMap();
    ProvinceView* view = View(0, 0);
    ProvinceView* copy = CopyOf(view);
    ASSERT_NE(nullptr, copy);
    int listed = 0;
    for (ProvinceView* registered : m_World->GetMapModeController()->GetViews())
        listed += registered == copy ? 1 : 0;
    EXPECT_EQ(1, listed);
    EXPECT_EQ(std::string("p00") + Game::MapNames::kCopySuffix,
              scriptrt::StringToUTF8(copy->get_gameObject()->get_name()));
    EXPECT_EQ(copy->GetKey(), view->GetKey());
    EXPECT_EQ(view->GetChildRenderers()->Count(), copy->GetChildRenderers()->Count()) << "set up once";
    EXPECT_NE(nullptr, copy->GetBorderRenderer());
}

TEST_F(ProvinceViewDrawingTest, TheViewAndItsChildrenCarryTheProvinceTagAndTheAnchorFollowsTheOffset)
{
    BuildMap();
    ProvinceView* view = View(3, 5);
    scriptrt::String* tag = scriptrt::StringNew(Game::MapNames::kProvinceTag);
    EXPECT_TRUE(view->get_gameObject()->CompareTag(tag));
    EXPECT_TRUE(view->GetBorderRenderer()->get_gameObject()->CompareTag(tag));
    EXPECT_EQ(view->GetMainRenderer()->get_bounds().get_center(), view->boundsCentre) << "the renderer's bounds centre";
    // The builder's offset takes the anchor from the bounds' centre to the cell's.
    const Game::MapPoint cell = m_Map.grid.Centre({5, 3});
    const Vector3 anchor = view->GetAnchorPosition();
    EXPECT_NEAR(cell.x, anchor.x, 1e-4f);
    EXPECT_NEAR(cell.z, anchor.z, 1e-4f);
    const VantoEngine::Vector2 offset = view->GetMarkerOffset();
    view->SetMarkerOffset(offset.x + 20.0f, offset.y);
    EXPECT_NEAR(anchor.x + 1.0f, view->GetAnchorPosition().x, 1e-4f) << "twenty twentieths: one unit east";
    EXPECT_NEAR(anchor.z, view->GetAnchorPosition().z, 1e-4f);
}
} // namespace provinceviewdrawingtests
