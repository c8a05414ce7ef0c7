// The UI text against the engine's own text generator: its font data and loading clamps, the dirtying of
// its setters, the generator settings it builds and its pixels per unit, the glyph quads it hands the
// vertex helper (the last four vertices never drawn), the font tracker's one subscription and its notices,
// the layout sizes, and the built-in default font.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Graphics/FontData.h"
#include "UILibrary/Graphics/FontUpdateTracker.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/Layout/LayoutQuery.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace texttests
{
using scriptrt::StringNew;
using VantoEngine::Font;
using VantoEngine::FontStyle;
using VantoEngine::TextAnchor;
using VantoEngine::TextGenerationSettings;
using VantoEngine::UIVertex;
using VantoEngine::Vector2;
using VantoEngine::UI::CanvasRebuildRegistry;
using VantoEngine::UI::FontData;
using VantoEngine::UI::FontUpdateTracker;
using VantoEngine::UI::Graphic;
using VantoEngine::UI::LayoutQuery;
using VantoEngine::UI::Text;

// The listeners are plain functions bound at compile time and carry no state, so the counts live
// at namespace scope.
int s_TextVerticesDirtied = 0;
int s_TextLayoutDirtied = 0;
void CountTextVerticesDirty()
{
    ++s_TextVerticesDirtied;
}
void CountTextLayoutDirty()
{
    ++s_TextLayoutDirtied;
}

// Gives each test a canvas, a vertex helper and factories for fonts and texts. Fonts are native
// objects that the fixture owns through m_FontObjects, while texts belong to game objects, and
// TearDown depends on that split.
class TextTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    TextTest() : UICanvasEngineTest("TextTests.dll") {}

    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        TextRendering::InitializeFontEngine();
        // The device is swapped in before any test makes a font, so that font textures are created
        // on it.
        m_Swap.Install(m_Device);
        // Leaves font textures room to grow, which the tests that overfill a new texture need.
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().usesCPUFontTextureUpdates = false;
        m_Canvas = MakeCanvas("Canvas");
        m_Helper = VantoEngine::UI::VertexHelper::New();
    }
    void TearDown() override
    {
        m_Helper->Dispose();
        // Texts go before the fonts, since their destruction still untracks them from the font
        // they use.
        DestroyGameObjects();
        for (::Object* object : m_FontObjects)
            DestroyAndFreeObject(object);
        // The device is put back after the font textures, which were made on it, are gone.
        m_Swap.Restore();
        UICanvasEngineTest::TearDown();
    }

    // Gives the managed object for a native one, the form in which texts take their fonts.
    template <class Managed> static Managed* Wrap(::Object& native)
    {
        return static_cast<Managed*>(GetOrCreateScriptingWrapper(&native));
    }
    // DejaVu Sans, rasterised on request into its own texture.
    VantoEngine::Font* MakeDynamicFont()
    {
        auto* font = static_cast<TextRendering::Font*>(
            ::Object::AssignNewInstanceID(VANTO_NEW(TextRendering::Font, kMemTest)(kMemTest)));
        font->Reset();
        // The font's own size, which a dynamic font's pixels per unit must ignore.
        font->m_FontSize = 16;
        // This setting is what makes the font dynamic.
        font->GetImpl().m_ConvertCase = TextRendering::kDynamicFontConvertCase;
        font->GetImpl().m_FontNames.emplace_back("DejaVu Sans");
        auto* texture =
            static_cast<::Texture2D*>(::Object::AssignNewInstanceID(VANTO_NEW(::Texture2D, kMemTest)(kMemTest)));
        texture->Reset();
        // The font refers to its texture by instance ID, so the texture needs its ID first, and
        // the link is set before the font awakes.
        font->m_Texture = PPtr<::Texture>(texture->GetInstanceID());
        font->AwakeFromLoad(2);
        // Recorded in this order, so that TearDown frees the font before the texture it refers to.
        m_FontObjects.push_back(font);
        m_FontObjects.push_back(texture);
        return Wrap<VantoEngine::Font>(*font);
    }
    // A font of fixed metrics, not dynamic, of its own size `size`.
    VantoEngine::Font* MakeFixedFont(int size = TextRendering::kFixedFontSize)
    {
        TextRendering::Font* font = TextRendering::MakeFixedMetricsFont(kMemTest);
        // Only the stated size changes, not the glyph metrics, so a test can choose the ratio of
        // own to requested size freely.
        font->m_FontSize = size;
        m_FontObjects.push_back(font);
        return Wrap<VantoEngine::Font>(*font);
    }
    // A text over a `w` x `h` rectangle with its pivot at the bottom-left, under the canvas (or `parent`).
    VantoEngine::UI::Text* MakeText(const char* name, VantoEngine::Font* font, float w = 160.0f, float h = 40.0f,
                                    VantoEngine::GameObject* parent = nullptr)
    {
        VantoEngine::GameObject* object = MakeRectObject(name, parent != nullptr ? parent : m_Canvas->get_gameObject());
        auto* rect = static_cast<VantoEngine::RectTransform*>(object->get_transform());
        // The size delta serves as the rectangle's size here, provided the new object's anchors
        // meet in one point.
        rect->set_sizeDelta(VantoEngine::Vector2{w, h});
        rect->set_pivot(VantoEngine::Vector2{0.0f, 0.0f});
        auto* text = AddBehaviour<VantoEngine::UI::Text>(object);
        // With no font the text is left as constructed, and it is not in the tracker either.
        if (font != nullptr)
            text->set_font(font);
        return text;
    }

    // Counts the text's vertex and layout dirtying from now on.
    static void ListenForDirty(Text* text)
    {
        // The counts are shared between texts, so they restart here. Call this once for a text: a
        // second call adds the listeners again and doubles its counts.
        s_TextVerticesDirtied = 0;
        s_TextLayoutDirtied = 0;
        text->AddVerticesDirtyListener(Graphic::Listener::FromFunction<&CountTextVerticesDirty>());
        text->AddLayoutDirtyListener(Graphic::Listener::FromFunction<&CountTextLayoutDirty>());
    }
    // Graphics waiting for the next rebuild; 0 after a rebuild shows that the pass left no work
    // behind.
    static int32_t QueuedGraphics() { return CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count(); }

    TextRendering::FontTextureDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    VantoEngine::Canvas* m_Canvas = nullptr;
    VantoEngine::UI::VertexHelper* m_Helper = nullptr;
    std::vector<::Object*> m_FontObjects;
};

