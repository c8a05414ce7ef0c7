// Fonts, text meshes and the text generator through the API against the engine's own natives: glyph
// requests and their records, the text mesh's properties, population and the copy of results into
// lists, disposal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/IMGUI/TextMesh.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "Testing/LogCapture.h"

namespace textapitests
{
using scriptingapitests::Raised;
using scriptrt::List;
using scriptrt::StringNew;
using VantoEngine::CharacterInfo;
using VantoEngine::Color;
using VantoEngine::FontStyle;
using VantoEngine::TextGenerationSettings;
using VantoEngine::TextGenerator;
using VantoEngine::UICharInfo;
using VantoEngine::UILineInfo;
using VantoEngine::UIVertex;

// The fonts the class-wide texture-rebuilt event reported, in order.
std::vector<VantoEngine::Font*> s_TextApiRebuiltFonts;
// Keeps every call, so a test can check how often the event was raised as well as for which font.
void TextApiHeardRebuilt(scriptrt::ManagedObject*, VantoEngine::Font* font)
{
    s_TextApiRebuiltFonts.push_back(font);
}

// The generator a texture-rebuilt listener disposes.
TextGenerator* s_TextApiGeneratorToDispose = nullptr;
// The listener is a plain function used as a template argument and cannot capture, so its
// generator comes from the global above. Set that before the listener is registered.
void TextApiDisposeOnRebuilt(scriptrt::ManagedObject*, VantoEngine::Font*)
{
    s_TextApiGeneratorToDispose->Dispose();
}

// The generator a texture-rebuilt listener populates again, with a short text, while its own population runs.
TextGenerator* s_TextApiGeneratorToRepopulate = nullptr;
VantoEngine::TextGenerationSettings s_TextApiRepopulateSettings;
// Runs inside the outer Populate of the same generator. The text has one character, which gives 2
// slots, so its result is easy to tell from the outer one.
void TextApiRepopulateOnRebuilt(scriptrt::ManagedObject*, VantoEngine::Font*)
{
    s_TextApiGeneratorToRepopulate->Populate(StringNew("x"), s_TextApiRepopulateSettings);
}

// A listener that destroys, at once, the font whose texture was rebuilt.
void TextApiDestroyFontOnRebuilt(scriptrt::ManagedObject*, VantoEngine::Font* font)
{
    VantoEngine::Object::DestroyImmediate(font, true);
}

// The material a texture-rebuilt listener destroys at once.
Material* s_TextApiMaterialToDestroy = nullptr;
void TextApiDestroyMaterialOnRebuilt(scriptrt::ManagedObject*, VantoEngine::Font*)
{
    // The test holds the native material, while DestroyImmediate takes the scripting object, so
    // the wrapper is fetched or made here.
    VantoEngine::Object::DestroyImmediate(
        static_cast<VantoEngine::Object*>(GetOrCreateScriptingWrapper(s_TextApiMaterialToDestroy)), true);
}

// Every printable ASCII character but the last: at size 90 more glyphs than a new font texture holds, so
// caching them rebuilds it.
std::u16string TextApiRebuildingText()
{
    // Runs from '!' (33) to '}' (125), which is 93 characters without the space. A population of
    // it has 94 slots.
    std::u16string text;
    for (char16_t c = u'!'; c < u'~'; ++c)
        text.push_back(c);
    return text;
}

// A class-wide texture-rebuilt listener while the scope lasts.
template <auto Listener> class TextApiRebuiltListener
{
public:
    // The delegate is made once and kept, so the destructor can remove the very one that was
    // added.
    TextApiRebuiltListener()
        : m_Handler(static_cast<VantoEngine::Font::TextureRebuiltHandler*>(scriptrt::DelegateFromFunction<Listener>(
              VantoEngine::Font::TextureRebuiltHandler::StaticClass(), StringNew("listener"))))
    {
        VantoEngine::Font::add_textureRebuilt(m_Handler);
    }
    // The event belongs to the class, not to one font: a listener left behind would run in later
    // tests, against globals that point at objects already gone. The destructor also covers an
    // early return from a failed ASSERT.
    ~TextApiRebuiltListener() { VantoEngine::Font::remove_textureRebuilt(m_Handler); }
    // A copy would remove the same handler a second time.
    TextApiRebuiltListener(const TextApiRebuiltListener&) = delete;
    TextApiRebuiltListener& operator=(const TextApiRebuiltListener&) = delete;

private:
    VantoEngine::Font::TextureRebuiltHandler* m_Handler;
};

// A generator disposed when the test leaves it, as its owner would: nothing runs the finalisers here.
struct TextApiGenerator
{
    TextApiGenerator() : generator(TextGenerator::New()) {}
    // Also runs for a generator the test has disposed already, which relies on a second Dispose
    // being quiet.
    ~TextApiGenerator() { generator->Dispose(); }
    TextApiGenerator(const TextApiGenerator&) = delete;
    TextApiGenerator& operator=(const TextApiGenerator&) = delete;
    // Hands out a non-const pointer from a const holder, so tests can declare the holder const and
    // still populate through it.
    TextGenerator* operator->() const { return generator; }

