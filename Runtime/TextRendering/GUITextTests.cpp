// The GUIText element: its defaults and stored form, the font and material it draws with, its screen
// rectangle in full-screen pixels and the matrices it draws with, pixel-exact and in viewport units.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Testing/LogCapture.h"

namespace TextRendering
{
namespace
{
// The view and projection matrices the element gives the device, in order.
class GUITextMatrixDevice : public NullGfxDevice
{
public:
    // Records the matrix, then forwards it so that GetViewMatrix on the base still answers.
    // Restoring the saved matrices also comes through here, so a single draw records two views.
    void SetViewMatrix(const Matrix4x4f& matrix) override
    {
        views.push_back(matrix);
        NullGfxDevice::SetViewMatrix(matrix);
    }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        projections.push_back(matrix);
        NullGfxDevice::SetProjectionMatrix(matrix);
    }

    std::vector<Matrix4x4f> views;
    std::vector<Matrix4x4f> projections;
};

// A GUI text over the fixed-metrics font on a 1024 x 768 screen.
class GUITextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        InitializeFontEngine();
        m_Swap.Install(m_Device);
        m_Screen.SetScreenSize(1024, 768);
        // The fixture's screen manager is a member, so the previous one is kept and put back
        // before the member dies.
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
        m_Fixed = MakeFixedMetricsFont(kMemTest);
        // With the factor 0.05 for viewport units, this makes a layout unit 0.1 of the viewport at
        // scale 1, the number the expectations below build on.
        m_Fixed->GetImpl().m_PixelScale = 2.0f;
        m_Objects.push_back(m_Fixed);
        m_FixedMaterial = &Make<Material>();
        // Gives the fixed font a material of its own, so tests that keep this font do not reach
        // the built-in one.
        m_Fixed->m_DefaultMaterial = PPtr<Material>(m_FixedMaterial->GetInstanceID());
    }
    void TearDown() override
    {
        // Newest first. The stored pointer is compared with what the registry holds for its
        // identifier before it is used, so an object that is already gone is skipped without being
        // touched.
        for (size_t i = m_Made.size(); i-- > 0;)
            if (FindObjectInRegistry(m_MadeIDs[i]) == m_Made[i])
                DestroyGameObjectHierarchy(*m_Made[i]);
        // Cached meshes were laid out with the fixed font, so they are dropped before the font is
        // freed.
        TextMeshGenerator::Flush();
        // In reverse order of creation the fonts and materials made by a test go first, then the
        // fixed material, then the fixed font.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndFreeObject(*it);
        SetScreenManager(m_PreviousScreen);
        m_Swap.Restore();
    }

    template <typename T> T& Make()
    {
        // References are stored as instance identifiers, so the object needs one before a font or
        // element can point to it.
        auto* object = static_cast<T*>(Object::AssignNewInstanceID(VANTO_NEW(T, kMemTest)(kMemTest)));
        object->Reset();
        m_Objects.push_back(object);
        return *object;
    }
    // A GUI text at `position` over the fixed font.
    GUIText& MakeText(const char* text, const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject("label", {"Transform", "GUIText"});
        m_Made.push_back(&gameObject);
        m_MadeIDs.push_back(gameObject.GetInstanceID());
        gameObject.QueryTransform()->SetPosition(position);
        auto& element = *static_cast<GUIText*>(gameObject.QueryComponentByType(&TypeOf::GUIText));
        element.SetFont(m_Fixed->GetInstanceID());
        // The length excludes the terminator, and an empty string gives length 0.
        element.SetText(text, std::char_traits<char>::length(text));
        return element;
    }
    // The laid-out size of the element's text as the cache has it.
    Vector2f TextSize(const GUIText& element)
    {
        // Widens byte by byte, which matches the element's UTF-8 reading for ASCII text alone;
        // keep test strings that are measured here to ASCII.
        const std::u16string text(element.GetText().CStr(), element.GetText().CStr() + element.GetText().Size());
        // Copies anchor, alignment and rounding from the element. A test that changes another
        // setting, such as the tab size, would measure a different layout from the one drawn.
        TextMeshSettings settings;
        settings.anchor = element.GetAnchor();
        settings.alignment = element.GetAlignment();
        settings.pixelRounding = element.GetPixelCorrect();
        const TextMeshGenerator* entry =
            TextMeshGenerator::Get(text.data(), int32_t(text.size()), &m_Fixed->GetImpl(), settings);
        // A missing entry measures as zero, so a test that relies on the size should first assert
        // that it is positive.
        return entry != nullptr ? Vector2f(entry->GetExtents().width, entry->GetExtents().height) : Vector2f();
    }

    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    ShellScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    Font* m_Fixed = nullptr;
    Material* m_FixedMaterial = nullptr;
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_Made;
    std::vector<int32_t> m_MadeIDs;
};