// ---- Font data -----------------------------------------------------------------------------------------

TEST_F(TextTest, ANewTextHasTheDefaultFontDataAnEmptyStringAndBuildsThroughTheVertexHelper)
{
    // No font is passed, so no setter has run on the font data and the values read are those of
    // the constructor.
    Text* text = MakeText("Label", nullptr);
    FontData* data = text->m_FontData;
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(nullptr, data->get_font());
    EXPECT_EQ(14, data->get_fontSize());
    EXPECT_EQ(FontStyle::Normal, data->get_fontStyle());
    EXPECT_FALSE(data->get_bestFit());
    EXPECT_EQ(10, data->get_minSize());
    EXPECT_EQ(40, data->get_maxSize());
    EXPECT_EQ(TextAnchor::UpperLeft, data->get_alignment());
    EXPECT_FALSE(data->get_alignByGeometry());
    EXPECT_TRUE(data->get_richText());
    EXPECT_EQ(0, data->get_horizontalOverflow());
    EXPECT_EQ(0, data->get_verticalOverflow());
    EXPECT_EQ(1.0f, data->get_lineSpacing());
    ASSERT_NE(nullptr, text->get_text());
    EXPECT_EQ(0, text->get_text()->Length());
    EXPECT_FALSE(text->get_usesLegacyMeshPath());
    // The plain record is all zero.
    FontData* plain = FontData::New();
    // Distinguishes the bare record from the default one: the 14, 10, 40 and 1.0 above come from
    // CreateDefault, not from New.
    EXPECT_EQ(0, plain->get_fontSize());
    EXPECT_EQ(0, plain->get_maxSize());
    EXPECT_FALSE(plain->get_richText());
    EXPECT_EQ(0.0f, plain->get_lineSpacing());
}

TEST_F(TextTest, LoadingClampsTheSizeFirstAndBothBestFitBoundsAgainstTheClampedSize)
{
    // The expected rule is: size into 0 to 300, then the minimum into 0 to size and the maximum
    // into size to 300. For 20, 30, 10 the size stays 20, the minimum drops to 20 and the maximum
    // rises to 20.
    struct Case
    {
        int size, min, max;
        int wantSize, wantMin, wantMax;
    };
    const Case cases[] = {
        {500, 400, 20, 300, 300, 300}, // the size first: both bounds meet the clamped size
        {-5, 3, -2, 0, 0, 0},          {20, 30, 10, 20, 20, 20}, {14, 10, 40, 14, 10, 40}, {14, -1, 301, 14, 0, 300},
    };
    for (const Case& c : cases)
    {
        FontData* data = FontData::New();
        data->set_fontSize(c.size);
        data->set_minSize(c.min);
        data->set_maxSize(c.max);
        // Called by hand in place of a real load; the raw values are set first, as loading would
        // leave them.
        data->OnAfterDeserialize();
        EXPECT_EQ(c.wantSize, data->get_fontSize()) << c.size << " " << c.min << " " << c.max;
        EXPECT_EQ(c.wantMin, data->get_minSize()) << c.size << " " << c.min << " " << c.max;
        EXPECT_EQ(c.wantMax, data->get_maxSize()) << c.size << " " << c.min << " " << c.max;
    }
}

// ---- Setters -------------------------------------------------------------------------------------------

TEST_F(TextTest, NullTextStoresTheEmptyStringAndDirtiesOnlyTheVertices)
{
    Text* text = MakeText("Label", MakeFixedFont());
    text->set_text(StringNew("Hello"));
    // Listening starts after the first string is in, so making the text and filling it are not
    // counted.
    ListenForDirty(text);

    text->set_text(StringNew("Hello")); // equal: nothing
    EXPECT_EQ(0, s_TextVerticesDirtied);
    EXPECT_EQ(0, s_TextLayoutDirtied);

    text->set_text(nullptr);
    // Null is never stored, so a caller can read the length without a check.
    ASSERT_NE(nullptr, text->get_text());
    EXPECT_EQ(0, text->get_text()->Length());
    EXPECT_EQ(1, s_TextVerticesDirtied);
    EXPECT_EQ(0, s_TextLayoutDirtied);

    text->set_text(StringNew("")); // empty on empty: nothing
    text->set_text(nullptr);
    EXPECT_EQ(1, s_TextVerticesDirtied);
    EXPECT_EQ(0, s_TextLayoutDirtied);

    // The counts run on from above: the second vertex dirtying is this one, and the layout is
    // dirtied for the first time.
    text->set_text(StringNew("World"));
    EXPECT_EQ(2, s_TextVerticesDirtied);
    EXPECT_EQ(1, s_TextLayoutDirtied);
}