    TextGenerator* generator;
};

// Runs each test against the engine's own objects, with a swapped-in graphics device. It supplies
// a fixed-metrics font, which is not dynamic, and makes dynamic fonts on request, so both sides of
// the settings cleaning can be reached.
class TextApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    TextApiTest() : ScriptingApiEngineTest("TextApiTests.dll") {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        MessageHandler& handler = GetMessageHandler();
        // The handler is emptied and set up again, because what it holds may come from an earlier
        // test. The classes below register with it, and ResolveCallbacks comes after the last of
        // them so that it covers them all.
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        NovaBehaviour::InitializeClass();
        Renderer::InitializeClass();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        TextRendering::TextMesh::InitializeClass();
        handler.ResolveCallbacks();
        TextRendering::InitializeFontEngine();
        m_Swap.Install(m_Device);
        // Leaves a font texture room to grow up to 4096, which the rebuild tests depend on.
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().usesCPUFontTextureUpdates = false;
        m_Fixed = TextRendering::MakeFixedMetricsFont(kMemTest);
    }
    void TearDown() override
    {
        // Game objects go first, while the fonts and materials their components use still exist.
        // The device is restored after the last font and texture has been freed.
        DestroyGameObjects();
        TextRendering::TextMeshGenerator::Flush();
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        DestroyAndFreeObject(m_Fixed);
        m_Swap.Restore();
        ScriptingApiEngineTest::TearDown();
    }

    // One native object has one wrapper, so tests can compare the pointers returned by separate
    // calls.
    template <class Managed> static Managed* Wrap(Object& native)
    {
        return static_cast<Managed*>(GetOrCreateScriptingWrapper(&native));
    }
    // Builds a font that makes its glyphs on demand, with its own texture. The fixture owns both;
    // the caller gets a reference that is good until TearDown.
    TextRendering::Font& MakeDynamicFont()
    {
        auto* font = static_cast<TextRendering::Font*>(
            Object::AssignNewInstanceID(VANTO_NEW(TextRendering::Font, kMemTest)(kMemTest)));
        font->Reset();
        font->m_FontSize = 16;
        // This convert case is what makes the font dynamic.
        font->GetImpl().m_ConvertCase = TextRendering::kDynamicFontConvertCase;
        font->GetImpl().m_FontNames.emplace_back("DejaVu Sans");
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        texture->Reset();
        // The font refers to its texture by instance ID, so the texture needs its ID before this
        // line.
        font->m_Texture = PPtr<Texture>(texture->GetInstanceID());
        // Comes after the fields are set, so the font wakes with its size, names and texture in
        // place.
        font->AwakeFromLoad(2);
        // Both go to the front, the font last, so TearDown destroys the font before its texture.
        // Materials are appended at the back and outlive both.
        m_Objects.insert(m_Objects.begin(), texture);
        m_Objects.insert(m_Objects.begin(), font);
        return *font;
    }
    VantoEngine::TextMesh* MakeTextMesh()
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(StringNew("Sign"));
        Track(*static_cast<::GameObject*>(holder->GetNativePtr()));
        return holder->AddComponent<VantoEngine::TextMesh>();
    }
    // Settings whose population of TextApiRebuildingText rebuilds the font's texture.
    TextGenerationSettings RebuildingSettings(TextRendering::Font& font)
    {
        // Starts from the fixed settings, whose extents of 100 by 40 are far too small for this
        // text at size 90. Overflow on both axes keeps the whole text in the layout.
        TextGenerationSettings settings = FixedSettings();
        settings.font = Wrap<VantoEngine::Font>(font);
        settings.fontSize = 90;
        settings.horizontalOverflow = 1;
        settings.verticalOverflow = 1;
        return settings;
    }
    // Size, style and best fit stay at their defaults, so the cleaning finds nothing to clear and
    // logs no warning for the fixed font.
    TextGenerationSettings FixedSettings()
    {
        TextGenerationSettings settings;
        settings.font = Wrap<VantoEngine::Font>(*m_Fixed);
        settings.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
        settings.lineSpacing = 1.0f;
        settings.scaleFactor = 1.0f;
        settings.generationExtents = VantoEngine::Vector2{100.0f, 40.0f};
        return settings;
    }

    TextRendering::FontTextureDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    TextRendering::Font* m_Fixed = nullptr;
    std::vector<Object*> m_Objects;
};