// Compares field by field, so a failure names the component. The tolerance is that of
// EXPECT_FLOAT_EQ, four units in the last place.
void ExpectGUITextRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}
} // namespace

TEST_F(GUITextTest, ANewElementHasTheResetDefaults)
{
    auto* element = static_cast<GUIText*>(Object::Produce(&TypeOf::GUIText, 0, kMemTest, kCreateObjectDefault));
    // Reset covers the placement and spacing fields; the colour, rich text, font size, text and
    // reference checks below rest on the member initialisers.
    element->Reset();
    EXPECT_TRUE(element->GetPixelCorrect());
    EXPECT_EQ(0, element->GetAnchor());
    EXPECT_EQ(0, element->GetAlignment());
    EXPECT_EQ(1.0f, element->GetLineSpacing());
    EXPECT_EQ(4.0f, element->GetTabSize());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), element->GetPixelOffset());
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), element->GetColor());
    EXPECT_TRUE(element->GetRichText());
    EXPECT_EQ(0, element->GetFontSize());
    EXPECT_EQ(0, element->GetFontStyle());
    EXPECT_TRUE(element->GetText().Empty());
    EXPECT_EQ(0, element->GetFontInstanceID());
    EXPECT_EQ(0, element->GetMaterialInstanceID());
    // Made outside the fixture's helpers, so TearDown does not know it and the test must free it.
    DestroyAndFreeObject(element);
}

TEST_F(GUITextTest, FieldsRoundTripThroughStreamAndTypeTreeInTheirStoredOrder)
{
    // The values set here differ from the defaults, so a field that is not transferred shows up as
    // a default in the copies. The markup is stored as written.
    GUIText& written = MakeText("<i>stored</i>", Vector3f());
    written.SetAnchor(7);
    written.SetAlignment(2);
    written.SetPixelOffset(Vector2f(3.5f, -2.0f));
    written.SetLineSpacing(1.25f);
    written.SetTabSize(8.0f);
    written.SetMaterial(m_FixedMaterial);
    written.SetFontSize(24);
    written.SetFontStyle(2);
    written.SetColor(ColorRGBA32(1, 2, 3, 4));
    written.SetPixelCorrect(false);
    written.SetRichText(false);

    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    EXPECT_EQ(3, tree.Root().GetNode().m_Version);
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.Next())
    {
        fields.push_back(std::string(field.GetName()) + " " + field.GetType());
        if (std::string(field.GetName()) == "m_PixelOffset")
        {
            EXPECT_NE(0u, field.GetNode().m_MetaFlag & 0x200000u);
        }
        if (std::string(field.GetName()) == "m_Color")
        {
            EXPECT_EQ(2, field.GetNode().m_Version);
        }
    }
    // Pins names, types and order together: the two base class fields first, then the element's
    // own in the order Transfer names them. A change here means stored data has changed.
    EXPECT_EQ((std::vector<std::string>{"m_GameObject PPtr<GameObject>", "m_Enabled UInt8", "m_Text string",
                                        "m_Anchor SInt16", "m_Alignment SInt16", "m_PixelOffset Vector2f",
                                        "m_LineSpacing float", "m_TabSize float", "m_Font PPtr<Font>",
                                        "m_Material PPtr<Material>", "m_FontSize int", "m_FontStyle int",
                                        "m_Color ColorRGBA", "m_PixelCorrect bool", "m_RichText bool"}),
              fields);

    // Two readers are covered: plain bytes, which depend on the exact order, and the safe read
    // into a second element. Both targets start with an empty text, so the string must come from
    // the data.
    GUIText& streamed = MakeText("", Vector3f());
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    GUIText& checked = MakeText("", Vector3f());
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (const GUIText* read : {&streamed, &checked})
    {
        EXPECT_STREQ("<i>stored</i>", read->GetText().CStr());
        EXPECT_EQ(7, read->GetAnchor());
        EXPECT_EQ(2, read->GetAlignment());
        EXPECT_EQ(Vector2f(3.5f, -2.0f), read->GetPixelOffset());
        EXPECT_EQ(1.25f, read->GetLineSpacing());
        EXPECT_EQ(8.0f, read->GetTabSize());
        // References come back as identifiers, so the copies name the very same font and material
        // objects.
        EXPECT_EQ(m_Fixed->GetInstanceID(), read->GetFontInstanceID());
        EXPECT_EQ(m_FixedMaterial->GetInstanceID(), read->GetMaterialInstanceID());
        EXPECT_EQ(24, read->GetFontSize());
        EXPECT_EQ(2, read->GetFontStyle());
        EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), read->GetColor());
        EXPECT_FALSE(read->GetPixelCorrect());
        EXPECT_FALSE(read->GetRichText());
    }
}

