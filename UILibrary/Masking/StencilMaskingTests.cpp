// Stencil masking against the engine: the stencil state masks and masked graphics draw with (one table
// over mask depths), the error past eight levels, maskable off, an override-sorting canvas between, and
// the shared stencil materials counted as graphics come and go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Masking/Mask.h"
#include "UILibrary/Masking/StencilMaterialCache.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace stencilmaskingtests
{
using VantoEngine::GameObject;
using VantoEngine::UI::ColorWriteMask;
using VantoEngine::UI::Image;
using VantoEngine::UI::Mask;
using VantoEngine::UI::StencilComparison;
using VantoEngine::UI::StencilMaterialCache;
using VantoEngine::UI::StencilMaterialEntry;
using VantoEngine::UI::StencilOperation;

// Fixture with a canvas and one material whose shader has the stencil properties. The tests read
// the cache's entries rather than pixels, so they check which state was requested and not what a
// GPU draws.
class StencilMaskingTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    StencilMaskingTest() : UICanvasEngineTest("StencilMaskingTests.dll") {}
    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        m_Swap.Install(m_Device); // shaders load onto a device
        std::string error;
        m_Shader = LoadAuthoredShader("UI-Default", error);
        ASSERT_NE(nullptr, m_Shader) << error;
        m_NativeMaterial = ::Material::CreateMaterial(m_Shader, 0);
        m_Material = static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(m_NativeMaterial));
        m_Canvas = MakeCanvas("Canvas");
    }
    void TearDown() override
    {
        // The order matters. The graphics go first and can still release their materials, then the
        // cache drops what is left, and a frame lets pending destruction finish. Only then are the
        // base material and its shader freed, while the device they were loaded on is still
        // installed.
        DestroyGameObjects();
        StencilMaterialCache::ClearAll();
        RunFrameEnd();
        if (m_NativeMaterial != nullptr)
            DestroyAndFreeObject(m_NativeMaterial);
        if (m_Shader != nullptr)
            DestroyAndFreeObject(m_Shader);
        m_Swap.Restore();
        UICanvasEngineTest::TearDown();
    }
    void RunFrameEnd() { Frame(); } // deferred destruction happens at the frame's end

    // An image with the shader's material under `parent`; with a mask when asked.
    Image* MakeImage(const char* name, GameObject* parent, bool masks = false)
    {
        GameObject* object = MakeRectObject(name, parent);
        Image* image = AddBehaviour<Image>(object);
        // The material is set before a Mask is added, so the mask's material is derived from the
        // test's own and not from a default one.
        image->set_material(m_Material);
        if (masks)
            AddBehaviour<Mask>(object);
        return image;
    }
    // `depth` masks nested under the canvas; the innermost's object.
    GameObject* NestedMasks(int depth)
    {
        // A depth of 0 would return the canvas object itself. Each further mask becomes the child
        // of the one before.
        GameObject* parent = m_Canvas->get_gameObject();
        for (int i = 0; i < depth; ++i)
            parent = MakeImage("Mask", parent, true)->get_gameObject();
        return parent;
    }
    // Finds the cache entry behind a drawn material by comparing pointers. Null means that the
    // cache does not hold it, as with a graphic that draws its unmasked base material or a copy
    // already released.
    static StencilMaterialEntry* EntryOf(VantoEngine::Material* material)
    {
        scriptrt::List<StencilMaterialEntry*>* entries = StencilMaterialCache::Entries();
        for (int32_t i = 0; i < entries->Count(); ++i)
            if ((*entries)[i]->stencilMaterial == material)
                return (*entries)[i];
        return nullptr;
    }
    static int32_t LiveEntries() { return StencilMaterialCache::Entries()->Count(); }

    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    Shader* m_Shader = nullptr;
    ::Material* m_NativeMaterial = nullptr;
    VantoEngine::Material* m_Material = nullptr;
    VantoEngine::Canvas* m_Canvas = nullptr;
};