// ---- Font --------------------------------------------------------------------------------------------

TEST_F(TextApiTest, ADynamicFontAnswersItsNamesSizeAndCharacters)
{
    VantoEngine::Font* font = Wrap<VantoEngine::Font>(MakeDynamicFont());
    EXPECT_TRUE(font->get_dynamic());
    EXPECT_EQ(16, font->get_fontSize());
    scriptrt::TypedArray<scriptrt::String*>* names = font->get_fontNames();
    ASSERT_NE(nullptr, names);
    ASSERT_EQ(1u, names->Length());
    EXPECT_TRUE(scriptrt::StringEquals(StringNew("DejaVu Sans"), (*names)[0]));
    EXPECT_TRUE(font->HasCharacter(u'a'));
    EXPECT_FALSE(font->HasCharacter(u'\x01')); // below the first cached character
    // MakeDynamicFont sets no default material, so there is none to return.
    EXPECT_EQ(nullptr, font->get_material());
    VantoEngine::Font* fixed = Wrap<VantoEngine::Font>(*m_Fixed);
    EXPECT_FALSE(fixed->get_dynamic());
    EXPECT_TRUE(fixed->HasCharacter(u'a'));
    EXPECT_FALSE(fixed->HasCharacter(u'\x7f'));
}

TEST_F(TextApiTest, AFontsMaterialIsItsDefaultMaterial)
{
    auto* material = static_cast<Material*>(Object::AssignNewInstanceID(VANTO_NEW(Material, kMemTest)(kMemTest)));
    material->Reset();
    m_Objects.push_back(material);
    m_Fixed->m_DefaultMaterial = PPtr<Material>(material->GetInstanceID());
    // The property must give the wrapper of the same native material, not a second one.
    EXPECT_EQ(GetOrCreateScriptingWrapper(material), Wrap<VantoEngine::Font>(*m_Fixed)->get_material());
}