TEST_F(TextTest, EachSetterDirtiesOnlyForANewValueAndAlignByGeometryLeavesTheLayout)
{
    // One row for each setter: same passes the default value, other a different one, and stored
    // confirms that the new value arrived. The layout flag says whether the layout must be dirtied
    // too.
    struct Case
    {
        const char* name;
        std::function<void(Text*)> same;
        std::function<void(Text*)> other;
        std::function<bool(Text*)> stored;
        bool layout;
    };
    const Case cases[] = {
        {"fontSize", [](Text* t) { t->set_fontSize(14); }, [](Text* t) { t->set_fontSize(20); },
         [](Text* t) { return t->get_fontSize() == 20; }, true},
        {"fontStyle", [](Text* t) { t->set_fontStyle(FontStyle::Normal); },
         [](Text* t) { t->set_fontStyle(FontStyle::Bold); },
         [](Text* t) { return t->get_fontStyle() == FontStyle::Bold; }, true},
        {"bestFit", [](Text* t) { t->set_bestFit(false); }, [](Text* t) { t->set_bestFit(true); },
         [](Text* t) { return t->get_bestFit(); }, true},
        {"minSize", [](Text* t) { t->set_minSize(10); }, [](Text* t) { t->set_minSize(8); },
         [](Text* t) { return t->get_minSize() == 8; }, true},
        {"maxSize", [](Text* t) { t->set_maxSize(40); }, [](Text* t) { t->set_maxSize(60); },
         [](Text* t) { return t->get_maxSize() == 60; }, true},
        {"alignment", [](Text* t) { t->set_alignment(TextAnchor::UpperLeft); },
         [](Text* t) { t->set_alignment(TextAnchor::MiddleCenter); },
         [](Text* t) { return t->get_alignment() == TextAnchor::MiddleCenter; }, true},
        {"richText", [](Text* t) { t->set_richText(true); }, [](Text* t) { t->set_richText(false); },
         [](Text* t) { return !t->get_richText(); }, true},
        {"horizontalOverflow", [](Text* t) { t->set_horizontalOverflow(0); },
         [](Text* t) { t->set_horizontalOverflow(1); }, [](Text* t) { return t->get_horizontalOverflow() == 1; }, true},
        {"verticalOverflow", [](Text* t) { t->set_verticalOverflow(0); }, [](Text* t) { t->set_verticalOverflow(1); },
         [](Text* t) { return t->get_verticalOverflow() == 1; }, true},
        {"lineSpacing", [](Text* t) { t->set_lineSpacing(1.0f); }, [](Text* t) { t->set_lineSpacing(1.5f); },
         [](Text* t) { return t->get_lineSpacing() == 1.5f; }, true},
        {"alignByGeometry", [](Text* t) { t->set_alignByGeometry(false); },
         [](Text* t) { t->set_alignByGeometry(true); }, [](Text* t) { return t->get_alignByGeometry(); }, false},
    };
    Font* font = MakeFixedFont();
    for (const Case& c : cases)
    {
        // A fresh text for each row starts from default values, so no earlier row can turn a same
        // value into a new one.
        Text* text = MakeText(c.name, font);
        ListenForDirty(text);
        c.same(text);
        EXPECT_EQ(0, s_TextVerticesDirtied) << c.name;
        EXPECT_EQ(0, s_TextLayoutDirtied) << c.name;
        c.other(text);
        EXPECT_TRUE(c.stored(text)) << c.name;
        EXPECT_EQ(1, s_TextVerticesDirtied) << c.name;
        // The counts are exact, so a setter that dirties twice for one change fails as well.
        EXPECT_EQ(c.layout ? 1 : 0, s_TextLayoutDirtied) << c.name;
    }
    // The same font dirties nothing either.
    Text* text = MakeText("font", font);
    // MakeText has already set the font, so the call below is a repeat of it.
    ListenForDirty(text);
    text->set_font(font);
    EXPECT_EQ(0, s_TextVerticesDirtied);
    EXPECT_EQ(0, s_TextLayoutDirtied);
}

// ---- Settings and scale --------------------------------------------------------------------------------

TEST_F(TextTest, PixelsPerUnitFollowsTheCanvasForADynamicFontAndScalesAFixedOne)
{
    Font* dynamic = MakeDynamicFont();
    Text* text = MakeText("Label", dynamic);
    // Differs from the font's own 16, so using the ratio of sizes by mistake would give 0.4, not
    // the canvas scale.
    text->set_fontSize(40);
    EXPECT_EQ(m_Canvas->get_scaleFactor(), text->get_pixelsPerUnit());
    m_Canvas->set_scaleFactor(2.5f);
    // Read again after the change: the scale is asked of the canvas on each call and not kept in
    // the text.
    EXPECT_EQ(2.5f, text->get_pixelsPerUnit());
    text->set_font(nullptr); // no font: the canvas's too
    EXPECT_EQ(2.5f, text->get_pixelsPerUnit());

    text->set_font(MakeFixedFont(32));
    // 32 / 16 = 2, although the canvas scale is still 2.5.
    text->set_fontSize(16);
    EXPECT_EQ(2.0f, text->get_pixelsPerUnit());
    // A requested size of 0 would divide by zero, so the scale falls back to 1.
    text->set_fontSize(0);
    EXPECT_EQ(1.0f, text->get_pixelsPerUnit());
    // The other side of the guard: an own size of 0 would give a scale of 0, by which positions
    // are later divided.
    text->set_font(MakeFixedFont(0));
    text->set_fontSize(16);
    EXPECT_EQ(1.0f, text->get_pixelsPerUnit());

    // Without a canvas: 1.
    VantoEngine::GameObject* loose = MakeRectObject("Loose");
    // The object has no parent, so there is no canvas above it, and the dynamic font has no scale
    // factor to follow.
    Text* canvasless = AddBehaviour<Text>(loose);
    canvasless->set_font(dynamic);
    EXPECT_EQ(1.0f, canvasless->get_pixelsPerUnit());
}