// The order of the fields is the order of the brace lists in the tests, where read mask comes
// before write mask; swapping the two integers would still compile.
struct StencilState
{
    int32_t id;
    StencilOperation operation;
    StencilComparison comparison;
    int32_t readMask;
    int32_t writeMask;
    ColorWriteMask colorMask;
};

void ExpectStencil(const StencilMaterialEntry* entry, const StencilState& expected, const std::string& what)
{
    // A fatal assertion leaves just this helper, so the lines below never read a null entry, but
    // the calling test carries on with its next check.
    ASSERT_NE(nullptr, entry) << what;
    EXPECT_EQ(expected.id, entry->stencilId) << what;
    EXPECT_EQ(expected.operation, entry->operation) << what;
    EXPECT_EQ(expected.comparison, entry->comparison) << what;
    EXPECT_EQ(expected.readMask, entry->readMask) << what;
    EXPECT_EQ(expected.writeMask, entry->writeMask) << what;
    EXPECT_EQ(expected.colorMask, entry->colorMask) << what;
}

// Each mask level owns one stencil bit, and a graphic asks for the bits of all levels above it. At
// depth 3 the new bit is 4: the mask tests the lower bits (read 3) and writes 4 + 3 = 7, the
// graphic needs 7 under read mask 7 and writes nothing, and the pop material puts 3 back. Depth 1
// has no outer level to test, so its mask compares with Always and its pop material writes zero.
TEST_F(StencilMaskingTest, GraphicsAndMasksDrawWithTheStencilStateOfTheirDepth)
{
    const struct
    {
        int depth; // masks above the graphic
        StencilState graphic;
        StencilState mask;   // of the innermost mask
        StencilState unmask; // its pop material
    } cases[] = {
        {1,
         {1, StencilOperation::Keep, StencilComparison::Equal, 1, 0, ColorWriteMask::All},
         {1, StencilOperation::Replace, StencilComparison::Always, 255, 255, ColorWriteMask::All},
         {1, StencilOperation::Zero, StencilComparison::Always, 255, 255, ColorWriteMask::None}},
        {2,
         {3, StencilOperation::Keep, StencilComparison::Equal, 3, 0, ColorWriteMask::All},
         {3, StencilOperation::Replace, StencilComparison::Equal, 1, 3, ColorWriteMask::All},
         {1, StencilOperation::Replace, StencilComparison::Equal, 1, 3, ColorWriteMask::None}},
        {3,
         {7, StencilOperation::Keep, StencilComparison::Equal, 7, 0, ColorWriteMask::All},
         {7, StencilOperation::Replace, StencilComparison::Equal, 3, 7, ColorWriteMask::All},
         {3, StencilOperation::Replace, StencilComparison::Equal, 3, 7, ColorWriteMask::None}},
    };
    for (const auto& c : cases)
    {
        GameObject* innermost = NestedMasks(c.depth);
        Image* graphic = MakeImage("Graphic", innermost);
        RunCanvasRebuild();
        const std::string what = "depth " + std::to_string(c.depth);
        ExpectStencil(EntryOf(graphic->get_canvasRenderer()->GetMaterial(0)), c.graphic, what + " graphic");
        auto* mask = innermost->GetComponent<Mask>();
        ExpectStencil(EntryOf(mask->m_MaskMaterial), c.mask, what + " mask");
        ExpectStencil(EntryOf(mask->m_UnmaskMaterial), c.unmask, what + " unmask");
        EXPECT_EQ(mask->m_MaskMaterial, mask->get_graphic()->get_canvasRenderer()->GetMaterial(0))
            << what << ": the mask's graphic draws with the mask material, not a masked one of its own";
        // The mask writes to the stencil with an operation other than Keep, which is the condition
        // under which the cache turns alpha clipping on.
        EXPECT_TRUE(EntryOf(mask->m_MaskMaterial)->useAlphaClip) << what;
        // The next depth starts on an empty canvas.
        VantoEngine::Transform* outermost = innermost->get_transform();
        // Climbs to the direct child of the canvas, so that destroying one object takes the whole
        // nest with it. Otherwise nests from earlier rows would remain beside the next one.
        while (outermost->get_parent() != m_Canvas->get_transform())
            outermost = outermost->get_parent();
        VantoEngine::Object::DestroyImmediate(outermost->get_gameObject());
        RunCanvasRebuild();
    }
}