TEST_F(TextApiTest, CharacterInfoIsMissingUntilTheCharactersAreRequestedInTheTexture)
{
    TextRendering::Font& native = MakeDynamicFont();
    VantoEngine::Font* font = Wrap<VantoEngine::Font>(native);
    CharacterInfo info;
    // Asking for the record does not make the glyph; the request on the next line does.
    EXPECT_FALSE(font->GetCharacterInfo(u'W', &info, 20, FontStyle::Bold));
    font->RequestCharactersInTexture(StringNew("Wide"), 20, FontStyle::Bold);
    ASSERT_TRUE(font->GetCharacterInfo(u'W', &info, 20, FontStyle::Bold));
    EXPECT_EQ(u'W', info.index);
    EXPECT_EQ(20, info.size);
    EXPECT_EQ(FontStyle::Bold, info.style);
    // The native calls take the style as a number; 1 is bold.
    EXPECT_EQ(native.GetImpl().GetCharacterAdvance(u'W', 20, 1), info.width);
    Rectf vert, uv;
    bool flipped = false;
    // Reads the same glyph straight from the engine, so the script's record is checked against the
    // source and not against fixed numbers.
    native.GetImpl().GetCharacterRenderInfo(u'W', 20, 1, vert, uv, flipped);
    EXPECT_EQ(vert.width, info.vert.get_width());
    EXPECT_EQ(uv.y, info.uv.get_y());
    EXPECT_EQ(flipped, info.flipped);
    // Another size is another glyph.
    EXPECT_FALSE(font->GetCharacterInfo(u'W', &info, 21, FontStyle::Bold));
}

// A dynamic font whose texture had to grow rebuilds it and tells the scripts once, with the font.
TEST_F(TextApiTest, AGlyphTextureRebuildReachesTheScriptsTextureRebuiltEvent)
{
    TextRendering::Font& native = MakeDynamicFont();
    VantoEngine::Font* font = Wrap<VantoEngine::Font>(native);
    // The list is global and may still hold fonts from an earlier test.
    s_TextApiRebuiltFonts.clear();
    {
        const TextApiRebuiltListener<&TextApiHeardRebuilt> listener;
        font->RequestCharactersInTexture(StringNew("a"), 16, FontStyle::Normal);
        EXPECT_TRUE(s_TextApiRebuiltFonts.empty()); // room enough: nothing rebuilt
        const std::u16string many = TextApiRebuildingText();
        font->RequestCharactersInTexture(scriptrt::StringNewUTF16(many.data(), many.size()), 90, FontStyle::Normal);
    }
    EXPECT_GT(native.GetImpl().GetTextureHeight(), 256u);
    // Comparing with a list of one checks both points at once: the event came a single time, and
    // it carried this font's own wrapper.
    EXPECT_EQ(std::vector<VantoEngine::Font*>{font}, s_TextApiRebuiltFonts);
}

TEST_F(TextApiTest, ANullFontRaisesTheEmptyNullReference)
{
    // Makes the managed object alone, with no native font behind it.
    auto* unbound = static_cast<VantoEngine::Font*>(scriptrt::ObjectNew(VantoEngine::Font::StaticClass()));
    EXPECT_EQ("System.NullReferenceException: ", Raised([&] { unbound->get_fontSize(); }));
}

// ---- TextMesh ----------------------------------------------------------------------------------------

TEST_F(TextApiTest, TheTextMeshsTextFontSizeAnchorAndColourReachItsComponent)
{
    VantoEngine::TextMesh* textMesh = MakeTextMesh();
    ASSERT_NE(nullptr, textMesh);
    auto& native = *static_cast<TextRendering::TextMesh*>(textMesh->GetNativePtr());
    textMesh->set_font(Wrap<VantoEngine::Font>(*m_Fixed));
    // Two letters lie outside ASCII, so the round trip also checks the conversion between the
    // script's string and the component's text.
    textMesh->set_text(StringNew("Gr\u00fc\u00dfe"));
    EXPECT_TRUE(scriptrt::StringEquals(StringNew("Gr\u00fc\u00dfe"), textMesh->get_text()));
    EXPECT_EQ(Wrap<VantoEngine::Font>(*m_Fixed), textMesh->get_font());
    textMesh->set_fontSize(30);
    EXPECT_EQ(30, native.GetFontSize());
    textMesh->set_anchor(8);
    EXPECT_EQ(8, native.GetAnchor());
    // Channels are clamped and rounded to bytes: 1.5 becomes 255, 0.5 * 255 = 127.5 becomes 128,
    // -1 becomes 0 and 0.25 * 255 = 63.75 becomes 64. Reading back divides by 255, so 0.5 returns
    // as 128 / 255.
    textMesh->set_color(Color{1.5f, 0.5f, -1.0f, 0.25f});
    EXPECT_EQ(ColorRGBA32(255, 128, 0, 64), native.GetColor());
    const Color colour = textMesh->get_color();
    EXPECT_EQ(1.0f, colour.r);
    EXPECT_EQ(128.0f / 255.0f, colour.g);
    EXPECT_EQ(0.0f, colour.b);
    EXPECT_EQ(64.0f / 255.0f, colour.a);
    // The mesh holds the five characters and the line end.
    EXPECT_EQ(24u, native.GetMesh()->GetVertexCount());
}