TEST_F(GUITextTest, TheMaterialFallsBackToTheFontsThenToTheBuiltInFontsMaterial)
{
    // Has to stay open for the whole test, because the last three cases fetch the built-in font or
    // its material.
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    auto* arial = static_cast<Font*>(builtins.GetResources().GetResource(&TypeOf::Font, "Arial.ttf"));
    ASSERT_NE(nullptr, arial);
    Material* arialMaterial = arial->GetDefaultMaterial().Resolve();
    ASSERT_NE(nullptr, arialMaterial);
    Font& bare = Make<Font>(); // no default material
    Material& own = Make<Material>();

    // A row gives the font and material that are set, then the pair expected for drawing. Font and
    // material are completed separately: a font without a material keeps its own glyphs and
    // borrows only the built-in material, and a lone material is kept with the built-in font.
    const struct
    {
        const char* name;
        Font* font;
        Material* material;
        Font* drawnFont;
        Material* drawnMaterial;
    } cases[] = {
        {"font only", m_Fixed, nullptr, m_Fixed, m_FixedMaterial},
        {"font and material", m_Fixed, &own, m_Fixed, &own},
        {"font without material", &bare, nullptr, &bare, arialMaterial},
        {"nothing", nullptr, nullptr, arial, arialMaterial},
        {"material only", nullptr, &own, arial, &own},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUIText& element = MakeText("x", Vector3f());
        // MakeText has already set the fixed font, so 0 is needed to clear it for the rows without
        // a font.
        element.SetFont(c.font != nullptr ? c.font->GetInstanceID() : 0);
        element.SetMaterial(c.material);
        const GUIText::FontAndMaterial drawn = element.GetFontAndMaterial();
        EXPECT_EQ(c.drawnFont, drawn.font);
        EXPECT_EQ(c.drawnMaterial, drawn.material);
        // GetMaterial must agree, since it runs the same lookup.
        EXPECT_EQ(c.drawnMaterial, element.GetMaterial());
    }
}

