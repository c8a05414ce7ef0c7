// The input field's caret and selection mesh, its blink at a fixed frame step, and the pointer: presses
// that focus or place the caret, and a drag outside the text that keeps extending the selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "ScriptingAPI/Graphics/Mesh.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/InputFieldTestSupport.h"

namespace inputfieldtests
{
using VantoEngine::Vector2;
using VantoEngine::UI::InputField;

class InputFieldCaretTest : public InputFieldEngineTest
{
protected:
    void SetUp() override
    {
        InputFieldEngineTest::SetUp();
        m_Platform.emplace(PlatformScope::kWithoutKeyboard); // the caret is drawn where input is not hidden
    }
    void TearDown() override
    {
        m_Platform.reset();
        InputFieldEngineTest::TearDown();
    }
    static int32_t CaretVertices(InputField* field)
    {
        return VantoEngine::IsAlive(field->m_Mesh) ? field->m_Mesh->get_vertexCount() : -1;
    }
    // The screen point over the left part of character `index` of the field's drawn text.
    static Vector2 OverCharacter(InputField* field, int32_t index, Vector2 textOrigin)
    {
        VantoEngine::UI::Text* text = field->get_textComponent();
        VantoEngine::TextGenerator* generator = text->get_cachedTextGenerator();
        const float x = (*generator->get_characters())[index].cursorPos.x / text->get_pixelsPerUnit();
        return Vector2{textOrigin.x + x + 1.0f, textOrigin.y};
    }

    std::optional<PlatformScope> m_Platform;
};

TEST_F(InputFieldCaretTest, ARateOfZeroKeepsTheCaretVisibleWithoutARoutine)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    field->set_caretBlinkRate(0.0f);
    field->set_text(Str("ab"));
    Focus(field);
    field->set_caretPosition(2);
    for (int frame = 0; frame < 12; ++frame)
    {
        FieldFrame(field, 0.1);
        EXPECT_TRUE(field->m_CaretVisible) << frame;
        EXPECT_EQ(4, CaretVertices(field)) << frame;
    }
    EXPECT_EQ(nullptr, field->m_BlinkCoroutine);
    ASSERT_TRUE(VantoEngine::IsAlive(field->m_CaretRect));
    EXPECT_EQ(52, static_cast<int32_t>(field->m_CaretRect->get_gameObject()->get_hideFlags()));
    EXPECT_EQ("Field Input Caret", Utf8(field->m_CaretRect->get_gameObject()->get_name()));
}

TEST_F(InputFieldCaretTest, ARateOfOneShowsTheCaretForTheFirstHalfOfEachSecondAndTypingResetsThePhase)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    field->set_caretBlinkRate(1.0f);
    field->set_text(Str("ab"));
    Focus(field); // the blink phase starts here
    field->set_caretPosition(2);
    // Frames of 0.1 s; the phase flips at 0.5 and 1.0, which are not sampled.
    const auto expectPhase = [&](int frame, bool visible)
    {
        EXPECT_EQ(visible, field->m_CaretVisible) << "frame " << frame;
        EXPECT_EQ(visible ? 4 : 0, CaretVertices(field)) << "frame " << frame;
    };
    for (int frame = 1; frame <= 11; ++frame)
    {
        FieldFrame(field, 0.1);
        if (frame % 5 != 0)
            expectPhase(frame, frame % 10 < 5);
    }
    // At 0.7 of the next second (hidden) a typed character shows the caret and starts the phase again.
    FieldFrame(field, 0.1);
    FieldFrame(field, 0.1);
    FieldFrame(field, 0.1);
    FieldFrame(field, 0.1);
    FieldFrame(field, 0.1);
    FieldFrame(field, 0.1);
    expectPhase(17, false);
    QueueTyped("c");
    for (int frame = 1; frame <= 7; ++frame)
    {
        FieldFrame(field, 0.1);
        if (frame != 5)
            expectPhase(100 + frame, frame < 5);
    }
    EXPECT_EQ("abc", Utf8(field->get_text()));
}

TEST_F(InputFieldCaretTest, ASelectionDrawsOneQuadPerLineItCovers)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 120.0f}, InputField::LineType::MultiLineNewline);
    field->set_text(Str("ab\ncd\nef"));
    Focus(field); // the whole text selected
    FieldFrame(field);
    EXPECT_EQ(12, CaretVertices(field)) << "three lines, three quads";
    field->set_selectionAnchorPosition(3);
    field->set_selectionFocusPosition(5);
    field->ForceLabelUpdate();
    FieldFrame(field);
    EXPECT_EQ(4, CaretVertices(field)) << "inside one line, one quad";
    field->DeactivateInputField();
    FieldFrame(field);
    EXPECT_EQ(0, CaretVertices(field)) << "an unfocused field draws nothing";
}

