// Canvas sorting and renderer depth through the API against the engine's natives: the sorting order is kept
// in 16 bits, a nested canvas that does not decide its own sorting reads and keeps its root's, and a renderer
// no canvas holds reports depth -1.

#include <gtest/gtest.h>

#include "ScriptingAPI/UI/CanvasApiTestSupport.h"

namespace canvassortingapitests
{
using ApiCanvas = VantoEngine::Canvas;

class CanvasSortingApiTest : public scriptingapitests::CanvasEngineTest
{
protected:
    CanvasSortingApiTest() : CanvasEngineTest("CanvasSortingApiTests.dll") {}
};

TEST_F(CanvasSortingApiTest, TheSortingOrderKeepsItsLow16BitsAsASignedNumber)
{
    ApiCanvas* canvas = MakeCanvas("Root");
    const struct
    {
        int32_t set;
        int32_t read;
    } cases[] = {{40000, -25536}, {65536 + 7, 7}, {-32768, -32768}, {32767, 32767}, {-32769, 32767}, {-5, -5}};
    for (const auto& c : cases)
    {
        canvas->set_sortingOrder(c.set);
        EXPECT_EQ(c.read, canvas->get_sortingOrder()) << c.set;
    }
}

TEST_F(CanvasSortingApiTest, ANestedCanvasReadsItsRootsSortingUntilItOverridesIt)
{
    ApiCanvas* root = MakeCanvas("Root");
    ApiCanvas* nested = MakeCanvas("Nested", TransformOf(root));
    ASSERT_FALSE(nested->get_isRootCanvas());
    root->set_sortingOrder(12);
    nested->set_sortingOrder(99); // changes nothing: the root decides
    EXPECT_EQ(12, nested->get_sortingOrder());
    EXPECT_EQ(12, root->get_sortingOrder());

    nested->set_overrideSorting(true);
    nested->set_sortingOrder(99);
    EXPECT_EQ(99, nested->get_sortingOrder());
    EXPECT_EQ(12, root->get_sortingOrder());
}

TEST_F(CanvasSortingApiTest, ARendererNoCanvasHoldsHasDepthMinusOne)
{
    EXPECT_EQ(-1, MakeLooseRenderer("Loose")->get_absoluteDepth());
}
} // namespace canvassortingapitests
