// Canvas sorting and renderer depth through the API against the engine's natives: the sorting order is kept
// in 16 bits, a nested canvas that does not decide its own sorting reads and keeps its root's, and a renderer
// no canvas holds reports depth -1.

#include <gtest/gtest.h>

#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"

namespace canvassortingapitests
{
using ApiCanvas = VantoEngine::Canvas;
using ApiCanvasRenderer = VantoEngine::CanvasRenderer;

class CanvasSortingApiTest : public scriptingapitests::RectTransformEngineTest
{
protected:
    CanvasSortingApiTest() : RectTransformEngineTest("CanvasSortingApiTests.dll") {}

    void SetUp() override
    {
        RectTransformEngineTest::SetUp();
        UI::Canvas::InitializeClass();
        UI::CanvasRenderer::InitializeClass();
        UI::CanvasGroup::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        UI::RegisterCanvasModule();
    }
    void TearDown() override
    {
        RectTransformEngineTest::TearDown();
        UI::UnregisterCanvasModule();
        UI::Canvas::CleanupClass();
    }

    // A screen-overlay canvas, under `parent` when one is given.
    ApiCanvas* MakeCanvas(const char* name, Transform* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, false, 0, {"RectTransform"});
        Track(gameObject);
        if (parent != nullptr)
        {
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent, kLocalPositionStays));
        }
        auto* canvas = static_cast<UI::Canvas*>(AddComponent(gameObject, 223, nullptr, nullptr));
        canvas->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        gameObject.Activate();
        canvas->AwakeFromLoad(0x4);
        return static_cast<ApiCanvas*>(GetOrCreateScriptingWrapper(canvas));
    }
    static Transform* TransformOf(ApiCanvas* canvas)
    {
        return static_cast<UI::Canvas*>(canvas->GetNativePtr())->GetGameObject().QueryTransform();
    }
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
    GameObject& gameObject = CreateGameObject("Loose", {"RectTransform", "CanvasRenderer"});
    Track(gameObject);
    auto* renderer = static_cast<ApiCanvasRenderer*>(
        GetOrCreateScriptingWrapper(gameObject.QueryComponentByType(&TypeOf::CanvasRenderer)));
    EXPECT_EQ(-1, renderer->get_absoluteDepth());
}
} // namespace canvassortingapitests