TEST_F(InputFieldCaretTest, ASelectionPastTheRightEdgeStopsAtIt)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {40.0f, 60.0f}, InputField::LineType::MultiLineNewline);
    field->get_textComponent()->set_horizontalOverflow(1); // the line runs on past the rectangle
    field->set_text(Str("abcdefghij"));
    Focus(field);
    FieldFrame(field);
    ASSERT_EQ(4, CaretVertices(field));
    scriptrt::TypedArray<VantoEngine::Vector3>* vertices = field->m_Mesh->get_vertices();
    float right = -1.0f;
    for (size_t i = 0; i < vertices->Length(); ++i)
        right = std::max(right, (*vertices)[i].x);
    const float edge = field->get_textComponent()->get_rectTransform()->get_rect().get_xMax();
    EXPECT_FLOAT_EQ(edge + field->get_textComponent()->PixelAlignPoint(Vector2{0.0f, 0.0f}).x, right);
}

TEST_F(InputFieldCaretTest, APressFocusesAnUnfocusedFieldAndPlacesTheCaretInAFocusedOne)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    field->set_text(Str("hello"));
    field->set_caretPosition(3);
    FieldFrame(field);                    // the text is laid out
    const Vector2 origin{250.0f, 300.0f}; // the text's left edge at the field's middle
    field->OnPointerDown(controltests::PointerAt(m_EventSystem, OverCharacter(field, 1, origin)));
    EXPECT_EQ(field->get_gameObject(), m_EventSystem->get_selectedObject());
    EXPECT_EQ(3, field->get_selectionAnchorPosition()) << "the focusing press leaves the caret";
    EXPECT_EQ(3, field->get_selectionFocusPosition());
    FieldFrame(field);
    ASSERT_TRUE(field->get_isFocused());

    VantoEngine::UI::PointerEventData* press = controltests::PointerAt(m_EventSystem, OverCharacter(field, 2, origin));
    field->OnPointerDown(press);
    EXPECT_EQ(2, field->get_selectionAnchorPosition());
    EXPECT_EQ(2, field->get_selectionFocusPosition());
    EXPECT_TRUE(press->get_used());
}

TEST_F(InputFieldCaretTest, ADragBeyondTheRightEdgeExtendsTheSelectionOneCharacterEveryTwentiethOfASecond)
{
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {60.0f, 30.0f});
    field->set_text(Str("abcdefghijklmnopqrstuvwxyz"));
    Focus(field);
    const Vector2 origin{370.0f, 300.0f};
    VantoEngine::UI::PointerEventData* pointer =
        controltests::PointerAt(m_EventSystem, OverCharacter(field, 0, origin));
    field->OnPointerDown(pointer);
    ASSERT_EQ(0, field->get_caretPosition());
    field->OnBeginDrag(pointer);
    pointer->set_position(Vector2{460.0f, 300.0f});
    field->OnDrag(pointer);
    // The drag's first step moves one past the last character shown, at once; then one character each
    // time 0.05 s have passed, in frames of 0.03 s.
    const int32_t first = field->get_selectionFocusPosition();
    EXPECT_EQ(first, field->m_DrawEnd) << "the text scrolled to the selection's end";
    EXPECT_GT(field->m_DrawStart, 0);
    EXPECT_EQ(0, field->get_selectionAnchorPosition());
    std::vector<int32_t> positions;
    for (int frame = 0; frame < 6; ++frame)
    {
        FieldFrame(field, 0.03);
        positions.push_back(field->get_selectionFocusPosition());
    }
    EXPECT_EQ((std::vector<int32_t>{first, first + 1, first + 1, first + 2, first + 2, first + 3}), positions);

    field->OnEndDrag(pointer);
    for (int frame = 0; frame < 4; ++frame)
        FieldFrame(field, 0.03);
    EXPECT_EQ(first + 3, field->get_selectionFocusPosition()) << "the drag's end stops the scrolling";
    EXPECT_EQ(nullptr, field->m_DragCoroutine);
}
} // namespace inputfieldtests