TEST_F(TextTest, SettingsCarryTheFontDataAndSizesOnlyForADynamicFont)
{
    Text* text = MakeText("Label", MakeDynamicFont());
    text->set_color(VantoEngine::Color{0.5f, 0.25f, 1.0f, 1.0f});
    // The font data values here differ from their defaults, so a setting that was not copied shows
    // up as a default below.
    text->set_fontSize(22);
    text->set_fontStyle(FontStyle::Italic);
    text->set_bestFit(true);
    text->set_minSize(6);
    text->set_maxSize(30);
    text->set_alignment(TextAnchor::LowerRight);
    text->set_alignByGeometry(true);
    text->set_richText(false);
    text->set_horizontalOverflow(1);
    text->set_verticalOverflow(1);
    text->set_lineSpacing(1.25f);
    // The pivot comes from the rectangle, not from the anchor: the lower right anchor would have
    // given (1, 0).
    static_cast<VantoEngine::RectTransform*>(text->get_transform())->set_pivot(Vector2{0.25f, 0.75f});
    m_Canvas->set_scaleFactor(3.0f);

    const TextGenerationSettings s = text->GetGenerationSettings(Vector2{120.0f, 30.0f});
    EXPECT_EQ(text->get_font(), s.font);
    EXPECT_EQ(0.25f, s.color.g);
    EXPECT_EQ(22, s.fontSize);
    EXPECT_EQ(1.25f, s.lineSpacing);
    EXPECT_FALSE(s.richText);
    // The dynamic font takes the canvas's 3, whatever size is requested.
    EXPECT_EQ(3.0f, s.scaleFactor);
    EXPECT_EQ(FontStyle::Italic, s.fontStyle);
    EXPECT_EQ(TextAnchor::LowerRight, s.textAnchor);
    EXPECT_TRUE(s.generationFlagA);
    EXPECT_TRUE(s.resizeTextForBestFit);
    EXPECT_EQ(6, s.resizeTextMinSize);
    EXPECT_EQ(30, s.resizeTextMaxSize);
    EXPECT_FALSE(s.updateBounds);
    EXPECT_EQ(1, s.verticalOverflow);
    EXPECT_EQ(1, s.horizontalOverflow);
    EXPECT_EQ(120.0f, s.generationExtents.x);
    EXPECT_EQ(30.0f, s.generationExtents.y);
    EXPECT_EQ(0.25f, s.pivot.x);
    EXPECT_EQ(0.75f, s.pivot.y);
    EXPECT_FALSE(s.generationFlagB);

    // A fixed-size font of 32 drawn at 16: scaled by 2, no sizes asked of it.
    text->set_font(MakeFixedFont(32));
    // The best-fit bounds 6 and 30 are still stored in the font data, so the zeros below come from
    // the settings and not from lost values.
    text->set_fontSize(16);
    const TextGenerationSettings fixed = text->GetGenerationSettings(Vector2{120.0f, 30.0f});
    EXPECT_EQ(2.0f, fixed.scaleFactor);
    EXPECT_EQ(0, fixed.fontSize);
    EXPECT_EQ(0, fixed.resizeTextMinSize);
    EXPECT_EQ(0, fixed.resizeTextMaxSize);
}

TEST_F(TextTest, EveryAnchorHasItsPivotAndAnyOtherValueIsTheOrigin)
{
    const struct
    {
        // A plain integer, so that 9 and -1 can be cast to an anchor no enumerator stands for.
        int anchor;
        Vector2 pivot;
    } cases[] = {{0, {0.0f, 1.0f}}, {1, {0.5f, 1.0f}}, {2, {1.0f, 1.0f}}, {3, {0.0f, 0.5f}},
                 {4, {0.5f, 0.5f}}, {5, {1.0f, 0.5f}}, {6, {0.0f, 0.0f}}, {7, {0.5f, 0.0f}},
                 {8, {1.0f, 0.0f}}, {9, {0.0f, 0.0f}}, {-1, {0.0f, 0.0f}}};
    for (const auto& c : cases)
    {
        const Vector2 pivot = Text::GetTextAnchorPivot(static_cast<TextAnchor>(c.anchor));
        EXPECT_EQ(c.pivot.x, pivot.x) << c.anchor;
        EXPECT_EQ(c.pivot.y, pivot.y) << c.anchor;
    }
}

// ---- Mesh ----------------------------------------------------------------------------------------------

TEST_F(TextTest, WithoutAFontTheHelperIsLeftAsItWasAndNothingIsBuilt)
{
    Text* text = MakeText("Label", nullptr);
    text->set_text(StringNew("Hi"));
    // A marker vertex: if the helper were cleared or filled, the count of 1 below would change.
    m_Helper->AddVertex(VantoEngine::Vector3{1.0f, 2.0f, 0.0f}, VantoEngine::Color32{1, 2, 3, 4}, Vector2{});
    text->OnPopulateMesh(m_Helper);
    EXPECT_EQ(1, m_Helper->get_vertexCount());
    EXPECT_FALSE(text->get_cachedTextGenerator()->m_HasGenerated); // the generator was not asked
    // The same through a whole rebuild, where UpdateGeometry turns the text away before the mesh
    // is asked for.
    RunCanvasRebuild();
    EXPECT_FALSE(text->get_cachedTextGenerator()->m_HasGenerated);
}

// The generator's own vertex list, replaced by `count` vertices at (i, 2i): the text's next populate with
// the same settings reads it as the generator's result.
void TextReplaceGeneratedVertices(Text* text, int count)
{
    // This is the generator's own list, not a copy, so editing it changes what the next populate
    // reads.
    scriptrt::List<UIVertex>* verts = text->get_cachedTextGenerator()->get_verts();
    verts->Clear();
    for (int i = 0; i < count; ++i)
    {
        UIVertex v = UIVertex::simpleVert();
        // At two pixels a unit vertex i must come out at (i / 2, i). The different factors on x
        // and y would expose swapped axes.
        v.position = VantoEngine::Vector3{float(i), float(2 * i), 0.0f};
        verts->Add(v);
    }
}

