// The layout element over a graphic's sizes, the content size fitter on a group, and the aspect ratio
// fitter's four modes, its equal-value setter and the ratios it cannot use.

#include <gtest/gtest.h>

#include <limits>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Layout/AspectRatioFitter.h"
#include "UILibrary/Layout/ContentSizeFitter.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/LayoutElement.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/Layout/LayoutTestSupport.h"

namespace layoutfittertests
{
using VantoEngine::GameObject;
using VantoEngine::Rect;
using VantoEngine::Vector2;
using VantoEngine::UI::AspectMode;
using VantoEngine::UI::AspectRatioFitter;
using VantoEngine::UI::ContentSizeFitter;
using VantoEngine::UI::FitMode;
using VantoEngine::UI::HorizontalLayoutGroup;
using VantoEngine::UI::LayoutElement;
using VantoEngine::UI::LayoutRebuildJob;

// Adds sprite-backed images and a size reader to the layout engine fixture, and owns the objects
// that the tests create outside the base's helpers.
class LayoutFitterTest : public uilibrarytests::LayoutEngineTest
{
protected:
    LayoutFitterTest() : LayoutEngineTest("LayoutFitterTests.dll") {}
    void TearDown() override
    {
        // The fixture's own objects go first, while everything the base class set up still stands.
        for (VantoEngine::Object* made : m_Made)
            VantoEngine::Object::DestroyImmediate(made);
        LayoutEngineTest::TearDown();
    }

