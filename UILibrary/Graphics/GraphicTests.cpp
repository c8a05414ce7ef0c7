// The graphic against the engine's canvases: what its setters queue, its default quad, the rebuild that
// hands mesh and material to the canvas renderer, the cross-fades of the renderer's tint, the raycast's
// walk over filters, and the per-canvas registry as graphics are enabled, disabled and re-parented.

#include <gtest/gtest.h>

#include <vector>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Graphics/CanvasGraphicRegistry.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/GraphicModifiers.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/Masking/RectMask2D.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace graphictests
{
using VantoEngine::Color;
using VantoEngine::RectTransform;
using VantoEngine::Vector2;
using VantoEngine::UI::CanvasGraphicRegistry;
using VantoEngine::UI::CanvasRebuildRegistry;
using VantoEngine::UI::Graphic;
using VantoEngine::UI::VertexHelper;

// Both class registrations and the fixture's constructor take this name, so the three stay in the
// same assembly as long as none of them spells it out.
constexpr const char* kGraphicTestAssembly = "GraphicTests.dll";

// The plain graphic: the default quad in the graphic's colour.
class PlainGraphic final : public Graphic
{
    SCRIPTRT_MANAGED_CLASS(PlainGraphic)
};
// The body is empty because the class overrides nothing: what the tests see is the behaviour
// inherited from Graphic.
SCRIPTRT_CLASS(PlainGraphic, kGraphicTestAssembly, "UITests", "PlainGraphic", Graphic) {}

// A raycast filter that rejects every point while `accepts` is false.
class PointFilter final : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PointFilter)
public:
    // The point and the camera are ignored, so a test steers the answer through the flag alone,
    // whatever coordinates it passes.
    bool AcceptsRaycastAt(Vector2, VantoEngine::Camera*) { return accepts; }
    // Starts out rejecting: a filter that has just been added blocks until the test flips it.
    bool accepts = false;
};
SCRIPTRT_CLASS(PointFilter, kGraphicTestAssembly, "UITests", "PointFilter", VantoEngine::UI::WidgetBehaviour)
{
    // The C++ base is a plain behaviour, so the interface entry and the member name together are
    // what let a raycast find this method. Dropping either would leave the filter unseen.
    c.Interface(VantoEngine::IRaycastFilter::StaticClass());
    c.AddMethod<&PointFilter::AcceptsRaycastAt>(VantoEngine::kRaycastFilterMember);
}

// A global, because the listener is a free function with no object to count in. SetUp zeroes it so
// that counts do not carry over from one test to the next.
int s_GraphicListenerCalls = 0;
void CountGraphicListenerCall()
{
    ++s_GraphicListenerCalls;
}

// Gives each test one root canvas to hang graphics on, and helpers that look straight into the
// rebuild queue and the native objects, where the effects under test show first.
class GraphicTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    GraphicTest() : UICanvasEngineTest(kGraphicTestAssembly) {}
    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        s_GraphicListenerCalls = 0;
        m_Canvas = MakeCanvas("Canvas");
        m_CanvasObject = m_Canvas->get_gameObject();
    }

    // Creating a graphic can itself queue work. Tests that count queued graphics or listener calls
    // therefore run Rebuild first and measure from there.
    PlainGraphic* MakeGraphic(const char* name, VantoEngine::GameObject* parent)
    {
        VantoEngine::GameObject* object = MakeRectObject(name, parent);
        return AddBehaviour<PlainGraphic>(object);
    }
    // Counts the queue of the one shared registry, not of a single canvas, so graphics left over
    // from any canvas would be included.
    static int32_t QueuedGraphics() { return CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count(); }
    // A frame's rebuild, after which nothing is queued.
    static void Rebuild()
    {
        // A failed ASSERT returns from this helper only. The test is marked as failed, but its
        // body carries on after the call.
        RunCanvasRebuild();
        ASSERT_EQ(0, QueuedGraphics());
    }
    // Call it after Rebuild, otherwise changes made while the graphic was being set up could be
    // counted too.
    static void ListenForVertices(Graphic* graphic)
    {
        graphic->AddVerticesDirtyListener(Graphic::Listener::FromFunction<&CountGraphicListenerCall>());
    }
    // Writes the two flags into the native group directly, without going through the script-side
    // properties. The group is returned for callers that want to change it later.
    VantoEngine::CanvasGroup* AddGroup(VantoEngine::GameObject* object, bool blocks, bool ignoreParents)
    {
        auto* group = object->AddComponent<VantoEngine::CanvasGroup>();
        auto* native = static_cast<::UI::CanvasGroup*>(group->GetNativePtr());
        native->SetStoredBlocksRaycasts(blocks);
        native->SetStoredIgnoreParentGroups(ignoreParents);
        return group;
    }

    VantoEngine::Canvas* m_Canvas = nullptr;
    VantoEngine::GameObject* m_CanvasObject = nullptr;
};