TEST_F(TextApiTest, WithoutAFontSetTheTextMeshsFontIsTheBuiltInOne)
{
    ScopedBuiltinResourcesFile builtin;
    std::string error;
    ASSERT_TRUE(builtin.Open(error)) << error;
    VantoEngine::TextMesh* textMesh = MakeTextMesh();
    ASSERT_NE(nullptr, textMesh);
    TextRendering::Font* defaultFont = TextRendering::GetBuiltinFont();
    ASSERT_NE(nullptr, defaultFont);
    EXPECT_EQ(GetOrCreateScriptingWrapper(defaultFont), textMesh->get_font());
    textMesh->set_font(Wrap<VantoEngine::Font>(*m_Fixed));
    // Setting null takes the font away again, and the getter falls back to the built-in one.
    textMesh->set_font(nullptr);
    EXPECT_EQ(GetOrCreateScriptingWrapper(defaultFont), textMesh->get_font());
    // The built-in resources close when this test returns, before TearDown runs, so the text mesh
    // that uses their font has to go first.
    DestroyGameObjects();
    TextRendering::TextMeshGenerator::Flush();
}

// ---- TextGenerator -----------------------------------------------------------------------------------

TEST_F(TextApiTest, APopulationMatchesTheEnginesOwnGeneratorAndFillsTheLists)
{
    // Lays the same text out twice, through the script API and with a native generator, and
    // compares the two. That catches swapped arguments in the long internal call as well as faults
    // in the list copies.
    const TextApiGenerator generator;
    TextGenerationSettings settings = FixedSettings();
    settings.textAnchor = VantoEngine::TextAnchor::MiddleCenter;
    settings.pivot = VantoEngine::Vector2{0.5f, 0.5f};
    ASSERT_TRUE(generator->Populate(StringNew("ab\ncd"), settings));
    TextRendering::NativeTextGenerator reference;
    TextRendering::TextGeneratorSettings native;
    // 4 is MiddleCenter, the anchor given to the script side.
    native.anchor = 4;
    native.pivot = Vector2f(0.5f, 0.5f);
    native.extents = Vector2f(100.0f, 40.0f);
    uint32_t errors = 0;
    // 5 is the length of the text, with the line break counted as one character.
    ASSERT_TRUE(reference.Populate("ab\ncd", 5, &m_Fixed->GetImpl(), native, errors));

    EXPECT_EQ(6, generator->get_characterCount());
    EXPECT_EQ(5, generator->get_characterCountVisible());
    EXPECT_EQ(2, generator->get_lineCount());
    List<UIVertex>* vertices = generator->get_verts();
    // Six slots, the line break and the end included, with four vertices each.
    ASSERT_EQ(24, vertices->Count());
    for (int32_t v = 0; v < 24; ++v)
    {
        const UIVertex& vertex = (*vertices)[v];
        EXPECT_EQ(reference.GetVertices()[v].position.x, vertex.position.x) << v;
        EXPECT_EQ(reference.GetVertices()[v].position.y, vertex.position.y) << v;
    }
    List<UICharInfo>* characters = generator->get_characters();
    ASSERT_EQ(6, characters->Count());
    EXPECT_EQ(reference.GetCharacters()[4].cursorPos.x, (*characters)[4].cursorPos.x);
    EXPECT_EQ(reference.GetCharacters()[4].cursorPos.y, (*characters)[4].cursorPos.y);
    List<UILineInfo>* lines = generator->get_lines();
    ASSERT_EQ(2, lines->Count());
    // The second line starts at 'c', index 3 after 'a', 'b' and the line break.
    EXPECT_EQ(3, (*lines)[1].startCharIdx);
    EXPECT_EQ(15, (*lines)[1].height);
    EXPECT_EQ(reference.GetLines()[1].topY, (*lines)[1].topY);
    const VantoEngine::Rect extents = generator->get_rectExtents();
    // The engine's extents come back a ten-thousandth larger than requested on both axes.
    EXPECT_FLOAT_EQ(100.0001f, extents.get_width());
    EXPECT_FLOAT_EQ(40.0001f, extents.get_height());
    // Kept for last, because measuring populates the generator again and replaces the results
    // checked above.
    EXPECT_EQ(12.0f, generator->GetPreferredWidth(StringNew("ab\ncd"), settings));
}