TEST_F(TextTest, TheLastFourVerticesAreNeverDrawnAndAPartialQuadIsDropped)
{
    const struct
    {
        int generated;
        int drawn;
    } cases[] = {{4, 0}, {5, 0}, {8, 4}, {10, 4}, {12, 8}};
    // A fixed-size font of 20 at 10: two generator pixels a unit.
    Text* text = MakeText("Label", MakeFixedFont(20));
    text->set_fontSize(10);
    text->set_text(StringNew("abc"));
    for (const auto& c : cases)
    {
        // The generator must hold a result for these settings before its list is replaced;
        // otherwise the second populate would generate anew and overwrite the planted vertices.
        text->OnPopulateMesh(m_Helper); // generates once; the same settings after that reuse the result
        TextReplaceGeneratedVertices(text, c.generated);
        text->OnPopulateMesh(m_Helper);
        // Of 10 generated vertices 6 remain after the last four are taken off, which is one whole
        // quad: 4 drawn.
        ASSERT_EQ(c.drawn, m_Helper->get_vertexCount()) << c.generated;
        // Six indices for each quad, so 8 drawn vertices give 8 / 4 * 6 = 12.
        EXPECT_EQ(c.drawn / 4 * 6, m_Helper->get_indexCount()) << c.generated;
        for (int i = 0; i < c.drawn; ++i)
        {
            UIVertex v;
            m_Helper->ReadVertex(v, i);
            // Halving a small whole number is exact in floating point, so plain equality holds:
            // vertex 5, planted at (5, 10), is read back at (2.5, 5).
            EXPECT_EQ(float(i) * 0.5f, v.position.x) << c.generated << " vertex " << i;
            EXPECT_EQ(float(i), v.position.y) << c.generated << " vertex " << i;
        }
    }
}

TEST_F(TextTest, TheGlyphQuadsAreTheGeneratorsInUnitsAndTheHelperIsRefilledEachTime)
{
    Text* text = MakeText("Label", MakeFixedFont(20));
    text->set_fontSize(10);
    text->set_text(StringNew("Hi"));
    text->OnPopulateMesh(m_Helper);
    scriptrt::List<UIVertex>* generated = text->get_cachedTextGenerator()->get_verts();
    ASSERT_GE(generated->Count(), 4 + 8) << "two glyph quads and the four undrawn vertices";
    // The integer division drops a partial quad: 12 generated vertices give 8 drawn, and so would
    // 14.
    const int drawn = (generated->Count() - 4) / 4 * 4;
    ASSERT_EQ(drawn, m_Helper->get_vertexCount());
    for (int i = 0; i < drawn; ++i)
    {
        UIVertex v;
        m_Helper->ReadVertex(v, i);
        // Own size 20 at a requested 10 is two pixels a unit, hence the factor 0.5.
        EXPECT_FLOAT_EQ((*generated)[i].position.x * 0.5f, v.position.x) << i;
        EXPECT_FLOAT_EQ((*generated)[i].position.y * 0.5f, v.position.y) << i;
        // Texture coordinates are not positions and must pass through unscaled.
        EXPECT_EQ((*generated)[i].uv0.x, v.uv0.x) << i;
    }
    text->OnPopulateMesh(m_Helper);
    EXPECT_EQ(drawn, m_Helper->get_vertexCount()); // cleared, not appended
}

TEST_F(TextTest, UnderAPixelPerfectCanvasTheFirstVertexLandsOnAPixelAndTheRestKeepTheirShape)
{
    // Set on the native canvas, so that point alignment really rounds; without it the text would
    // have no reason to move.
    NativeOf(m_Canvas).SetStoredPixelPerfect(true);
    m_Canvas->set_scaleFactor(1.0f);
    Text* text = MakeText("Label", MakeFixedFont());
    auto* rect = static_cast<VantoEngine::RectTransform*>(text->get_transform());
    rect->set_anchoredPosition(Vector2{0.3f, 0.6f});   // off the pixel grid
    text->set_fontSize(TextRendering::kFixedFontSize); // one generator pixel a unit
    text->set_text(StringNew("Hi"));
    text->OnPopulateMesh(m_Helper);
    scriptrt::List<UIVertex>* generated = text->get_cachedTextGenerator()->get_verts();
    ASSERT_GE(m_Helper->get_vertexCount(), 4);
    UIVertex first;
    m_Helper->ReadVertex(first, 0);
    // Aligning a point that already lies on the grid returns the same point, so the test needs no
    // knowledge of where the grid is.
    const Vector2 snapped = text->PixelAlignPoint(Vector2{first.position.x, first.position.y});
    EXPECT_NEAR(snapped.x, first.position.x, 1e-4f);
    EXPECT_NEAR(snapped.y, first.position.y, 1e-4f);
    // Requested and own size are equal, so nothing is scaled and this difference is the alignment
    // shift alone.
    const float dx = first.position.x - (*generated)[0].position.x;
    const float dy = first.position.y - (*generated)[0].position.y;
    // Without a real shift the comparisons below would hold even if no alignment were done.
    EXPECT_TRUE(dx != 0.0f || dy != 0.0f) << "the text was moved onto the grid";
    // The shift measured at vertex 0 must fit the other vertices too; aligning each one by itself
    // would bend the glyphs.
    for (int i = 1; i < m_Helper->get_vertexCount(); ++i)
    {
        UIVertex v;
        m_Helper->ReadVertex(v, i);
        EXPECT_NEAR((*generated)[i].position.x + dx, v.position.x, 1e-4f) << i;
        EXPECT_NEAR((*generated)[i].position.y + dy, v.position.y, 1e-4f) << i;
    }
}

TEST_F(TextTest, AFrameDrawsTheTextIntoItsRenderer)
{
    Font* font = MakeDynamicFont();
    Text* text = MakeText("Label", font);
    text->set_text(StringNew("Hi"));
    // The whole path instead of a direct call: the queued text is populated by the pass and its
    // mesh is handed to the renderer.
    RunCanvasRebuild();
    EXPECT_EQ(0, QueuedGraphics());
    // The worker mesh holds what the last graphic gave its renderer: two glyph quads.
    EXPECT_EQ(8, Graphic::get_workerMesh()->get_vertexCount());
}

// ---- Font tracker --------------------------------------------------------------------------------------