    // An image under the parent showing a sprite of the size (one sprite pixel per unit).
    VantoEngine::UI::Image* ImageOf(const char* name, GameObject* parent, int32_t width, int32_t height)
    {
        // The texture and the sprite are separate engine objects that do not go away with the
        // image's game object, so both are recorded for TearDown.
        VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(width, height);
        m_Made.push_back(texture);
        const Rect whole = Rect::New(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
        const Vector2 pivot{0.5f, 0.5f};
        const VantoEngine::Vector4 border{};
        VantoEngine::Sprite* sprite = VantoEngine::Sprite::INTERNAL_CALL_Create(
            texture, &whole, &pivot, 100.0f, 0, VantoEngine::SpriteMeshType::FullRect, &border);
        m_Made.push_back(sprite);
        auto* image = AddBehaviour<VantoEngine::UI::Image>(MakeRectObject(name, parent));
        image->set_sprite(sprite);
        return image;
    }
    static Vector2 SizeOf(GameObject* object)
    {
        // Reads the resolved rectangle and not sizeDelta, which equals the size only while the
        // anchors coincide on that axis.
        const Rect rect = RectOf(object)->get_rect();
        return Vector2{rect.m_Width, rect.m_Height};
    }

    // Destroyed in the order of creation by TearDown. An object that a test destroys itself must
    // not be added here.
    std::vector<VantoEngine::Object*> m_Made;
};

TEST_F(LayoutFitterTest, ALayoutElementOverridesAGraphicsPreferredWidthAndGivesItBack)
{
    GameObject* canvas = MakeCanvas("Canvas")->get_gameObject();
    GameObject* row = Sized("Row", Vector2{400.0f, 50.0f}, canvas);
    auto* group = AddBehaviour<HorizontalLayoutGroup>(row);
    // With expansion on, the image could be stretched into the row's spare width, and the placed
    // widths of 120 and 80 below would say nothing about preferred sizes.
    group->set_expandChildrenWidth(false);
    VantoEngine::UI::Image* image = ImageOf("Image", row, 80, 20);
    LayoutRebuildJob::RebuildNow(RectOf(row));
    // An assertion and not an expectation: without the baseline of 80, the override and the return
    // to it would prove nothing.
    ASSERT_FLOAT_EQ(80.0f, group->get_preferredWidth()) << "the image's own preferred width";

    auto* element = AddBehaviour<LayoutElement>(image->get_gameObject());
    element->set_preferredWidth(120.0f);
    LayoutRebuildJob::RebuildNow(RectOf(row));
    EXPECT_FLOAT_EQ(120.0f, group->get_preferredWidth()) << "priority 1 over the graphic's 0";
    EXPECT_FLOAT_EQ(120.0f, PlacementOf(RectOf(image->get_gameObject())).width);

    // The element stays on the object and enabled; only its opinion is withdrawn, so the answer
    // must come from the graphic with its lower priority.
    element->set_preferredWidth(-1.0f);
    LayoutRebuildJob::RebuildNow(RectOf(row));
    EXPECT_FLOAT_EQ(80.0f, group->get_preferredWidth()) << "no opinion again";
    EXPECT_FLOAT_EQ(80.0f, PlacementOf(RectOf(image->get_gameObject())).width);
}

TEST_F(LayoutFitterTest, AChangedElementMarksItsLayoutThroughTheFrame)
{
    GameObject* row = Sized("Row", Vector2{400.0f, 50.0f});
    AddBehaviour<HorizontalLayoutGroup>(row)->set_expandChildrenWidth(false);
    LayoutElement* element = Element("Child", row, 10.0f, 10.0f);
    // Works off the marks left by building the row, so that the counts below start from an empty
    // queue.
    RunCanvasRebuild();
    // The child was made with a preferred width of 10, so this setter must neither store nor mark.
    element->set_preferredWidth(10.0f);
    EXPECT_EQ(0, QueuedLayoutJobs()) << "an equal value";
    element->set_preferredWidth(90.0f);
    EXPECT_EQ(1, QueuedLayoutJobs());
    // Goes through the canvas rebuild and not RebuildNow, so the new width can only come from the
    // job that the setter queued.
    RunCanvasRebuild();
    EXPECT_FLOAT_EQ(90.0f, PlacementOf(RectOf(element->get_gameObject())).width);
}

TEST_F(LayoutFitterTest, AContentSizeFitterSizesAGroupToItsTotalsPerAxis)
{
    struct Case
    {
        FitMode horizontal;
        float width;
    };
    // Children 50 and 70 wide, at least 20 and 30: preferred 125, min 55 with the spacing of 5.
    for (const Case c :
         {Case{FitMode::PreferredSize, 125.0f}, Case{FitMode::MinSize, 55.0f}, Case{FitMode::Unconstrained, 300.0f}})
    {
        // The starting width of 300 differs from both totals, 125 and 55, so a fitter that did
        // nothing would fail the first two cases. A new row for each case keeps one fit from
        // leaking into the next.
        GameObject* row = Sized("Row", Vector2{300.0f, 40.0f});
        AddBehaviour<HorizontalLayoutGroup>(row)->set_spacing(5.0f);
        Element("First", row, 20.0f, 50.0f);
        Element("Second", row, 30.0f, 70.0f);
        AddBehaviour<ContentSizeFitter>(row)->set_horizontalFit(c.horizontal);
        RunCanvasRebuild();
        EXPECT_FLOAT_EQ(c.width, SizeOf(row).x) << static_cast<int>(c.horizontal);
        EXPECT_FLOAT_EQ(40.0f, SizeOf(row).y) << "the vertical fit is unconstrained";
        // Takes the children along, so the next case's rebuild has only its own row to lay out.
        VantoEngine::Object::DestroyImmediate(row);
    }
}

TEST_F(LayoutFitterTest, AnAspectFitterFitsInsideOrEnvelopsItsParent)
{
    struct Case
    {
        AspectMode mode;
        Vector2 parent;
        Vector2 size;
    };
    // All with a ratio of 2, width over height. In a parent of 400 by 100 the full width would
    // need a height of 200: too tall to fit inside, so the height rules and gives 200 by 100, but
    // right for enveloping. In 100 by 400 the full width needs only 50, which fits inside;
    // enveloping must take the full height instead and becomes 800 wide.
    const Case cases[] = {
        {AspectMode::FitInParent, {400, 100}, {200, 100}},
        {AspectMode::FitInParent, {100, 400}, {100, 50}},
        {AspectMode::EnvelopeParent, {400, 100}, {400, 200}},
        {AspectMode::EnvelopeParent, {100, 400}, {800, 400}},
    };
    for (const Case& c : cases)
    {
        GameObject* parent = Sized("Parent", c.parent);
        GameObject* child = MakeRectObject("Child", parent);
        auto* fitter = AddBehaviour<AspectRatioFitter>(child);
        fitter->set_aspectRatio(2.0f);
        // No rebuild is run between this setter and the checks, so the fitting has to happen
        // inside the setter itself.
        fitter->set_aspectMode(c.mode);
        EXPECT_FLOAT_EQ(c.size.x, SizeOf(child).x) << static_cast<int>(c.mode) << " in " << c.parent.x;
        EXPECT_FLOAT_EQ(c.size.y, SizeOf(child).y) << static_cast<int>(c.mode) << " in " << c.parent.x;
        VantoEngine::Object::DestroyImmediate(parent);
    }
}

TEST_F(LayoutFitterTest, AnAspectFitterDrivesOneSideFromTheOtherAtOnce)
{
    GameObject* parent = Sized("Parent", Vector2{500.0f, 500.0f});
    GameObject* child = Sized("Child", Vector2{300.0f, 10.0f}, parent);
    auto* fitter = AddBehaviour<AspectRatioFitter>(child);
    // The ratio has not been set yet, so this also pins its default: a width of 300 gives a height
    // of 300.
    fitter->set_aspectMode(AspectMode::WidthControlsHeight);
    EXPECT_FLOAT_EQ(300.0f, SizeOf(child).y) << "ratio 1";
    fitter->set_aspectRatio(1.5f);
    EXPECT_FLOAT_EQ(200.0f, SizeOf(child).y) << "a new ratio resizes at once";
    // Height is width over ratio, 600 / 1.5 = 400; the 5 given here is overwritten because the
    // fitter drives that side.
    RectOf(child)->set_sizeDelta(Vector2{600.0f, 5.0f});
    EXPECT_FLOAT_EQ(400.0f, SizeOf(child).y) << "a size change refits";
    // Now the height leads: the 400 left by the step before times 1.5 gives 600.
    fitter->set_aspectMode(AspectMode::HeightControlsWidth);
    EXPECT_FLOAT_EQ(600.0f, SizeOf(child).x);
    RectOf(child)->set_sizeDelta(Vector2{1.0f, 100.0f});
    EXPECT_FLOAT_EQ(150.0f, SizeOf(child).x);
    // Disabled it leaves the rectangle alone; enabled again it refits at once.
    fitter->set_enabled(false);
    // With the fitter on, this height would have forced a width of 300. The width of 1 must
    // survive until the fitter is enabled again, and 200 * 1.5 then gives 300.
    RectOf(child)->set_sizeDelta(Vector2{1.0f, 200.0f});
    EXPECT_FLOAT_EQ(1.0f, SizeOf(child).x);
    fitter->set_enabled(true);
    EXPECT_FLOAT_EQ(300.0f, SizeOf(child).x);
}

TEST_F(LayoutFitterTest, ARatioOfZeroOrNotFiniteLeavesTheRectangleAndWarnsOncePerFitter)
{
    GameObject* parent = Sized("Parent", Vector2{400.0f, 100.0f});
    GameObject* child = Sized("Child", Vector2{120.0f, 60.0f}, parent);
    auto* fitter = AddBehaviour<AspectRatioFitter>(child);
    // Set up before the first bad ratio, so that the single warning expected below cannot slip by
    // uncounted.
    LogCapture log;
    fitter->set_aspectRatio(0.0f);
    for (const AspectMode mode : {AspectMode::WidthControlsHeight, AspectMode::FitInParent, AspectMode::EnvelopeParent})
    {
        fitter->set_aspectMode(mode);
        // Neither a division by zero nor a product with zero may reach the rectangle: it keeps the
        // 120 by 60 it was made with.
        EXPECT_FLOAT_EQ(120.0f, SizeOf(child).x) << static_cast<int>(mode);
        EXPECT_FLOAT_EQ(60.0f, SizeOf(child).y) << static_cast<int>(mode);
    }
    // The setter does not clamp or replace the value; the fitter turns it down only when it comes
    // to use it.
    EXPECT_FLOAT_EQ(0.0f, fitter->get_aspectRatio()) << "stored as given";
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        for (const AspectMode mode : {AspectMode::HeightControlsWidth, AspectMode::FitInParent})
        {
            // The ratio changes while the mode of the step before is still on, so both setters
            // meet the bad value.
            fitter->set_aspectRatio(bad);
            fitter->set_aspectMode(mode);
            EXPECT_FLOAT_EQ(120.0f, SizeOf(child).x);
            EXPECT_FLOAT_EQ(60.0f, SizeOf(child).y);
        }
    // Three bad ratios under several modes, yet one message: the warning is held back per fitter,
    // not per value or mode.
    EXPECT_EQ(1u, log.CountOf(VantoEngine::UI::kAspectRatioFitterBadRatio));

    // A second fitter warns for itself; a usable ratio fits again.
    GameObject* other = Sized("Other", Vector2{10.0f, 10.0f}, parent);
    auto* second = AddBehaviour<AspectRatioFitter>(other);
    second->set_aspectMode(AspectMode::WidthControlsHeight);
    // The mode is already on, so the ratio setter alone must bring the warning. The count is a
    // running total, one from each fitter.
    second->set_aspectRatio(0.0f);
    EXPECT_EQ(2u, log.CountOf(VantoEngine::UI::kAspectRatioFitterBadRatio));
    fitter->set_aspectMode(AspectMode::FitInParent);
    // Having warned does not switch the fitter off: in the parent of 400 by 100 the height rules,
    // and 100 * 2 gives a width of 200.
    fitter->set_aspectRatio(2.0f);
    EXPECT_FLOAT_EQ(200.0f, SizeOf(child).x);
}
// On an object with a plain transform the fitter has nothing to size, and none of its modes raises.
TEST_F(LayoutFitterTest, AnAspectFitterWithoutARectangleDoesNothing)
{
    // Made directly and not through MakeRectObject, which would give it a rectangle; that is also
    // why it has to be recorded for TearDown.
    GameObject* plain = GameObject::New(scriptrt::StringNew("Plain"));
    m_Made.push_back(plain);
    auto* fitter = AddBehaviour<AspectRatioFitter>(plain);
    for (const AspectMode mode :
         {AspectMode::WidthControlsHeight, AspectMode::HeightControlsWidth, AspectMode::EnvelopeParent})
        EXPECT_EQ("nothing raised", uilibrarytests::Raised([&] { fitter->set_aspectMode(mode); }))
            << static_cast<int>(mode);
    // Disabling is tried as well, since it too has to cope with the absent rectangle.
    EXPECT_EQ("nothing raised", uilibrarytests::Raised([&] { fitter->set_enabled(false); }));
}
} // namespace layoutfittertests
