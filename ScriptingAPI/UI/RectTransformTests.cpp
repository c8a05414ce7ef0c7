// Rect transforms through the API against the engine's natives: the stored pairs, the rectangle the
// engine computes from them, the dimensions message a change sends, and the API's offset and size
// arithmetic over the real layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace recttransformapitests
{
using scriptingapitests::Raised;
using VantoEngine::Rect;
using VantoEngine::Vector2;
using ApiRectTransform = VantoEngine::RectTransform;

constexpr const char* kRectTransformApiAssembly = "RectTransformApiTests.dll";

// Counts the dimensions messages its game object hears.
class DimensionsCounter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DimensionsCounter)
public:
    int32_t heard = 0;
    void OnRectTransformDimensionsChange() { ++heard; }
};

SCRIPTRT_CLASS(DimensionsCounter, kRectTransformApiAssembly, "Game", "DimensionsCounter", VantoEngine::NovaBehaviour)
{
    c.AddField("heard", &DimensionsCounter::heard);
    c.AddMethod<&DimensionsCounter::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange");
}

void ExpectRect(const Rect& expected, const Rect& actual, const std::string& where)
{
    EXPECT_FLOAT_EQ(expected.get_x(), actual.get_x()) << where;
    EXPECT_FLOAT_EQ(expected.get_y(), actual.get_y()) << where;
    EXPECT_FLOAT_EQ(expected.get_width(), actual.get_width()) << where;
    EXPECT_FLOAT_EQ(expected.get_height(), actual.get_height()) << where;
}

class RectTransformApiTest : public scriptingapitests::RectTransformEngineTest
{
protected:
    RectTransformApiTest() : RectTransformEngineTest(kRectTransformApiAssembly) {}

    // An active object with a rect transform, under `parent` keeping its local values.
    ApiRectTransform* MakeRect(const char* name, ApiRectTransform* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, {"RectTransform"});
        Track(gameObject);
        auto* rect = static_cast<ApiRectTransform*>(GetOrCreateScriptingWrapper(gameObject.QueryTransform()));
        if (parent != nullptr)
            rect->SetParent(parent, false);
        return rect;
    }
    // A 200 x 100 parent around its pivot, with one child.
    ApiRectTransform* MakeChildOfParent200x100()
    {
        ApiRectTransform* parent = MakeRect("Parent");
        parent->set_sizeDelta({200.0f, 100.0f});
        return MakeRect("Child", parent);
    }
    DimensionsCounter& CounterOn(ApiRectTransform* rect)
    {
        auto& gameObject = static_cast<::RectTransform*>(rect->GetNativePtr())->GetGameObject();
        EngineString error;
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        behaviour->SetScriptClass(DimensionsCounter::StaticClass());
        return *static_cast<DimensionsCounter*>(GetOrCreateScriptingWrapper(behaviour));
    }
};

TEST_F(RectTransformApiTest, EachSetterStoresItsPairAndTheRectangleFollowsAsTheEngineComputesIt)
{
    struct Row
    {
        const char* what;
        void (ApiRectTransform::*set)(Vector2);
        Vector2 (ApiRectTransform::*get)();
        Vector2 value;
        Rect rect; // of a child under the 200 x 100 parent, changed from the default centred 100 x 100 square
    };
    const Row rows[] = {
        {"anchorMin",
         &ApiRectTransform::set_anchorMin,
         &ApiRectTransform::get_anchorMin,
         {0.0f, 0.0f},
         Rect::New(-100.0f, -75.0f, 200.0f, 150.0f)},
        {"anchorMax",
         &ApiRectTransform::set_anchorMax,
         &ApiRectTransform::get_anchorMax,
         {1.0f, 1.0f},
         Rect::New(-100.0f, -75.0f, 200.0f, 150.0f)},
        {"anchoredPosition",
         &ApiRectTransform::set_anchoredPosition,
         &ApiRectTransform::get_anchoredPosition,
         {30.0f, -10.0f},
         Rect::New(-50.0f, -50.0f, 100.0f, 100.0f)},
        {"sizeDelta",
         &ApiRectTransform::set_sizeDelta,
         &ApiRectTransform::get_sizeDelta,
         {40.0f, 20.0f},
         Rect::New(-20.0f, -10.0f, 40.0f, 20.0f)},
        {"pivot",
         &ApiRectTransform::set_pivot,
         &ApiRectTransform::get_pivot,
         {0.0f, 1.0f},
         Rect::New(0.0f, -100.0f, 100.0f, 100.0f)},
    };
    for (const Row& row : rows)
    {
        ApiRectTransform* child = MakeChildOfParent200x100();
        (child->*row.set)(row.value);
        const Vector2 stored = (child->*row.get)();
        EXPECT_EQ(row.value.x, stored.x) << row.what;
        EXPECT_EQ(row.value.y, stored.y) << row.what;
        ExpectRect(row.rect, child->get_rect(), row.what);
    }

    // Anchors spanning the parent with a negative size delta give the parent's rectangle less it.
    ApiRectTransform* stretched = MakeChildOfParent200x100();
    stretched->set_anchorMin({0.0f, 0.0f});
    stretched->set_anchorMax({1.0f, 1.0f});
    stretched->set_sizeDelta({-20.0f, -10.0f});
    ExpectRect(Rect::New(-90.0f, -45.0f, 180.0f, 90.0f), stretched->get_rect(), "stretched");
}