TEST_F(TextTest, TwoTextsOfOneFontShareOneSubscriptionUntilTheLastIsDisabled)
{
    Font* font = MakeDynamicFont();
    // The tracker is static and outlives a test, so this also shows that no earlier text was left
    // in it.
    EXPECT_FALSE(FontUpdateTracker::IsSubscribed());
    Text* a = MakeText("A", font);
    Text* b = MakeText("B", font);
    EXPECT_TRUE(FontUpdateTracker::IsSubscribed());
    ASSERT_NE(nullptr, FontUpdateTracker::TextsOf(font));
    EXPECT_EQ(2, FontUpdateTracker::TextsOf(font)->get_Count());
    // Setting the font has already tracked it, and the set must not list the text twice, or one
    // notice would reach it twice.
    FontUpdateTracker::TrackText(a); // already there: once
    EXPECT_EQ(2, FontUpdateTracker::TextsOf(font)->get_Count());

    // Disabling runs OnDisable, which takes the text out of its font's set.
    a->set_enabled(false);
    EXPECT_TRUE(FontUpdateTracker::IsSubscribed());
    EXPECT_EQ(1, FontUpdateTracker::TextsOf(font)->get_Count());
    b->set_enabled(false);
    EXPECT_FALSE(FontUpdateTracker::IsSubscribed());
    // An emptied set is removed altogether, so the lookup gives null and not an empty set.
    EXPECT_EQ(nullptr, FontUpdateTracker::TextsOf(font));
    // Untracking again, or a text without a font, changes nothing.
    FontUpdateTracker::UntrackText(b);
    FontUpdateTracker::TrackText(MakeText("None", nullptr));
    EXPECT_FALSE(FontUpdateTracker::IsSubscribed());

    // The text kept its font while disabled, so OnEnable can file it under the same one again.
    b->set_enabled(true);
    EXPECT_TRUE(FontUpdateTracker::IsSubscribed());
    EXPECT_EQ(1, FontUpdateTracker::TextsOf(font)->get_Count());
}

TEST_F(TextTest, ChangingTheFontMovesTheTextAndTheLastTextTakesTheOldEntryAway)
{
    Font* fontA = MakeDynamicFont();
    Font* fontB = MakeFixedFont();
    Text* first = MakeText("First", fontA);
    Text* second = MakeText("Second", fontA);
    // One text moves while the other stays, so the old font's entry must survive with a count of
    // 1.
    first->set_font(fontB);
    EXPECT_EQ(1, FontUpdateTracker::TextsOf(fontA)->get_Count());
    EXPECT_EQ(1, FontUpdateTracker::TextsOf(fontB)->get_Count());
    second->set_font(fontB);
    // The second move empties the old set, and its entry goes with it.
    EXPECT_EQ(nullptr, FontUpdateTracker::TextsOf(fontA));
    EXPECT_EQ(2, FontUpdateTracker::TextsOf(fontB)->get_Count());
    EXPECT_TRUE(FontUpdateTracker::IsSubscribed());

    // A disabled text moves too.
    second->set_enabled(false);
    first->set_enabled(false);
    EXPECT_FALSE(FontUpdateTracker::IsSubscribed());
    // set_font tracks the text without asking whether it is enabled, so a disabled text brings the
    // subscription back.
    first->set_font(fontA);
    EXPECT_EQ(1, FontUpdateTracker::TextsOf(fontA)->get_Count());
    // The text leaves the old font's set, and tracking it with no font adds nothing, so the
    // subscription ends.
    first->set_font(nullptr);
    EXPECT_FALSE(FontUpdateTracker::IsSubscribed());
}

TEST_F(TextTest, TheEnginesRebuiltNoticeMarksItsFontsTextsDirtyAndAnotherFontsNot)
{
    Font* font = MakeDynamicFont();
    Font* other = MakeFixedFont();
    Text* text = MakeText("Label", font);
    Text* elsewhere = MakeText("Elsewhere", other);
    text->set_text(StringNew("Hi"));
    elsewhere->set_text(StringNew("Hi"));
    // Gives both generators a result and empties the queue, so that what is seen after the notice
    // was caused by it.
    RunCanvasRebuild();
    ASSERT_EQ(0, QueuedGraphics());
    ASSERT_TRUE(text->get_cachedTextGenerator()->m_HasGenerated);

    // Enters where the engine's own notice does, so the subscription and the lookup by font are
    // tested along with the text.
    Font::InvokeTextureRebuilt_Internal(font);
    EXPECT_FALSE(text->get_cachedTextGenerator()->m_HasGenerated);
    EXPECT_TRUE(elsewhere->get_cachedTextGenerator()->m_HasGenerated);
    // Just the text on this font was queued; the other keeps both its result and its place outside
    // the queue.
    EXPECT_EQ(1, QueuedGraphics());
    RunCanvasRebuild();
    EXPECT_TRUE(text->get_cachedTextGenerator()->m_HasGenerated);

    // A disabled text moved to the font only loses its generation.
    elsewhere->set_enabled(false);
    // The text still has its result from the first rebuild, and the move puts it in this font's
    // set despite being disabled.
    elsewhere->set_font(font);
    // Empties the queue again, so that the count after the notice belongs to the notice.
    RunCanvasRebuild();
    Font::InvokeTextureRebuilt_Internal(font);
    // The result is dropped before the activity check, and the check then keeps the text out of
    // the queue.
    EXPECT_FALSE(elsewhere->get_cachedTextGenerator()->m_HasGenerated);
    EXPECT_EQ(1, QueuedGraphics()); // the enabled text only

    // A text whose object is gone ignores the notice.
    RunCanvasRebuild();
    // Taken before the destruction, so that the result can be inspected afterwards without going
    // through the dead text.
    VantoEngine::TextGenerator* generator = text->get_cachedTextGenerator();
    ASSERT_TRUE(generator->m_HasGenerated);
    VantoEngine::Object::DestroyImmediate(text);
    // Called directly, because a destroyed text has left the tracker and would not be reached by a
    // notice.
    text->FontTextureChanged();
    EXPECT_TRUE(generator->m_HasGenerated);
    EXPECT_EQ(0, QueuedGraphics());
}