// Eight levels use up the eight bits of the stencil value, so a ninth has no bit of its own. It
// must say so once and fall back to plain drawing without disturbing the level above.
TEST_F(StencilMaskingTest, TheNinthLevelLogsAndDrawsUnmasked)
{
    GameObject* eighth = NestedMasks(8);
    LogCapture log;
    Image* ninth = MakeImage("Ninth", eighth, true);
    RunCanvasRebuild();
    EXPECT_EQ(1u, log.CountOf(VantoEngine::UI::kMaskTooDeep));
    auto* mask = ninth->GetComponent<Mask>();
    EXPECT_EQ(nullptr, mask->m_MaskMaterial);
    EXPECT_EQ(m_Material, ninth->get_canvasRenderer()->GetMaterial(0)) << "its own material, unmasked";
    // The eighth level owns bit 128: it tests the seven lower bits (127) and writes 128 + 127 =
    // 255.
    ExpectStencil(EntryOf(eighth->GetComponent<Mask>()->m_MaskMaterial),
                  {255, StencilOperation::Replace, StencilComparison::Equal, 127, 255, ColorWriteMask::All},
                  "the eighth level still writes");
}

// Follows the reference count of one entry from two users to none. Both images have the same base
// material and depth, so their requests match in every value the cache compares.
TEST_F(StencilMaskingTest, GraphicsUnderOneMaskShareOneMaterialUntilBothAreDisabled)
{
    GameObject* mask = NestedMasks(1);
    Image* first = MakeImage("First", mask);
    Image* second = MakeImage("Second", mask);
    RunCanvasRebuild();
    VantoEngine::Material* shared = first->get_canvasRenderer()->GetMaterial(0);
    ASSERT_EQ(shared, second->get_canvasRenderer()->GetMaterial(0));
    EXPECT_EQ(2, EntryOf(shared)->count);
    EXPECT_EQ(3, LiveEntries()) << "the shared one, the mask's and its pop material";

    first->set_enabled(false);
    EXPECT_EQ(1, EntryOf(shared)->count);
    // The second image is switched off through its object and not its component, so both ways of
    // disabling a graphic have to release the material.
    second->get_gameObject()->SetActive(false);
    EXPECT_EQ(nullptr, EntryOf(shared));
    EXPECT_EQ(2, LiveEntries());
    // The entry disappears at once, but the material itself is checked after a frame, when
    // deferred destruction has been carried out.
    RunFrameEnd();
    EXPECT_FALSE(VantoEngine::IsAlive(shared)) << "the last release destroys the copy";

    mask->GetComponent<Mask>()->set_enabled(false);
    EXPECT_EQ(0, LiveEntries()) << "a disabled mask releases both of its materials";
}

// Two ways out of masking: a graphic that opts out keeps its base material even under two masks,
// and a canvas that overrides sorting starts the depth count afresh.
TEST_F(StencilMaskingTest, MaskableOffAndAnOverrideSortingCanvasStopMasking)
{
    GameObject* mask = NestedMasks(2);
    Image* unmaskable = MakeImage("Unmaskable", mask);
    unmaskable->set_maskable(false);
    // This nest stands beside the first one: mask, overriding canvas, mask, graphic. If the canvas
    // did not stop the search, the graphic would count two masks and not one.
    VantoEngine::Canvas* nested = MakeCanvas("Nested", NestedMasks(1));
    nested->set_overrideSorting(true);
    GameObject* beyond = MakeImage("BeyondMask", nested->get_gameObject(), true)->get_gameObject();
    Image* sorted = MakeImage("Sorted", beyond);
    RunCanvasRebuild();

    EXPECT_EQ(m_Material, unmaskable->get_canvasRenderer()->GetMaterial(0));
    EXPECT_EQ(0, unmaskable->m_StencilValue);
    EXPECT_EQ(1, sorted->m_StencilValue) << "only the mask below the override-sorting canvas counts";
    ExpectStencil(EntryOf(beyond->GetComponent<Mask>()->m_MaskMaterial),
                  {1, StencilOperation::Replace, StencilComparison::Always, 255, 255, ColorWriteMask::All},
                  "the mask under the override-sorting canvas is outermost");
}