TEST_F(RectTransformApiTest, SettingTheStoredValueAgainSendsNoDimensionsMessage)
{
    ApiRectTransform* child = MakeChildOfParent200x100();
    DimensionsCounter& counter = CounterOn(child);
    child->set_sizeDelta({40.0f, 20.0f});
    EXPECT_EQ(1, counter.heard);
    child->set_sizeDelta({40.0f, 20.0f});
    child->set_anchoredPosition(child->get_anchoredPosition());
    child->set_pivot(child->get_pivot());
    child->set_anchorMin(child->get_anchorMin());
    child->set_anchorMax(child->get_anchorMax());
    EXPECT_EQ(1, counter.heard);
    child->set_pivot({0.0f, 0.0f});
    EXPECT_EQ(2, counter.heard);
}

TEST_F(RectTransformApiTest, ARectangleIsRecomputedAfterItsParentChanges)
{
    ApiRectTransform* child = MakeChildOfParent200x100();
    child->set_anchorMin({0.0f, 0.0f});
    child->set_anchorMax({1.0f, 1.0f});
    child->set_sizeDelta({-20.0f, -10.0f});
    ExpectRect(Rect::New(-90.0f, -45.0f, 180.0f, 90.0f), child->get_rect(), "first parent");

    ApiRectTransform* wider = MakeRect("Wider");
    wider->set_sizeDelta({400.0f, 300.0f});
    child->SetParent(wider, false); // keeps its anchors and size delta
    ExpectRect(Rect::New(-190.0f, -145.0f, 380.0f, 290.0f), child->get_rect(), "second parent");

    wider->set_sizeDelta({100.0f, 50.0f});
    ExpectRect(Rect::New(-40.0f, -20.0f, 80.0f, 40.0f), child->get_rect(), "parent resized");
}

// Slots of the natives for a null self: a call through a null API object would itself be undefined. Static:
// every slot stays listed for the program's life.
const VantoEngine::Binding::InternalCall<void(ApiRectTransform*, Rect*)>
    s_RectTransformApiGetRect("VantoEngine.RectTransform::INTERNAL_get_rect(VantoEngine.Rect&)");
const VantoEngine::Binding::InternalCall<void(ApiRectTransform*, const Vector2*)>
    s_RectTransformApiSetSizeDelta("VantoEngine.RectTransform::INTERNAL_set_sizeDelta(VantoEngine.Vector2&)");

TEST_F(RectTransformApiTest, ANullOrDestroyedSelfRaisesTheNullReferenceError)
{
    ApiRectTransform* rect = MakeRect("Gone");
    DestroyGameObjectHierarchy(static_cast<::RectTransform*>(rect->GetNativePtr())->GetGameObject());
    ApiRectTransform* none = nullptr;
    for (ApiRectTransform* self : {rect, none})
    {
        Rect out{};
        const Vector2 size{1.0f, 1.0f};
        EXPECT_EQ("System.NullReferenceException",
                  Raised([&] { s_RectTransformApiGetRect(self, &out); }).substr(0, 29));
        EXPECT_EQ("System.NullReferenceException",
                  Raised([&] { s_RectTransformApiSetSizeDelta(self, &size); }).substr(0, 29));
    }
    EXPECT_EQ("System.NullReferenceException", Raised([&] { rect->get_pivot(); }).substr(0, 29));
}

// The API's corner arithmetic over the engine's own layout gives the figures of the arithmetic alone.
TEST_F(RectTransformApiTest, OffsetsAndSizeWithCurrentAnchorsOverTheEngineLayout)
{
    ApiRectTransform* child = MakeChildOfParent200x100();
    child->set_anchoredPosition({10.0f, 20.0f});
    child->set_sizeDelta({100.0f, 40.0f});
    child->set_pivot({0.25f, 0.75f});
    child->set_offsetMin({-30.0f, -20.0f}); // the upper right corner (85, 30) stays
    const Rect moved = child->get_rect();
    const Vector2 position = child->get_anchoredPosition();
    EXPECT_FLOAT_EQ(-30.0f, position.x + moved.get_x());
    EXPECT_FLOAT_EQ(-20.0f, position.y + moved.get_y());
    EXPECT_FLOAT_EQ(85.0f, position.x + moved.get_xMax());
    EXPECT_FLOAT_EQ(30.0f, position.y + moved.get_yMax());

    child->set_offsetMax({120.0f, 50.0f}); // now the lower left (-30, -20) stays
    const Rect again = child->get_rect();
    const Vector2 at = child->get_anchoredPosition();
    EXPECT_FLOAT_EQ(-30.0f, at.x + again.get_x());
    EXPECT_FLOAT_EQ(-20.0f, at.y + again.get_y());
    EXPECT_FLOAT_EQ(120.0f, at.x + again.get_xMax());
    EXPECT_FLOAT_EQ(50.0f, at.y + again.get_yMax());

    // Anchors spanning half the parent's width: a 150-wide rectangle needs 50 of size delta.
    child->set_anchorMin({0.25f, 0.5f});
    child->set_anchorMax({0.75f, 0.5f});
    child->SetSizeWithCurrentAnchors(ApiRectTransform::Axis::Horizontal, 150.0f);
    EXPECT_FLOAT_EQ(50.0f, child->get_sizeDelta().x);
    EXPECT_FLOAT_EQ(150.0f, child->get_rect().get_width());
    child->SetSizeWithCurrentAnchors(ApiRectTransform::Axis::Vertical, 60.0f);
    EXPECT_FLOAT_EQ(60.0f, child->get_sizeDelta().y);
}