TEST_F(TextTest, AFontDestroyedUnderItsTextsStillGivesUpItsEntryWhenTheyMoveOn)
{
    Font* doomed = MakeDynamicFont();
    Text* text = MakeText("Label", doomed);
    ::Object* native = static_cast<::Object*>(doomed->GetNativePtr());
    // The font is freed in the test itself; left in the list it would be freed a second time by
    // TearDown.
    std::erase(m_FontObjects, native); // its texture goes after the test, as usual
    DestroyAndFreeObject(native);
    // The managed wrapper remains and reports itself dead, which is the state the text's font is
    // in when the setter runs.
    ASSERT_FALSE(VantoEngine::IsAlive(doomed));
    text->set_font(MakeFixedFont());
    // The dead wrapper must still work as a key, or its entry could not be found and removed.
    EXPECT_EQ(nullptr, FontUpdateTracker::TextsOf(doomed));
    // One entry is left, that of the new font, so the old one has not lingered under another key.
    EXPECT_EQ(1, FontUpdateTracker::s_Tracked->Count());
}

// Disabling untracks a text, but a disabled text that a font change tracked is never disabled again: its
// destruction takes it out, or the set would keep the dead text and the subscription for good.
TEST_F(TextTest, ADisabledTextTrackedByAFontChangeLeavesTheTrackerWhenDestroyed)
{
    Font* font = MakeDynamicFont();
    Text* text = MakeText("Label", nullptr);
    // Disabled while it has no font, so OnDisable finds nothing to untrack and will not run again
    // for this text.
    text->set_enabled(false);
    text->set_font(font);
    // Confirms that the disabled text really is tracked before it is destroyed; otherwise the test
    // would prove nothing.
    ASSERT_EQ(1, FontUpdateTracker::TextsOf(font)->get_Count());
    VantoEngine::Object::DestroyImmediate(text->get_gameObject());
    EXPECT_EQ(nullptr, FontUpdateTracker::TextsOf(font));
    EXPECT_FALSE(FontUpdateTracker::IsSubscribed());
}

// Every printable ASCII character but the last: at size 90 more glyphs than a new font texture holds, so
// laying them out rebuilds the texture while the text populates itself.
std::string TextRebuildingString()
{
    std::string text;
    for (char c = '!'; c < '~'; ++c)
        text.push_back(c);
    return text;
}

TEST_F(TextTest, ANoticeDuringTheTextsOwnPopulateIsIgnoredAndTheFrameEndsClean)
{
    Font* font = MakeDynamicFont();
    // Far larger than the usual 160 x 40, to give glyphs of size 90 room.
    Text* text = MakeText("Label", font, 4000.0f, 400.0f);
    text->set_fontSize(90);
    text->set_text(StringNew(TextRebuildingString().c_str()));
    // The font sends its notice from inside this text's own OnPopulateMesh, where the flag is
    // raised.
    RunCanvasRebuild();
    EXPECT_EQ(0, QueuedGraphics()) << "the text's own rebuild notice queued nothing";
    EXPECT_TRUE(text->get_cachedTextGenerator()->m_HasGenerated) << "nor threw its result away";
    // The flag must be lowered again afterwards, or the text would ignore later notices and keep
    // showing outdated glyphs.
    EXPECT_FALSE(text->m_DisableFontTextureRebuiltCallback);
}

// A text on a font whose texture another text's layout rebuilds during the graphic pass is drawn again at
// once: marking it dirty then would be a rebuild asked for during the pass.
TEST_F(TextTest, ANoticeInsideARebuildPassRebuildsTheGeometryAtOnce)
{
    Font* font = MakeDynamicFont();
    // Made before the large text, so that its quads already exist when the large text's layout
    // rebuilds the texture both share.
    Text* small = MakeText("Small", font);
    small->set_text(StringNew("Hi"));
    Text* large = MakeText("Large", font, 4000.0f, 400.0f);
    large->set_fontSize(90);
    large->set_text(StringNew(TextRebuildingString().c_str()));
    // A dirtying during the pass would be reported in the log, so an empty log shows that the
    // other branch was taken.
    const LogCapture log;
    RunCanvasRebuild();
    EXPECT_EQ(0u, log.Count()) << (log.Count() != 0 ? log.Messages()[0].text : "");
    EXPECT_EQ(0, QueuedGraphics());
    // The notice invalidated this generator, so a result here means the text was populated a
    // second time within the same pass.
    EXPECT_TRUE(small->get_cachedTextGenerator()->m_HasGenerated);
    EXPECT_TRUE(large->get_cachedTextGenerator()->m_HasGenerated);
}

// ---- Texture, layout, default font ---------------------------------------------------------------------

TEST_F(TextTest, TheMainTextureIsTheFontMaterialsThenTheOwnMaterialsThenTheGraphics)
{
    Text* text = MakeText("Label", MakeFixedFont());
    EXPECT_EQ(text->ClippableGraphic::get_mainTexture(), text->get_mainTexture()); // the font has no material
    // A material of the test's own, so that neither the shared default material nor the font's is
    // involved.
    VantoEngine::Material* own = VantoEngine::Material::New(Graphic::get_defaultUIMaterial());
    text->set_material(own);
    // The font has no material, so the lookup moves on to the text's own and takes its answer as
    // it stands.
    EXPECT_EQ(own->get_mainTexture(), text->get_mainTexture()); // whatever it is, even none
    // Made by the test and listed nowhere for TearDown, so it is destroyed here.
    VantoEngine::Object::DestroyImmediate(own);
}

