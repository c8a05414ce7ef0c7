// What an input field puts on screen: a 64 x 64 overlay canvas drawn by the engine on OpenGL ES (Mesa
// headless), a field over a DejaVu text at 16, typed into without an on-screen keyboard. The caret column
// stands where the text generator places the next character, and a selection fills its character's cell
// behind the glyph. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/InputFieldTestSupport.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace inputfieldpixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Color;
using VantoEngine::UI::InputField;

constexpr float kFieldLeft = 8.0f;
constexpr float kFieldBottom = 20.0f;
constexpr PixelRGB kCaretRed{255, 0, 0};
constexpr PixelRGB kSelectionGreen{0, 255, 0};

class InputFieldPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    InputFieldPixelTest() : UIPixelTest("InputFieldPixelTests.dll", 64, 64) {}
    void SetUp() override
    {
        UIPixelTest::SetUp();
        m_Input = std::make_unique<eventsystemtests::EngineInputScope>();
        m_Platform.emplace(inputfieldtests::PlatformScope::kWithoutKeyboard);
    }
    void TearDown() override
    {
        if (m_Pixels.Valid())
        {
            // The texts leave the font before it goes, the font's material before its shader.
            DestroyGameObjects();
            for (::Object* object : m_FontObjects)
                DestroyAndFreeObject(object);
        }
        UIPixelTest::TearDown();
        VantoEngine::UI::EventSystem::set_current(nullptr);
        m_Platform.reset();
        m_Input.reset();
    }

    // A focused field over a 48 x 24 text at (8, 20), its caret red and always shown.
    InputField* FocusedField()
    {
        TextRendering::InitializeFontEngine();
        GetGraphicsCaps().usesCPUFontTextureUpdates = true;
        TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
        m_FontObjects = pixelFont.objects;
        m_EventSystem = AddBehaviour<VantoEngine::UI::EventSystem>(MakeRectObject("EventSystem"));

        VantoEngine::GameObject* holder = Place("Field", m_Canvas->get_gameObject(), kFieldLeft, kFieldBottom, 48, 24);
        VantoEngine::GameObject* label = MakeRectObject("Text", holder);
        auto* rect = static_cast<VantoEngine::RectTransform*>(label->get_transform());
        rect->set_anchorMin({0.0f, 0.0f});
        rect->set_anchorMax({1.0f, 1.0f});
        rect->set_sizeDelta({0.0f, 0.0f});
        rect->set_pivot({0.0f, 0.0f});
        m_Text = AddBehaviour<VantoEngine::UI::Text>(label);
        m_Text->set_font(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
        m_Text->set_fontSize(16);
        m_Text->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
        auto* field = AddBehaviour<InputField>(holder);
        field->set_enabled(false);
        field->set_textComponent(m_Text);
        field->set_enabled(true);
        field->set_customCaretColor(true);
        field->set_caretColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
        field->set_selectionColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
        field->set_caretBlinkRate(0.0f);
        m_EventSystem->SetSelectedGameObject(holder);
        static_cast<::NovaBehaviour*>(field->GetNativePtr())->LateUpdate(); // the activation
        EXPECT_TRUE(field->get_isFocused());
        return field;
    }
    // Character `index`'s cell in the drawn text, in screen pixels.
    float CursorX(int32_t index)
    {
        return kFieldLeft +
               (*m_Text->get_cachedTextGenerator()->get_characters())[index].cursorPos.x / m_Text->get_pixelsPerUnit();
    }
    float Advance(int32_t index)
    {
        return (*m_Text->get_cachedTextGenerator()->get_characters())[index].charWidth / m_Text->get_pixelsPerUnit();
    }
    VantoEngine::UILineInfo Line() { return (*m_Text->get_cachedTextGenerator()->get_lines())[0]; }
    // The pixel column whose centre a quad starting at `x` one unit wide covers.
    static int Column(float x) { return static_cast<int>(std::floor(x + 0.5f)); }

    std::unique_ptr<eventsystemtests::EngineInputScope> m_Input;
    std::optional<inputfieldtests::PlatformScope> m_Platform;
    std::vector<::Object*> m_FontObjects;
    VantoEngine::UI::EventSystem* m_EventSystem = nullptr;
    VantoEngine::UI::Text* m_Text = nullptr;
};

TEST_F(InputFieldPixelTest, TheCaretColumnStandsWhereTheGeneratorPutsTheNextCharacter)
{
    VANTO_START_UI_PIXEL_DEVICE();
    InputField* field = FocusedField();
    field->Append(u'a');
    field->Append(u'b');
    ASSERT_EQ("ab", scriptrt::StringToUTF8(field->get_text()));
    field->ForceLabelUpdate(); // as the key pass does once its keys are in
    Draw();
    const VantoEngine::UILineInfo line = Line();
    const int middle = static_cast<int>(kFieldBottom + line.topY - static_cast<float>(line.height) * 0.5f);
    const int caret = Column(CursorX(2));
    ExpectPixel(caret, middle, kCaretRed, 1, "the caret after b");
    ExpectPixel(caret + 3, middle, uilibrarytests::kUIPixelBackground, 0, "right of the caret");
}

TEST_F(InputFieldPixelTest, ASelectionFillsItsCharactersCellBehindTheGlyphAndNothingElse)
{
    VANTO_START_UI_PIXEL_DEVICE();
    InputField* field = FocusedField();
    field->Append(u'a');
    field->Append(u'b');
    field->set_selectionAnchorPosition(1);
    field->set_selectionFocusPosition(2);
    field->ForceLabelUpdate();
    Draw();
    // The text was the frame's only graphic: its glyph quads are in the worker mesh, in its own space.
    const auto& mesh = *static_cast<::Mesh*>(VantoEngine::UI::Graphic::get_workerMesh()->GetNativePtr());
    const std::vector<TextRendering::DrawnTextGlyph> glyphs =
        TextRendering::DrawnTextGlyphs(mesh, [](Vector3f v) { return Vector2f(kFieldLeft + v.x, kFieldBottom + v.y); });
    ASSERT_EQ(2u, glyphs.size());
    const VantoEngine::UILineInfo line = Line();
    const float top = kFieldBottom + line.topY;
    const float bottom = top - static_cast<float>(line.height);
    const float left = CursorX(1);
    const float right = CursorX(1) + Advance(1);
    int selected = 0;
    int behindGlyph = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float cx = float(x) + 0.5f;
            const float cy = float(y) + 0.5f;
            bool inGlyph = false;
            for (const TextRendering::DrawnTextGlyph& g : glyphs)
                inGlyph = inGlyph || (cx >= g.x0 && cx <= g.x1 && cy >= g.y0 && cy <= g.y1);
            const bool inSelection = cx > left && cx < right && cy > bottom && cy < top;
            if (inSelection && !inGlyph)
            {
                ExpectPixel(x, y, kSelectionGreen, 1, "the selection");
                ++selected;
            }
            else if (inSelection && m_Pixels.Pixel(x, y).g == 255)
                ++behindGlyph; // the glyph's cell shows the selection where it has no ink
            const bool nearSelection = cx > left - 1.0f && cx < right + 1.0f && cy > bottom - 1.0f && cy < top + 1.0f;
            if (!nearSelection && !inGlyph)
                ExpectPixel(x, y, uilibrarytests::kUIPixelBackground, 0, "outside the selection and the glyphs");
        }
    EXPECT_GT(selected, 5) << "the cell above the b's glyph";
    EXPECT_GT(behindGlyph, 0) << "the selection is drawn behind the b";
}
} // namespace inputfieldpixeltests
