// Which of two UI objects the canvases draw first: across root canvases by their sorting orders, on one
// canvas by the hierarchy.

#include <gtest/gtest.h>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"

namespace draworderstests
{
using Game::Authoring::RectObject;
using Game::DrawOrder::IsDrawnUnder;

class DrawOrderTest : public screentestsupport::ScreenTest
{
protected:
    VantoEngine::Transform* CanvasOf(const char* name, int32_t order)
    {
        VantoEngine::GameObject* canvas = ScreenCanvas(name);
        canvas->GetComponent<VantoEngine::Canvas>()->set_sortingOrder(order);
        return canvas->get_transform();
    }
    static VantoEngine::Transform* Child(const char* name, VantoEngine::Transform* parent)
    {
        return RectObject(name, parent)->get_transform();
    }
};

TEST_F(DrawOrderTest, CanvasOrderComesFirstThenTheHierarchyOfOneCanvas)
{
    VantoEngine::Transform* hud = CanvasOf("Hud", 0);
    VantoEngine::Transform* main = CanvasOf("Main", 10);
    VantoEngine::Transform* other = CanvasOf("Other", 10);
    VantoEngine::Transform* hudWindow = Child("HudWindow", hud);
    VantoEngine::Transform* early = Child("Early", main);
    VantoEngine::Transform* earlyInner = Child("Inner", Child("Panel", early));
    VantoEngine::Transform* late = Child("Late", main);
    VantoEngine::Transform* beside = Child("Beside", other);
    const struct
    {
        const char* what;
        VantoEngine::Transform* lower;
        VantoEngine::Transform* upper;
        bool under;
    } cases[] = {
        {"a lower canvas's object under a higher canvas's", hudWindow, early, true},
        {"a higher canvas's object over a lower canvas's", late, hudWindow, false},
        {"an earlier sibling under a later one", early, late, true},
        {"a deep child of the earlier sibling still under the later one", earlyInner, late, true},
        {"a later sibling over an earlier one's deep child", late, earlyInner, false},
        {"a parent under its child", early, earlyInner, true},
        {"a child over its parent", earlyInner, early, false},
        {"an object and itself", early, early, false},
        {"two root canvases of one order, either way", early, beside, false},
        {"two root canvases of one order, the other way", beside, early, false},
        {"an object outside any canvas", Keep(RectObject("Loose", nullptr))->get_transform(), late, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.under, IsDrawnUnder(each.lower, each.upper)) << each.what;
}
} // namespace draworderstests