TEST_F(TextTest, PreferredSizesAreTheLayoutGeneratorsOwnForTheSameSettings)
{
    Font* font = MakeDynamicFont();
    Text* text = MakeText("Label", font, 50.0f, 20.0f);
    text->set_text(StringNew("A line long enough to wrap twice"));
    text->set_fontSize(18);
    m_Canvas->set_scaleFactor(2.0f);

    // A third generator, so that working out the expected sizes leaves both of the text's own
    // untouched.
    VantoEngine::TextGenerator* reference = VantoEngine::TextGenerator::New();
    const float width = reference->GetPreferredWidth(text->get_text(), text->GetGenerationSettings(Vector2{}));
    // The width handed over must be the pixel-aligned one, as in the text itself: a slightly
    // different width could break the lines elsewhere and change the height.
    const float height = reference->GetPreferredHeight(
        text->get_text(), text->GetGenerationSettings(Vector2{text->GetPixelAlignedRect().m_Width, 0.0f}));
    reference->Dispose();
    EXPECT_GT(width, 0.0f);
    // The reference answers in generator pixels; at a canvas scale of 2 the text must report half
    // of that.
    EXPECT_FLOAT_EQ(width / 2.0f, text->get_preferredWidth());
    EXPECT_FLOAT_EQ(height / 2.0f, text->get_preferredHeight());
    EXPECT_GT(text->get_preferredHeight(), text->get_preferredWidth() / 50.0f) << "wrapped into several lines";
    // Measuring must leave the draw generator alone, or a layout pass would cost the text its
    // drawn result.
    EXPECT_FALSE(text->get_cachedTextGenerator()->m_HasGenerated) << "the draw generator is not asked";
    EXPECT_EQ(0.0f, text->get_minWidth());
    EXPECT_EQ(-1.0f, text->get_flexibleWidth());
    EXPECT_EQ(0.0f, text->get_minHeight());
    EXPECT_EQ(-1.0f, text->get_flexibleHeight());
    EXPECT_EQ(0, text->get_priority());
    // The layout reaches them through the layout source interface.
    EXPECT_FLOAT_EQ(text->get_preferredWidth(), LayoutQuery::PreferredWidth(text->get_rectTransform()));
    // The query starts from the rectangle and not from the text, so equal values show that the
    // text was found as a layout source.
    EXPECT_FLOAT_EQ(text->get_preferredHeight(), LayoutQuery::PreferredHeight(text->get_rectTransform()));
}

TEST_F(TextTest, TheDefaultFontIsTheBuiltInResource)
{
    // Declared first, so that the resource file stays open while the text uses the font loaded
    // from it.
    ScopedBuiltinResourcesFile resources;
    std::string error;
    ASSERT_TRUE(resources.Open(error)) << error;
    Text* text = MakeText("Label", nullptr);
    text->AssignDefaultFont();
    Font* font = text->get_font();
    ASSERT_TRUE(VantoEngine::IsAlive(font));
    // Compares native pointers: the text must use the loaded resource itself and not another font
    // like it.
    EXPECT_EQ(resources.GetResources().GetResource(&TypeOf::Font, VantoEngine::UI::kTextDefaultFontResource),
              font->GetNativePtr());
    EXPECT_TRUE(font->get_dynamic());
    // Assigning the default goes through set_font, so the text is tracked without a further call.
    EXPECT_EQ(1, FontUpdateTracker::TextsOf(font)->get_Count());
    text->set_text(StringNew("Hi"));
    text->OnPopulateMesh(m_Helper);
    // Two glyph quads of four vertices each, which shows that the built-in font can really draw
    // and is not merely present.
    EXPECT_EQ(8, m_Helper->get_vertexCount());
    DestroyGameObjects(); // before the resources go
}

// ---- Notices while texts come and go -----------------------------------------------------------------

// The text a dirty listener hides when the notice reaches it.
Text* s_TextHiddenByItsListener = nullptr;
void HideTextFromItsListener()
{
    // The pointer is emptied before the text is disabled, so a listener call caused by the
    // disabling itself finds null and does nothing.
    if (Text* text = std::exchange(s_TextHiddenByItsListener, nullptr))
        text->set_enabled(false);
}

// The first text of the font leaves the tracker from inside its own notice: the text moved into its place
// in the font's set still hears the notice, and so does every other.
TEST_F(TextTest, ATextLeavingTheTrackerDuringTheNoticeLeavesNoOtherTextOfItsFontStale)
{
    Font* font = MakeDynamicFont();
    Text* first = MakeText("First", font);
    Text* second = MakeText("Second", font);
    Text* last = MakeText("Last", font);
    for (Text* text : {first, second, last})
        text->set_text(StringNew("Hi"));
    RunCanvasRebuild();
    // The case depends on the order: the first text must sit at index 0, so that its removal moves
    // another text into a place the notice has already visited.
    ASSERT_EQ(first, (*FontUpdateTracker::TextsOf(font))[0]);
    s_TextHiddenByItsListener = first;
    // Added after the rebuild, so that the dirtying caused by the notice is the first to trigger
    // it.
    first->AddVerticesDirtyListener(Graphic::Listener::FromFunction<&HideTextFromItsListener>());
    // The chain is notice, FontTextureChanged, SetAllDirty, listener, OnDisable, UntrackText: the
    // set shrinks while the tracker is still going through it.
    Font::InvokeTextureRebuilt_Internal(font);
    EXPECT_FALSE(first->get_enabled());
    EXPECT_FALSE(second->get_cachedTextGenerator()->m_HasGenerated);
    // A plain forward walk over the shrinking set would skip this text and leave it with
    // coordinates into the old texture.
    EXPECT_FALSE(last->get_cachedTextGenerator()->m_HasGenerated) << "the text moved into the freed place";
    EXPECT_EQ(2, FontUpdateTracker::TextsOf(font)->get_Count());
    RunCanvasRebuild();
    // Being generated again shows that the notice had also queued the text, not just dropped its
    // result.
    EXPECT_TRUE(last->get_cachedTextGenerator()->m_HasGenerated);
}
} // namespace texttests