// Until a population completes the engine's generator holds nothing valid: no characters, no lines.
TEST_F(TextApiTest, AGeneratorWithoutACompletedPopulationCountsNoCharactersOrLines)
{
    const TextApiGenerator generator;
    EXPECT_EQ(0, generator->get_characterCount());
    EXPECT_EQ(0, generator->get_lineCount());
    TextGenerationSettings settings = FixedSettings();
    settings.font = nullptr; // reported by the scripting side, which does not ask the engine
    // The missing font is caught before the engine is called, so the count below is still 0.
    EXPECT_FALSE(generator->Populate(StringNew("abcd"), settings));
    EXPECT_EQ(0, generator->get_characterCount());
    ASSERT_TRUE(generator->Populate(StringNew("abc"), FixedSettings()));
    // Three characters and the end slot.
    EXPECT_EQ(4, generator->get_characterCount());
}

TEST_F(TextApiTest, ListCopiesKeepABackingArrayLargeEnoughAndReplaceAShortOne)
{
    const TextApiGenerator generator;
    ASSERT_TRUE(generator->Populate(StringNew("abc"), FixedSettings()));
    List<UIVertex>* large = List<UIVertex>::New();
    // Room for 1000 where 16 are needed: four slots with four vertices each. The copy should reuse
    // this array.
    large->items = scriptrt::NewArray<UIVertex>(1000);
    scriptrt::Array* array = large->items;
    const int32_t version = large->version;
    generator->GetVertices(large);
    EXPECT_EQ(array, large->items);
    EXPECT_EQ(16, large->Count());
    // The version goes up by one although the array is the same, as for any change to a list, so a
    // running enumeration can notice it.
    EXPECT_EQ(version + 1, large->version);

    // This list has been given no room, so the copy must supply an array. The new one is exactly
    // as long as the result, one line.
    List<UILineInfo>* small = List<UILineInfo>::New();
    generator->GetLines(small);
    ASSERT_NE(nullptr, small->items);
    EXPECT_EQ(1u, small->items->Length());
    EXPECT_EQ(1, small->Count());
    EXPECT_EQ("System.ArgumentException: The results list cannot be null",
              Raised([&] { generator->GetCharacters(nullptr); }));
}

TEST_F(TextApiTest, ADisposedGeneratorRaisesGetRefAndDisposingAgainIsQuiet)
{
    const TextApiGenerator generator;
    ASSERT_NE(nullptr, generator->m_NativePtr);
    generator->Dispose();
    EXPECT_EQ(nullptr, generator->m_NativePtr);
    // The finaliser disposes through the interface, so this is a second disposal; the holder's
    // destructor makes a third.
    EXPECT_EQ("nothing raised", Raised([&] { generator->Finalize(); }));
    EXPECT_EQ("System.NullReferenceException: GetRef", Raised([&] { generator->get_lineCount(); }));
    EXPECT_EQ("System.NullReferenceException: GetRef", Raised([&] { generator->get_rectExtents(); }));
}