TEST_F(GUITextTest, WithoutTheBuiltInFontOrItsMaterialNothingIsFoundAndTheLogSaysWhy)
{
    {
        // This part has to run before the built-in resources are opened below; once the built-in
        // font resolves, the first message can no longer appear.
        GUIText& element = MakeText("x", Vector3f());
        element.SetFont(0);
        LogCapture log;
        const GUIText::FontAndMaterial drawn = element.GetFontAndMaterial();
        EXPECT_EQ(nullptr, drawn.font);
        EXPECT_EQ(nullptr, drawn.material);
        EXPECT_EQ(1u, log.CountOf("Couldn't load default font!"));
        // Without a font there is nothing to measure, so the rectangle is empty. This call looks
        // the font up again and would log again, so it follows the count.
        ExpectGUITextRect(Rectf(), element.GetScreenRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f)));
    }
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    auto* arial = static_cast<Font*>(builtins.GetResources().GetResource(&TypeOf::Font, "Arial.ttf"));
    ASSERT_NE(nullptr, arial);
    // Taken away before the element's first lookup here, because the material is checked when the
    // font is found, not when it is remembered.
    arial->m_DefaultMaterial = PPtr<Material>();
    GUIText& element = MakeText("x", Vector3f());
    element.SetFont(0);
    {
        LogCapture log;
        const GUIText::FontAndMaterial drawn = element.GetFontAndMaterial();
        // The font does exist at this point, but the lookup that notices the missing material
        // returns neither.
        EXPECT_EQ(nullptr, drawn.font);
        EXPECT_EQ(nullptr, drawn.material);
        EXPECT_EQ(1u, log.CountOf("Couldn't load default font material!"));
    }
    // Found once, the font is kept; its material is still missing.
    LogCapture log;
    const GUIText::FontAndMaterial drawn = element.GetFontAndMaterial();
    EXPECT_EQ(arial, drawn.font);
    EXPECT_EQ(nullptr, drawn.material);
    // The remembered font is returned before the material check, so the repeated lookup stays
    // silent.
    EXPECT_EQ(0u, log.Count());
}

TEST_F(GUITextTest, TheScreenRectangleIsInFullScreenPixelsWhateverTheCamera)
{
    GUIText& element = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    const Vector2f size = TextSize(element);
    ASSERT_GT(size.x, 0.0f);
    ASSERT_GT(size.y, 0.0f);
    // The second camera is both shifted and smaller; an implementation that used its rectangle
    // would give different numbers.
    for (const Rectf camera : {Rectf(0.0f, 0.0f, 1024.0f, 768.0f), Rectf(100.0f, 50.0f, 200.0f, 100.0f)})
    {
        SCOPED_TRACE(camera.width);
        // Upper left: the text hangs from the anchor point at pixel (512, 384), y counted up.
        ExpectGUITextRect(Rectf(512.0f, 384.0f - size.y, size.x, size.y), element.GetScreenRect(camera));
    }
    element.SetPixelOffset(Vector2f(10.4f, -3.6f));
    // Rounding happens after the offset is added: floor(512 + 10.4 + 0.5) = 522 and floor(384 -
    // 3.6 + 0.5) = 380.
    ExpectGUITextRect(Rectf(522.0f, 380.0f - size.y, size.x, size.y),
                      element.GetScreenRect(Rectf(0.0f, 0.0f, 10.0f, 10.0f)));
    element.SetPixelOffset(Vector2f());

    element.SetAnchor(8); // lower right: the text ends at the anchor point
    // Measured again because the anchor is part of the settings the mesh is looked up with.
    const Vector2f lowerRight = TextSize(element);
    // The origin is now (-width, height), so the top lies at 384 + height and the lower edge comes
    // out at 384 exactly.
    ExpectGUITextRect(Rectf(512.0f - lowerRight.x, 384.0f, lowerRight.x, lowerRight.y), element.GetScreenRect(Rectf()));

    // In viewport units: 0.05 of the viewport per layout unit, times the font's pixel scale 2 and the scale.
    element.SetAnchor(0);
    element.SetPixelCorrect(false);
    // Unequal scales show that the axes are kept apart: x gets 2 × 2 × 0.05 = 0.2 per unit and y
    // gets 1 × 2 × 0.05 = 0.1.
    element.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    // Measured again, since turning pixel correctness off also turns off rounding in the layout.
    const Vector2f scaled = TextSize(element);
    const float width = scaled.x * 0.2f * 1024.0f;
    const float height = scaled.y * 0.1f * 768.0f;
    const Rectf rect = element.GetScreenRect(Rectf());
    EXPECT_FLOAT_EQ(512.0f, rect.x);
    // The expected value multiplies in another order than the code, so the last float digits may
    // differ.
    EXPECT_NEAR(384.0f - height, rect.y, 1e-3f);
    EXPECT_NEAR(width, rect.width, 1e-3f);
    EXPECT_NEAR(height, rect.height, 1e-3f);

    element.SetText("", 0);
    ExpectGUITextRect(Rectf(), element.GetScreenRect(Rectf()));
}