// A camera at the origin looking down +z over an 800 x 600 screen and a 4 x 2 rectangle 10 units ahead whose left edge
// lies on the camera's axis: the scripting side's plane hit with that camera agrees with the engine's own test of
// the rectangle, the grazing centre ray included.
TEST_F(RectTransformApiTest, TheCameraFormsAgreeWithTheEnginesRectangleTest)
{
    ShellScreenManager screen;
    screen.SetScreenSize(800, 600);
    SetScreenManager(&screen);
    GameObject& eye = CreateGameObjectWithHideFlags("Eye", true, 0, {"Transform", "Camera"});
    Track(eye);
    auto* camera = static_cast<::Camera*>(eye.QueryComponentByType(&TypeOf::Camera));
    auto* apiCamera = static_cast<VantoEngine::Camera*>(GetOrCreateScriptingWrapper(camera));
    ApiRectTransform* rect = MakeRect("Rect");
    rect->set_pivot({0.0f, 0.5f});
    rect->set_sizeDelta({4.0f, 2.0f});
    rect->set_position({0.0f, 0.0f, 10.0f});
    auto* native = static_cast<::RectTransform*>(rect->GetNativePtr());

    const struct
    {
        Vector2 point;
        bool inside;
    } cases[] = {{{400, 300}, true}, {{410, 300}, true}, {{390, 300}, false}, {{700, 300}, false}, {{410, 390}, false}};
    for (const auto& c : cases)
    {
        const std::string where = std::to_string(c.point.x) + ", " + std::to_string(c.point.y);
        VantoEngine::Vector3 world{};
        ASSERT_TRUE(
            VantoEngine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, c.point, apiCamera, &world))
            << where;
        EXPECT_NEAR(10.0f, world.z, 1e-4f) << where;
        Vector2 local{};
        ASSERT_TRUE(
            VantoEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, c.point, apiCamera, &local));
        const Rect bounds = rect->get_rect();
        const bool onRectangle = local.x >= bounds.get_x() && local.x <= bounds.get_xMax() &&
                                 local.y >= bounds.get_y() && local.y <= bounds.get_yMax();
        EXPECT_EQ(c.inside, onRectangle) << where;
        EXPECT_EQ(c.inside, UI::RectangleContainsScreenPoint(native, Vector2f(c.point.x, c.point.y), camera)) << where;
        EXPECT_EQ(c.inside, VantoEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, c.point, apiCamera))
            << where;
    }

    // Behind the camera the plane is never reached, and the engine's ray misses the rectangle.
    rect->set_position({0.0f, 0.0f, -10.0f});
    VantoEngine::Vector3 world{};
    EXPECT_FALSE(
        VantoEngine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, {410, 300}, apiCamera, &world));
    EXPECT_FALSE(UI::RectangleContainsScreenPoint(native, Vector2f(410, 300), camera));
    SetScreenManager(nullptr);
}

TEST_F(RectTransformApiTest, WithoutACameraOrCanvasTheUtilityWorksOnTheRectanglesOwnCorners)
{
    ApiRectTransform* rect = MakeRect("Rect");
    rect->set_sizeDelta({200.0f, 100.0f}); // corners (-100, -50) and (100, 50) around the pivot
    const struct
    {
        Vector2 point;
        bool inside;
    } cases[] = {{{0, 0}, true}, {{100, 50}, true}, {{-100, -50}, true}, {{101, 0}, false}, {{0, -51}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, VantoEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, c.point, nullptr))
            << c.point.x << ", " << c.point.y;
    EXPECT_FALSE(VantoEngine::RectTransformUtility::RectangleContainsScreenPoint(nullptr, {0, 0}, nullptr));

    // Nothing to snap to: the point and the rectangle come back as they are; no rectangle gives the zero one.
    const Vector2 point = VantoEngine::RectTransformUtility::PixelAdjustPoint({3.25f, -1.5f}, rect, nullptr);
    EXPECT_EQ(3.25f, point.x);
    EXPECT_EQ(-1.5f, point.y);
    ExpectRect(Rect{-100.0f, -50.0f, 200.0f, 100.0f}, VantoEngine::RectTransformUtility::PixelAdjustRect(rect, nullptr),
               "no canvas");
    ExpectRect(Rect{}, VantoEngine::RectTransformUtility::PixelAdjustRect(nullptr, nullptr), "no rectangle");
}
} // namespace recttransformapitests