// Glyph caching inside the population rebuilds the font texture and runs the listener, which disposes the
// generator being populated: the population ends on memory it still owns and frees it afterwards.
TEST_F(TextApiTest, AGeneratorDisposedByARebuildListenerDuringItsPopulationIsFreedAfterIt)
{
    TextRendering::Font& native = MakeDynamicFont();
    const TextApiGenerator generator;
    s_TextApiGeneratorToDispose = generator.generator;
    const std::u16string text = TextApiRebuildingText();
    // The height is noted so the test can show that the texture grew. Without a rebuild the
    // listener would not run and the checks after it would prove nothing.
    const uint32_t before = native.GetImpl().GetTextureHeight();
    {
        const TextApiRebuiltListener<&TextApiDisposeOnRebuilt> listener;
        generator->Populate(scriptrt::StringNewUTF16(text.data(), text.size()), RebuildingSettings(native));
    }
    ASSERT_GT(native.GetImpl().GetTextureHeight(), before) << "the population rebuilt the texture";
    // The disposal took effect even though it came in the middle of a population.
    EXPECT_EQ(nullptr, generator->m_NativePtr);
    EXPECT_EQ("System.NullReferenceException: GetRef", Raised([&] { generator->get_lineCount(); }));
}

// The listener's population of the same generator ends first; the outer one then finishes whole and its
// results are the ones kept.
TEST_F(TextApiTest, AGeneratorPopulatedAgainByARebuildListenerKeepsTheOuterPopulationWhole)
{
    TextRendering::Font& native = MakeDynamicFont();
    const TextApiGenerator generator;
    s_TextApiGeneratorToRepopulate = generator.generator;
    s_TextApiRepopulateSettings = RebuildingSettings(native);
    // Differs from the outer size of 90, so the inner request differs from the outer one in its
    // settings as well as its text.
    s_TextApiRepopulateSettings.fontSize = 12;
    const std::u16string text = TextApiRebuildingText();
    const uint32_t before = native.GetImpl().GetTextureHeight();
    {
        const TextApiRebuiltListener<&TextApiRepopulateOnRebuilt> listener;
        generator->Populate(scriptrt::StringNewUTF16(text.data(), text.size()), RebuildingSettings(native));
    }
    ASSERT_GT(native.GetImpl().GetTextureHeight(), before) << "the population rebuilt the texture";
    const int32_t slots = static_cast<int32_t>(text.size()) + 1;
    // 94 slots and 4 * 94 = 376 vertices belong to the outer text; the listener's "x" would give 2
    // and 8.
    EXPECT_EQ(slots, generator->get_characterCount());
    EXPECT_EQ(4 * slots, generator->get_verts()->Count());
    // The generator remembers the outer request: asking for the listener's is a new population.
    generator->Populate(StringNew("x"), s_TextApiRepopulateSettings);
    // Had the generator remembered the listener's request, this populate would have been a cache
    // hit and the count would still be 94.
    EXPECT_EQ(2, generator->get_characterCount());
    EXPECT_EQ(8, generator->get_verts()->Count());
}

// A listener cannot destroy the font whose rebuild it hears at once: the font is in use by the population (or
// the request) that rebuilt it. It is refused with the engine's message and the population ends whole.
TEST_F(TextApiTest, AFontDestroyedByItsOwnRebuildListenerIsRefusedWhileItIsInUse)
{
    TextRendering::Font& native = MakeDynamicFont();
    // Noted beforehand, so the check afterwards can look the font up by ID without first touching
    // an object that might have been destroyed.
    const int32_t fontID = native.GetInstanceID();
    const TextApiGenerator generator;
    const std::u16string text = TextApiRebuildingText();
    LogCapture log;
    {
        const TextApiRebuiltListener<&TextApiDestroyFontOnRebuilt> listener;
        // True means that no error flag was set: the refused destruction did not disturb the
        // layout.
        EXPECT_TRUE(
            generator->Populate(scriptrt::StringNewUTF16(text.data(), text.size()), RebuildingSettings(native)));
    }
    ASSERT_EQ(&native, FindObjectInRegistry(fontID));
    EXPECT_EQ(static_cast<int32_t>(text.size()) + 1, generator->get_characterCount());
    // The message carries the script's stack after its text.
    const std::vector<LogCapture::Message> messages = log.Messages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [](const LogCapture::Message& message) {
                                return message.text.starts_with("Destroying object \"\" is not allowed at this time.");
                            }));
    // The engine marks the font while it is in use. The mark has to be gone afterwards, or the
    // font could not be destroyed later.
    EXPECT_EQ(0u, native.GetHideFlags() & Object::kHideFlagDontDestroyNow)
        << "the font can be destroyed again once the population ended";
}