TEST_F(GUITextTest, DrawingPlacesTheAnchorAtItsPixelAndPutsTheDevicesMatricesBack)
{
    GUITextMatrixDevice device;
    // Replaces the fixture's device for this test; being a local, it is undone before TearDown
    // restores the one beneath.
    ScopedGfxDeviceTestSwap swap(device);
    // The depth of 3 is there to be ignored: the view's position below has z 0.
    GUIText& element = MakeText("Hi", Vector3f(0.5f, 0.5f, 3.0f));
    const Matrix4x4f before = device.GetViewMatrix();
    ShaderPassContext context;
    element.RenderGUIElement(Rectf(0.0f, 0.0f, 1024.0f, 768.0f), context);
    ASSERT_EQ(2u, device.views.size()) << "the element's view, then the saved one";
    const Matrix4x4f& view = device.views[0];
    // An upper left anchor has the origin (0, 0), so the translation is the anchor pixel itself.
    EXPECT_EQ(Vector3f(512.0f, 384.0f, 0.0f), view.GetPosition());
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), view.GetAxisX());
    EXPECT_EQ(Vector3f(0.0f, -1.0f, 0.0f), view.GetAxisY());
    // A layout point (x, y down) lands at (512 + x, 384 - y) in pixels counted up.
    EXPECT_EQ(Vector3f(519.0f, 379.0f, 0.0f), view.MultiplyPoint3(Vector3f(7.0f, 5.0f, 0.0f)));
    // The view in force before the call is back once the element has drawn.
    EXPECT_EQ(before.GetPosition(), device.GetViewMatrix().GetPosition());
    ASSERT_FALSE(device.projections.empty());
    // The top right pixel corner must reach (1, 1) after the division by w, which shows that the
    // projection spans the camera's size with y up.
    const Vector4f corner = device.projections[0].MultiplyVector4(Vector4f(1024.0f, 768.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.0f, corner.x / corner.w);
    EXPECT_FLOAT_EQ(1.0f, corner.y / corner.w);

    // Centred lines move the block by half its width, rounded to a pixel.
    element.SetAlignment(1);
    const Vector2f size = TextSize(element);
    // Drops the views of the first draw, so index 0 is again the element's own and not a restored
    // one.
    device.views.clear();
    element.RenderGUIElement(Rectf(0.0f, 0.0f, 1024.0f, 768.0f), context);
    ASSERT_FALSE(device.views.empty());
    // The layout's zero point shows the shift directly: a block 15 wide would put it at 512 + 8 =
    // 520.
    EXPECT_EQ(512.0f + std::floor(size.x * 0.5f + 0.5f), device.views[0].MultiplyPoint3(Vector3f()).x);

    // In viewport units the projection covers 0 to 1 and the view scales layout units down.
    element.SetAlignment(0);
    element.SetPixelCorrect(false);
    device.views.clear();
    // The pixel-exact draws have left their projections here; index 0 must be the one set by the
    // next draw.
    device.projections.clear();
    element.RenderGUIElement(Rectf(0.0f, 0.0f, 1024.0f, 768.0f), context);
    ASSERT_FALSE(device.views.empty());
    ASSERT_FALSE(device.projections.empty());
    // The same corner check in viewport units, where the top right is (1, 1) instead of a pixel
    // position.
    const Vector4f top = device.projections[0].MultiplyVector4(Vector4f(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.0f, top.x / top.w);
    EXPECT_FLOAT_EQ(1.0f, top.y / top.w);
    // One unit right and one down from the centre is 0.1 of the viewport each way, to (0.6, 0.4),
    // from pixel scale 2 × 0.05.
    const Vector3f unit = device.views[0].MultiplyPoint3(Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(0.5f + 0.1f, unit.x);
    EXPECT_FLOAT_EQ(0.5f - 0.1f, unit.y);

    // An empty text draws nothing.
    element.SetText("", 0);
    device.views.clear();
    element.RenderGUIElement(Rectf(0.0f, 0.0f, 1024.0f, 768.0f), context);
    // The early return comes before the matrices are saved, so not even a restored view is
    // recorded.
    EXPECT_TRUE(device.views.empty());
}
} // namespace TextRendering