// Changes a mask while graphics already use it. Every change is followed by a rebuild, because the
// materials are read from the renderers afterwards.
TEST_F(StencilMaskingTest, AHiddenMaskGraphicWritesNoColourAndToggledMasksReachTheGraphicsBelow)
{
    GameObject* maskObject = NestedMasks(1);
    Image* graphic = MakeImage("Graphic", maskObject);
    auto* mask = maskObject->GetComponent<Mask>();
    RunCanvasRebuild();
    mask->set_showMaskGraphic(false);
    RunCanvasRebuild();
    // The colour mask is part of what the cache compares, so hiding the graphic needs another
    // entry. That is why m_MaskMaterial is read again here and not kept from before.
    EXPECT_EQ(ColorWriteMask::None, EntryOf(mask->m_MaskMaterial)->colorMask);
    EXPECT_EQ(1, EntryOf(graphic->get_canvasRenderer()->GetMaterial(0))->stencilId) << "still clips";

    mask->set_enabled(false);
    RunCanvasRebuild();
    EXPECT_EQ(m_Material, graphic->get_canvasRenderer()->GetMaterial(0)) << "the mask's change reached the graphic";
    mask->set_enabled(true);
    RunCanvasRebuild();
    EXPECT_EQ(1, EntryOf(graphic->get_canvasRenderer()->GetMaterial(0))->stencilId);
}

// Covers the calls to Add that create nothing. The entry count must stay at zero, since an entry
// made by mistake would have no matching Remove.
TEST_F(StencilMaskingTest, TheCacheGivesTheBaseForNoStencilWorkAndForShadersWithoutStencil)
{
    // The shortcut looks at the id and the colour mask alone: id 0 with all channels written
    // leaves nothing to change.
    EXPECT_EQ(m_Material, StencilMaterialCache::Add(m_Material, 0, StencilOperation::Keep, StencilComparison::Always,
                                                    ColorWriteMask::All));
    EXPECT_EQ(nullptr, StencilMaterialCache::Add(nullptr, 1, StencilOperation::Keep, StencilComparison::Equal,
                                                 ColorWriteMask::All));
    EXPECT_EQ(nullptr, StencilMaterialCache::Add(m_Material, 1)) << "the obsolete form";
    EXPECT_EQ(0, LiveEntries());

    std::string error;
    Shader* plain = LoadAuthoredShader("Unlit", error);
    ASSERT_NE(nullptr, plain) << error;
    ::Material* native = ::Material::CreateMaterial(plain, 0);
    auto* unmaskable = static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(native));
    // Capturing starts after the shader has been loaded, so the count of one below covers the
    // warning from Add and no message from loading.
    LogCapture log;
    EXPECT_EQ(unmaskable, StencilMaterialCache::Add(unmaskable, 1, StencilOperation::Keep, StencilComparison::Equal,
                                                    ColorWriteMask::All));
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(0, LiveEntries());
    StencilMaterialCache::Remove(unmaskable); // not the cache's: nothing
    // The material refers to the shader, so it is freed first. These two are local to the test,
    // and TearDown does not know them.
    DestroyAndFreeObject(native);
    DestroyAndFreeObject(plain);
}
} // namespace stencilmaskingtests