// A GUI text lays its text out before it draws with its material: a listener the layout runs cannot destroy
// that material under it.
TEST_F(TextApiTest, AGUITextsMaterialDestroyedByARebuildListenerWhileItsTextIsLaidOutIsRefused)
{
    TextRendering::Font& native = MakeDynamicFont();
    ::GameObject& holder = CreateGameObject("label", {"Transform", "GUIText"});
    Track(holder);
    auto& element = *static_cast<TextRendering::GUIText*>(holder.QueryComponentByType(&TypeOf::GUIText));
    const std::u16string text = TextApiRebuildingText();
    // Narrowing each character to a byte loses nothing, as the text is plain ASCII.
    const std::string ascii(text.begin(), text.end());
    element.SetText(ascii.data(), ascii.size());
    element.SetFont(native.GetInstanceID());
    element.SetFontSize(90);
    auto* material = static_cast<Material*>(Object::AssignNewInstanceID(VANTO_NEW(Material, kMemTest)(kMemTest)));
    material->Reset();
    m_Objects.push_back(material);
    const int32_t materialID = material->GetInstanceID();
    element.SetMaterial(material);
    s_TextApiMaterialToDestroy = material;
    const uint32_t before = native.GetImpl().GetTextureHeight();
    {
        const TextApiRebuiltListener<&TextApiDestroyMaterialOnRebuilt> listener;
        ShaderPassContext context;
        // Lays the text out first, which rebuilds the texture and runs the listener, and then
        // draws with the material the listener tried to destroy.
        element.RenderGUIElement(Rectf(0.0f, 0.0f, 1024.0f, 768.0f), context);
    }
    ASSERT_GT(native.GetImpl().GetTextureHeight(), before) << "the layout rebuilt the texture";
    EXPECT_EQ(material, FindObjectInRegistry(materialID));
    // The protection lasts for the drawing alone; TearDown still has to free this material.
    EXPECT_EQ(0u, material->GetHideFlags() & Object::kHideFlagDontDestroyNow);
}

TEST_F(TextApiTest, BestFitReportsTheSizeItSettledOn)
{
    TextRendering::Font& native = MakeDynamicFont();
    const TextApiGenerator generator;
    TextGenerationSettings settings = FixedSettings();
    settings.font = Wrap<VantoEngine::Font>(native);
    settings.fontSize = 40;
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 8;
    settings.resizeTextMaxSize = 40;
    // Lines may run past the width, so the height of 20 is what limits the size.
    settings.horizontalOverflow = 1;
    settings.generationExtents = VantoEngine::Vector2{100.0f, 20.0f};
    generator->Populate(StringNew("Fits"), settings);
    const int32_t size = generator->get_fontSizeUsedForBestFit();
    EXPECT_GE(size, 8);
    // Less than the requested 40 shows that the fitting really reduced the size.
    EXPECT_LT(size, 40);
    // The line of the size found fits the height; one size more does not.
    const float ascent = native.GetImpl().m_Ascent;
    // The ascent belongs to the font's own size of 16, so it is scaled by size / 16 and rounded to
    // whole units. With an ascent of 15, size 21 gives 19.69, rounded to 20, and fits; size 22
    // gives 20.63, rounded to 21, and does not. The bound of 20.0001 matches the engine's slightly
    // enlarged extents.
    EXPECT_LE(std::floor(ascent * static_cast<float>(size) / 16.0f + 0.5f), 20.0001f);
    EXPECT_GT(std::floor(ascent * static_cast<float>(size + 1) / 16.0f + 0.5f), 20.0001f);
}
} // namespace textapitests