TEST_F(GraphicTest, TheSameColourQueuesNothingAnotherQueuesOneRebuildAndCallsTheListenerOnce)
{
    PlainGraphic* graphic = MakeGraphic("Graphic", m_CanvasObject);
    Rebuild();
    ListenForVertices(graphic);

    // A new graphic is white already, so this set finds no difference and must stop before it
    // dirties anything.
    graphic->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(0, QueuedGraphics());
    EXPECT_EQ(0, s_GraphicListenerCalls);

    graphic->set_color(Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(1, QueuedGraphics());
    EXPECT_EQ(1, s_GraphicListenerCalls);
    graphic->set_color(Color{0.0f, 0.0f, 1.0f, 1.0f}); // queued already: still one rebuild
    EXPECT_EQ(1, QueuedGraphics());
    // Two real changes give one queue entry but two calls: the queue holds a graphic once, while
    // the listener hears about each change.
    EXPECT_EQ(2, s_GraphicListenerCalls);
}

TEST_F(GraphicTest, TheSameMaterialDoesNothingAndNullFallsBackToTheDefault)
{
    PlainGraphic* graphic = MakeGraphic("Graphic", m_CanvasObject);
    // A copy of the default material is a separate object, so the pointer comparisons below can
    // tell the two apart.
    VantoEngine::Material* own = VantoEngine::Material::New(Graphic::get_defaultUIMaterial());
    graphic->set_material(own);
    Rebuild();
    EXPECT_EQ(own, graphic->get_canvasRenderer()->GetMaterial(0));

    graphic->set_material(own);
    EXPECT_EQ(0, QueuedGraphics());

    graphic->set_material(nullptr);
    // The getter answers with the default at once, while the renderer gets it with the next
    // rebuild, which is checked below.
    EXPECT_EQ(Graphic::get_defaultUIMaterial(), graphic->get_material());
    EXPECT_EQ(1, QueuedGraphics());
    Rebuild();
    EXPECT_EQ(Graphic::get_defaultUIMaterial(), graphic->get_canvasRenderer()->GetMaterial(0));
    EXPECT_EQ(Graphic::get_defaultUIMaterial(), graphic->get_materialForRendering());
    // The test created this material and so destroys it, after the rebuild has put the default
    // into the renderer's slot.
    VantoEngine::Object::DestroyImmediate(own);
}

TEST_F(GraphicTest, ADisabledGraphicIgnoresSetAllDirty)
{
    PlainGraphic* graphic = MakeGraphic("Graphic", m_CanvasObject);
    Rebuild();
    ListenForVertices(graphic);
    // Disabling comes before both changes, so neither the explicit SetAllDirty nor the one a new
    // colour would cause may reach the queue or the listener.
    graphic->set_enabled(false);
    graphic->SetAllDirty();
    graphic->set_color(Color{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(0, QueuedGraphics());
    EXPECT_EQ(0, s_GraphicListenerCalls);

    graphic->set_enabled(true); // enabling dirties everything again
    // One entry stands for both kinds of work; the two flags record what the rebuild has to do.
    EXPECT_EQ(1, QueuedGraphics());
    EXPECT_TRUE(graphic->m_VerticesDirty);
    EXPECT_TRUE(graphic->m_MaterialDirty);
}

TEST_F(GraphicTest, TheDefaultQuadCoversTheRectangleAndReachesTheRenderer)
{
    PlainGraphic* graphic = MakeGraphic("Graphic", m_CanvasObject);
    // With the pivot in the middle, a size of 100 by 50 puts the corners at -50 and 50 across and
    // at -25 and 25 up.
    static_cast<RectTransform*>(graphic->get_transform())->set_sizeDelta(Vector2{100.0f, 50.0f});
    // The channels probe the conversion to bytes: 0.5 * 255 = 127.5 is cut to 127, and 2.0 is held
    // at 1 and gives 255.
    graphic->set_color(Color{0.5f, 1.0f, 2.0f, 1.0f});
    VertexHelper* helper = VertexHelper::New();
    graphic->OnPopulateMesh(helper);

    // The corners run clockwise from the bottom left: bottom left, top left, top right, bottom
    // right. The texture coordinates follow the same order, so index i names the same corner in
    // both tables.
    const float positions[4][2] = {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}};
    const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    ASSERT_EQ(4, helper->get_vertexCount());
    for (int32_t i = 0; i < 4; ++i)
    {
        VantoEngine::UIVertex vertex;
        helper->ReadVertex(vertex, i);
        EXPECT_EQ(positions[i][0], vertex.position.x) << i;
        EXPECT_EQ(positions[i][1], vertex.position.y) << i;
        EXPECT_EQ(0.0f, vertex.position.z) << i;
        EXPECT_EQ(uvs[i][0], vertex.uv0.x) << i;
        EXPECT_EQ(uvs[i][1], vertex.uv0.y) << i;
        EXPECT_EQ(127, vertex.color.r) << "0.5 of 255, truncated";
        EXPECT_EQ(255, vertex.color.b) << "clamped to 1";
    }
    // Two triangles, 0-1-2 and 2-3-0, share the diagonal between bottom left and top right.
    const std::vector<int32_t> indices = {0, 1, 2, 2, 3, 0};
    ASSERT_EQ(6, helper->get_indexCount());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(indices[static_cast<size_t>(i)], (*helper->m_Indices)[i]);
    helper->Dispose();

    Rebuild();
    // The worker mesh is static and shared between graphics. Its four vertices can be put down to
    // this graphic because the test makes no other.
    EXPECT_EQ(4, Graphic::get_workerMesh()->get_vertexCount()) << "the rebuild filled the worker mesh";
    EXPECT_FALSE(graphic->m_VerticesDirty);
    EXPECT_EQ(graphic->get_mainTexture(), VantoEngine::Texture2D::get_whiteTexture());
}

TEST_F(GraphicTest, ACulledRendererKeepsItsGraphicDirty)
{
    PlainGraphic* graphic = MakeGraphic("Graphic", m_CanvasObject);
    graphic->get_canvasRenderer()->set_cull(true);
    // The queue is empty afterwards even though the work was not done: the graphic leaves the
    // queue and keeps its flags.
    Rebuild();
    EXPECT_TRUE(graphic->m_VerticesDirty);
    EXPECT_TRUE(graphic->m_MaterialDirty);
    graphic->get_canvasRenderer()->set_cull(false);
    // Only the vertices are dirtied here, yet the rebuild clears both flags, because the material
    // flag was still set from the culled rebuild.
    graphic->SetVerticesDirty();
    Rebuild();
    EXPECT_FALSE(graphic->m_VerticesDirty);
    EXPECT_FALSE(graphic->m_MaterialDirty);
}

TEST_F(GraphicTest, CrossFadesChangeOnlyTheRenderersTint)
{
    PlainGraphic* graphic = MakeGraphic("Graphic", m_CanvasObject);
    VantoEngine::CanvasRenderer* renderer = graphic->get_canvasRenderer();
    // Sets a known starting tint, so that each later value can be traced to a fade.
    renderer->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});

    // The target is transparent black, so a fade that wrongly touched either part would show. The
    // zero duration would make it show at once.
    graphic->CrossFadeColor(Color{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, false, false);
    EXPECT_EQ(1.0f, renderer->GetColor().r) << "neither part chosen: nothing";

    // With a duration of zero the new tint can be read without running a frame.
    graphic->CrossFadeAlpha(0.5f, 0.0f, true);
    const Color faded = renderer->GetColor();
    EXPECT_EQ(1.0f, faded.r);
    EXPECT_EQ(1.0f, faded.g);
    EXPECT_EQ(1.0f, faded.b);
    EXPECT_EQ(0.5f, faded.a);
    EXPECT_EQ(1.0f, graphic->get_color().a) << "the colour field is not touched";

    // A long fade runs over frames; asking for the tint the renderer already has stops it.
    graphic->CrossFadeColor(Color{0.0f, 0.0f, 0.0f, 0.5f}, 10.0f, true, true);
    Frame();
    const Color midway = renderer->GetColor();
    // Strict bounds on both sides: the frame has to move the tint, and ten seconds are far too
    // long for it to arrive.
    EXPECT_LT(midway.r, 1.0f);
    EXPECT_GT(midway.r, 0.0f);
    graphic->CrossFadeColor(midway, 1.0f, true, true);
    Frame();
    // A fade that was still running would have darkened red further over these two frames, so an
    // equal value proves that it stopped.
    Frame();
    EXPECT_EQ(midway.r, renderer->GetColor().r) << "the running fade was stopped";
}

TEST_F(GraphicTest, RaycastFiltersCountUpToACanvasThatOverridesSorting)
{
    // The chain is canvas, Blocked with the filter, then Direct. The graphic has no filter of its
    // own, so the answer must come from its parent.
    VantoEngine::GameObject* blocked = MakeRectObject("Blocked", m_CanvasObject);
    auto* filter = AddBehaviour<PointFilter>(blocked);
    PlainGraphic* direct = MakeGraphic("Direct", blocked);
    EXPECT_FALSE(direct->Raycast(Vector2{0, 0}, nullptr)) << "an ancestor's filter rejects the point";
    filter->accepts = true;
    EXPECT_TRUE(direct->Raycast(Vector2{0, 0}, nullptr));
    filter->accepts = false;

    // The nested canvas sits below Blocked, so the filter is still an ancestor of Sorted. Whether
    // the walk gets that far depends on the sorting flag alone.
    VantoEngine::Canvas* nested = MakeCanvas("Nested", blocked);
    nested->set_overrideSorting(true);
    PlainGraphic* sorted = MakeGraphic("Sorted", nested->get_gameObject());
    EXPECT_TRUE(sorted->Raycast(Vector2{0, 0}, nullptr)) << "the walk stops at the override-sorting canvas";
    nested->set_overrideSorting(false);
    EXPECT_FALSE(sorted->Raycast(Vector2{0, 0}, nullptr));

    sorted->set_enabled(false);
    // The filter accepts now, which leaves the disabled state as the reason for the miss.
    filter->accepts = true;
    EXPECT_FALSE(sorted->Raycast(Vector2{0, 0}, nullptr)) << "a disabled graphic is never hit";
}

TEST_F(GraphicTest, BelowAGroupThatIgnoresParentGroupsOnlyOtherFiltersAboveCount)
{
    VantoEngine::GameObject* outer = MakeRectObject("Outer", m_CanvasObject);
    // The outer group does not block raycasts, and on its own it would make every graphic below it
    // miss.
    AddGroup(outer, false, false);
    auto* filter = AddBehaviour<PointFilter>(outer);
    filter->accepts = true;
    VantoEngine::GameObject* inner = MakeRectObject("Inner", outer);
    // The inner group blocks raycasts and ignores its parents, which takes the outer group out of
    // the decision.
    AddGroup(inner, true, true);
    PlainGraphic* graphic = MakeGraphic("Graphic", inner);
    EXPECT_TRUE(graphic->Raycast(Vector2{0, 0}, nullptr)) << "the outer group is skipped";
    // Filter and outer group sit on the same object, so this shows that the skip is made per
    // component and not per object.
    filter->accepts = false;
    EXPECT_FALSE(graphic->Raycast(Vector2{0, 0}, nullptr)) << "a filter that is no group still counts";

    // The filter accepts again, so the miss below can come only from the outer group, which counts
    // once the inner one stops ignoring parents.
    filter->accepts = true;
    static_cast<::UI::CanvasGroup*>(inner->GetComponent<VantoEngine::CanvasGroup>()->GetNativePtr())
        ->SetStoredIgnoreParentGroups(false);
    EXPECT_FALSE(graphic->Raycast(Vector2{0, 0}, nullptr)) << "now the outer group's block counts";
}

TEST_F(GraphicTest, TheRegistryFollowsGraphicsBetweenCanvases)
{
    VantoEngine::Canvas* other = MakeCanvas("Other");
    PlainGraphic* first = MakeGraphic("First", m_CanvasObject);
    PlainGraphic* second = MakeGraphic("Second", m_CanvasObject);
    // Later checks ask the registry again and do not reuse this pointer, because the canvas's
    // entry is removed further down.
    CanvasGraphicRegistry::GraphicSet* here = CanvasGraphicRegistry::GetGraphics(m_Canvas);
    ASSERT_EQ(2, here->get_Count());
    // A canvas without graphics yields an empty set here, not null. The checks for a removed entry
    // therefore look into m_Graphics itself.
    EXPECT_EQ(0, CanvasGraphicRegistry::GetGraphics(other)->get_Count());

    first->get_transform()->SetParent(other->get_transform(), false);
    EXPECT_EQ(other, first->get_canvas());
    // Second is still on this canvas, so the entry lives on and just First has gone from it.
    EXPECT_FALSE(CanvasGraphicRegistry::GetGraphics(m_Canvas)->Contains(first));
    EXPECT_TRUE(CanvasGraphicRegistry::GetGraphics(other)->Contains(first));

    second->get_transform()->SetParent(other->get_transform(), false);
    EXPECT_EQ(nullptr, CanvasGraphicRegistry::get_instance()->m_Graphics->FindValue(m_Canvas))
        << "the last graphic leaving removes the canvas's entry";
    EXPECT_EQ(2, CanvasGraphicRegistry::GetGraphics(other)->get_Count());

    second->set_enabled(false);
    EXPECT_EQ(1, CanvasGraphicRegistry::GetGraphics(other)->get_Count());
    // Deactivating the object counts like disabling the component. First was the last graphic left
    // on this canvas, so the entry goes as well.
    first->get_gameObject()->SetActive(false);
    EXPECT_EQ(nullptr, CanvasGraphicRegistry::get_instance()->m_Graphics->FindValue(other));
}

TEST_F(GraphicTest, OnlyAPixelPerfectCanvasAdjustsTheRectangle)
{
    PlainGraphic* graphic = MakeGraphic("Graphic", m_CanvasObject);
    auto* rect = static_cast<RectTransform*>(graphic->get_transform());
    // A size that is not a whole number, so that aligning to pixels has something to change.
    rect->set_sizeDelta(Vector2{10.3f, 10.3f});
    // Exact equality is meant: without pixel-perfect drawing the rectangle and the point pass
    // through unchanged.
    EXPECT_EQ(rect->get_rect().m_Width, graphic->GetPixelAlignedRect().m_Width);
    EXPECT_EQ(3.3f, graphic->PixelAlignPoint(Vector2{3.3f, 4.4f}).x);

    NativeOf(m_Canvas).SetStoredPixelPerfect(true);
    const VantoEngine::Rect adjusted = VantoEngine::RectTransformUtility::PixelAdjustRect(rect, m_Canvas);
    // Without this guard the last check could pass even if the graphic skipped the adjustment.
    ASSERT_NE(rect->get_rect().m_Width, adjusted.m_Width) << "the fixture must need adjusting";
    EXPECT_EQ(adjusted.m_Width, graphic->GetPixelAlignedRect().m_Width);
}
TEST_F(GraphicTest, ARectMaskAboveFiltersTheRaycastByItsRectangle)
{
    VantoEngine::GameObject* maskObject = MakeRectObject("Mask", m_CanvasObject);
    auto* mask = AddBehaviour<VantoEngine::UI::RectMask2D>(maskObject);
    auto* rect = static_cast<RectTransform*>(maskObject->get_transform());
    rect->set_sizeDelta(Vector2{20.0f, 20.0f});
    PlainGraphic* graphic = MakeGraphic("Graphic", maskObject);
    // The graphic is far larger than its mask. A point 50 to the right of the middle is past the
    // mask's half-width of 10 but within the graphic's 100, at a scale of one.
    static_cast<RectTransform*>(graphic->get_transform())->set_sizeDelta(Vector2{200.0f, 200.0f});
    scriptrt::TypedArray<VantoEngine::Vector3>* corners = scriptrt::NewArray<VantoEngine::Vector3>(4);
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the mask wherever
    // the canvas puts it.
    const Vector2 inside{((*corners)[0].x + (*corners)[2].x) / 2.0f, ((*corners)[0].y + (*corners)[2].y) / 2.0f};
    const Vector2 outside{inside.x + 50.0f, inside.y};
    // Confirms that the second point really misses the mask, since world corners depend on the
    // canvas's scale.
    ASSERT_FALSE(VantoEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, outside, nullptr));
    EXPECT_TRUE(graphic->Raycast(inside, nullptr));
    EXPECT_FALSE(graphic->Raycast(outside, nullptr)) << "the mask's filter is reached through the interface";
    mask->set_enabled(false);
    EXPECT_TRUE(graphic->Raycast(outside, nullptr)) << "a disabled rect mask accepts every point";
}

} // namespace graphictests
