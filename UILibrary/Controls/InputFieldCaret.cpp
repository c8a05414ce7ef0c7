// The input field's caret and selection, drawn into a mesh of their own on a hidden caret object, the
// caret's blink, and the pointer: presses place the caret, drags select, and a drag outside the text
// keeps extending the selection.

#include <algorithm>
#include <cmath>

#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/Layout/LayoutElement.h"

namespace VantoEngine::UI
{
namespace
{
// Turns the anchor and focus indices into a caret bar or selection quads, and turns pointer
// positions back into those indices. Setters queue a rebuild through MarkGeometryAsDirty, and
// Rebuild later calls UpdateGeometry, which creates the caret object when needed and fills its
// mesh from the text's cached generator. That generator indexes the drawn part of the text, so
// drawing subtracts m_DrawStart from an index and hit testing adds it back. Two coroutines run
// beside this, one for the blink and one for drags outside the text, and both clear their stored
// handle when their loop ends so they can be started again.
constexpr float kInputFieldMultiLineDragDelay = 0.1f;
constexpr float kInputFieldSingleLineDragDelay = 0.05f;

// Base vertex for the caret and selection quads. Its uv can stay at zero because SetCaretMaterial
// binds a white texture, so callers set just the position and colour.
UIVertex InputFieldBlankVertex()
{
    UIVertex vertex = UIVertex::simpleVert();
    vertex.uv0 = Vector2{0.0f, 0.0f};
    return vertex;
}
} // namespace

// ---- Properties -----------------------------------------------------------------------------------

Color InputField::get_caretColor()
{
    // Without a custom colour the caret follows the text's colour. The stored colour also serves
    // when there is no live text component to ask.
    return m_CustomCaretColor || !IsAlive(m_TextComponent) ? m_CaretColor : m_TextComponent->get_color();
}

// The value is stored even while customCaretColor is off, but get_caretColor then keeps returning
// the text's colour as long as the text component is alive.
void InputField::set_caretColor(Color value)
{
    if (PropertySetter::SetColorIfChanged(m_CaretColor, value))
        MarkGeometryAsDirty();
}

void InputField::set_customCaretColor(bool value)
{
    if (m_CustomCaretColor == value)
        return;
    m_CustomCaretColor = value;
    MarkGeometryAsDirty();
}

void InputField::set_selectionColor(Color value)
{
    if (PropertySetter::SetColorIfChanged(m_SelectionColor, value))
        MarkGeometryAsDirty();
}

void InputField::set_caretBlinkRate(float value)
{
    // Unfocused, the new rate is just stored. Focused, a positive rate starts the blink if none
    // runs, and zero or less turns the caret steadily on; a running CaretBlink then leaves its
    // loop when it next resumes.
    if (PropertySetter::SetValueIfChanged(m_CaretBlinkRate, value) && m_AllowInput)
        SetCaretActive();
}

void InputField::set_caretWidth(int32_t value)
{
    if (PropertySetter::SetValueIfChanged(m_CaretWidth, value))
        MarkGeometryAsDirty();
}

void InputField::MarkGeometryAsDirty()
{
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
}

// True when both the anchor and the focus lie in the drawn range, with its two ends included. For
// a range of 5 to 15, an index of 15 passes and 16 fails, even if the other index is inside.
bool InputField::IsSelectionVisible()
{
    const int32_t caret = GetCaretPosition();
    const int32_t selection = GetSelectionPosition();
    return caret >= m_DrawStart && caret <= m_DrawEnd && selection >= m_DrawStart && selection <= m_DrawEnd;
}

// ---- Blink ----------------------------------------------------------------------------------------

void InputField::SetCaretVisible()
{
    if (!m_AllowInput)
        return;
    m_CaretVisible = true;
    // Restarting the phase here puts the caret at the start of its visible half, so it does not
    // vanish right after this call. The time must be set before SetCaretActive, as a newly started
    // CaretBlink measures from it.
    m_BlinkStartTime = Time::get_unscaledTime();
    SetCaretActive();
}

void InputField::SetCaretActive()
{
    if (!m_AllowInput)
        return;
    if (m_CaretBlinkRate > 0.0f)
    {
        // A non-null handle means a blink is already running, so there is one blink coroutine at a
        // time.
        if (m_BlinkCoroutine == nullptr)
            m_BlinkCoroutine = StartCoroutine(CaretBlink(this));
    }
    else
        m_CaretVisible = true;
}

// Recomputes the phase on every resume from the time since m_BlinkStartTime instead of toggling,
// so a reset start time or a new rate takes effect at the next step. It ends when focus is lost or
// the rate is no longer positive.
scriptrt::Enumerator InputField::CaretBlink(InputField* field)
{
    field->m_CaretVisible = true;
    co_yield nullptr;
    while (field->m_AllowInput && field->m_CaretBlinkRate > 0.0f)
    {
        const float period = 1.0f / field->m_CaretBlinkRate;
        // Visible during the first half of the period. A rate of 0.5 gives a period of 2 seconds:
        // 0.7 seconds after the start the caret shows, at 1.3 it is hidden, and at 2.1 the
        // remainder is 0.1 and it shows again.
        const bool visible = std::fmod(Time::get_unscaledTime() - field->m_BlinkStartTime, period) < period * 0.5f;
        if (field->m_CaretVisible != visible)
        {
            field->m_CaretVisible = visible;
            // A selection does not blink: only the caret's phase needs a redraw.
            if (!field->HasSelection())
                field->MarkGeometryAsDirty();
        }
        co_yield nullptr;
    }
    // SetCaretActive tests this handle; if it stayed set, the blink could not start again at the
    // next focus.
    field->m_BlinkCoroutine = nullptr;
}

// ---- Geometry -------------------------------------------------------------------------------------

void InputField::Rebuild(CanvasUpdatePhase phase)
{
    // Other phases are ignored, so a queued change reaches the mesh in the late pre-render phase.
    if (phase == CanvasUpdatePhase::LateBeforeRender)
        UpdateGeometry();
}

void InputField::SetCaretMaterial()
{
    m_CaretRenderer->SetMaterial(Graphic::get_defaultUIMaterial(), Texture2D::get_whiteTexture());
}

// Needs a live text component, which UpdateGeometry checks first. The object becomes a sibling of
// the text, so AlignCaretRect can copy the text's local values directly.
void InputField::CreateCaretObject()
{
    GameObject* caret =
        GameObject::New(scriptrt::StringConcat(get_gameObject()->get_name(), scriptrt::StringNew(kCaretObjectSuffix)));
    caret->set_hideFlags(static_cast<HideFlags>(kCaretHideFlags));
    caret->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
    // UI siblings draw in hierarchy order, so being first puts the caret and the selection behind
    // the text.
    caret->get_transform()->SetAsFirstSibling();
    caret->set_layer(get_gameObject()->get_layer());
    m_CaretRect = caret->AddComponent<RectTransform>();
    m_CaretRenderer = caret->AddComponent<CanvasRenderer>();
    SetCaretMaterial();
    // Keeps a layout group on the shared parent from giving the caret object a slot or counting
    // its size.
    caret->AddComponent<LayoutElement>()->set_ignored(true);
    AlignCaretRect();
}

// Rebuilds the whole caret mesh from the current state. The caret object and the mesh are made on
// first need and then reused, and made again if they have been destroyed.
void InputField::UpdateGeometry()
{
    if (!get_shouldHideMobileInput())
        return;
    if (!IsAlive(m_CaretRenderer) && IsAlive(m_TextComponent))
        CreateCaretObject();
    if (!IsAlive(m_CaretRenderer))
        return;
    if (!IsAlive(m_Mesh))
        m_Mesh = Mesh::New();
    VertexHelper* helper = VertexHelper::New();
    if (m_AllowInput && IsAlive(m_TextComponent))
    {
        const Vector2 roundingOffset = m_TextComponent->PixelAlignPoint(Vector2{0.0f, 0.0f});
        if (HasSelection())
            GenerateSelection(helper, roundingOffset);
        else
            GenerateCaret(helper, roundingOffset);
    }
    // Runs even when nothing was added: an unfocused field or a caret in its hidden phase yields
    // an empty mesh, which is what erases the previous drawing.
    helper->FillMesh(m_Mesh);
    helper->Dispose();
    m_CaretRenderer->SetMesh(m_Mesh);
}

// Gives the caret object the same rectangle and transform as the text, so positions computed in
// the text's local space can go into the caret mesh unchanged. The values are written when at
// least one of them differs.
void InputField::AlignCaretRect()
{
    if (!IsAlive(m_TextComponent) || !IsAlive(m_CaretRect))
        return;
    RectTransform* source = m_TextComponent->get_rectTransform();
    RectTransform* caret = m_CaretRect;
    if (caret->get_localPosition() != source->get_localPosition() ||
        caret->get_localRotation() != source->get_localRotation() ||
        caret->get_localScale() != source->get_localScale() || caret->get_anchorMin() != source->get_anchorMin() ||
        caret->get_anchorMax() != source->get_anchorMax() ||
        caret->get_anchoredPosition() != source->get_anchoredPosition() ||
        caret->get_sizeDelta() != source->get_sizeDelta() || caret->get_pivot() != source->get_pivot())
    {
        caret->set_localPosition(source->get_localPosition());
        caret->set_localRotation(source->get_localRotation());
        caret->set_localScale(source->get_localScale());
        caret->set_anchorMin(source->get_anchorMin());
        caret->set_anchorMax(source->get_anchorMax());
        caret->set_anchoredPosition(source->get_anchoredPosition());
        caret->set_sizeDelta(source->get_sizeDelta());
        caret->set_pivot(source->get_pivot());
    }
}

// Draws one quad at the anchor, which equals the focus here because UpdateGeometry calls this when
// there is no selection. The quad's array is kept in m_CursorVerts and refilled on later calls.
void InputField::GenerateCaret(VertexHelper* helper, Vector2 roundingOffset)
{
    if (!m_CaretVisible)
        return;
    if (m_CursorVerts == nullptr)
    {
        m_CursorVerts = scriptrt::NewArray<UIVertex>(4);
        for (size_t i = 0; i < 4; ++i)
            (*m_CursorVerts)[i] = InputFieldBlankVertex();
    }
    // Index within the drawn text: caret 12 with m_DrawStart 5 gives character 7. A caret before
    // the drawn range is held at 0.
    const int32_t p = std::max(0, GetCaretPosition() - m_DrawStart);
    TextGenerator* generator = m_TextComponent->get_cachedTextGenerator();
    if (generator == nullptr || generator->get_lineCount() == 0)
        return;
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    // Generator positions are in its own pixel scale, hence the division by pixelsPerUnit below.
    // An index past the generated characters falls back to x = 0.
    float x = p < generator->get_characterCount() ? (*generator->get_characters())[p].cursorPos.x : 0.0f;
    x /= pixelsPerUnit;
    const float rightEdge = m_TextComponent->get_rectTransform()->get_rect().get_xMax();
    if (x > rightEdge)
        x = rightEdge;
    const UILineInfo line = (*generator->get_lines())[DetermineCharacterLine(p, generator)];
    const float top = line.topY / pixelsPerUnit;
    const float height = static_cast<float>(line.height) / pixelsPerUnit;
    const Color32 color = Color32::FromColor(get_caretColor());
    const float width = static_cast<float>(m_CaretWidth);
    // The y axis points up, so the bottom is top minus height. The bar grows rightwards from x,
    // and its width is in local units, not divided by pixelsPerUnit.
    const Vector3 corners[4] = {
        {x, top - height, 0.0f}, {x + width, top - height, 0.0f}, {x + width, top, 0.0f}, {x, top, 0.0f}};
    const bool offset = roundingOffset != Vector2{0.0f, 0.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        UIVertex& vertex = (*m_CursorVerts)[i];
        vertex.color = color;
        vertex.position = corners[i];
        if (offset)
        {
            vertex.position.x += roundingOffset.x;
            vertex.position.y += roundingOffset.y;
        }
    }
    helper->AddQuad(m_CursorVerts);
    if (InputSource* source = CurrentInputSource())
    {
        float screenHeight = static_cast<float>(Screen::get_height());
        // A canvas on a display above 0 uses that display's rendering height. Display 0, or an
        // index outside the list, keeps the main screen height.
        const int32_t display =
            m_TextComponent->get_canvas() != nullptr ? m_TextComponent->get_canvas()->get_targetDisplay() : 0;
        scriptrt::TypedArray<Display*>* displays = Display::get_displays();
        if (display > 0 && displays != nullptr && static_cast<size_t>(display) < displays->Length())
            screenHeight = static_cast<float>((*displays)[static_cast<size_t>(display)]->get_renderingHeight());
        source->set_compositionCursorPos(Vector2{x, screenHeight - top});
    }
}

// Draws one quad per selected line. The walk goes over the characters from a up to but not
// including b, and closes a quad at a line's last character or at the selection's last one.
void InputField::GenerateSelection(VertexHelper* helper, Vector2 roundingOffset)
{
    int32_t a = std::max(0, GetCaretPosition() - m_DrawStart);
    int32_t b = std::max(0, GetSelectionPosition() - m_DrawStart);
    // The focus may lie before the anchor, after a leftward drag for example; sorting them lets
    // the loop run forwards.
    if (a > b)
        std::swap(a, b);
    TextGenerator* generator = m_TextComponent->get_cachedTextGenerator();
    if (generator == nullptr || generator->get_lineCount() <= 0)
        return;
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    scriptrt::List<UICharInfo>& characters = *generator->get_characters();
    scriptrt::List<UILineInfo>& lines = *generator->get_lines();
    const int32_t characterCount = generator->get_characterCount();
    int32_t line = DetermineCharacterLine(a, generator);
    int32_t lineEnd = GetLineEndPosition(generator, line);
    UIVertex vertex = InputFieldBlankVertex();
    vertex.color = Color32::FromColor(m_SelectionColor);
    int32_t start = a;
    for (int32_t i = a; i < b && i < characterCount; ++i)
    {
        // With a = 3, b = 12 and a first line ending at 7, quads close at i = 7 and i = 11,
        // covering characters 3 to 7 and 8 to 11.
        if (i != lineEnd && i + 1 != b)
            continue;
        const UICharInfo first = characters[start];
        const UICharInfo last = characters[i];
        // The line number goes up after each quad without a check against the list, so it is
        // limited here to the last line.
        const UILineInfo info = lines[std::min(line, lines.Count() - 1)];
        const float left = first.cursorPos.x / pixelsPerUnit;
        float right = (last.cursorPos.x + last.charWidth) / pixelsPerUnit;
        // A right edge beyond either side of the text rectangle is drawn at its right side: in a
        // rectangle from -50 to 50, both 63 and -80 become 50.
        if (right > rect.get_xMax() || right < rect.get_xMin())
            right = rect.get_xMax();
        const float top = info.topY / pixelsPerUnit;
        const float bottom = top - static_cast<float>(info.height) / pixelsPerUnit;
        const int32_t base = helper->get_vertexCount();
        for (const Vector2 corner :
             {Vector2{left, bottom}, Vector2{right, bottom}, Vector2{right, top}, Vector2{left, top}})
        {
            vertex.position = Vector3{corner.x + roundingOffset.x, corner.y + roundingOffset.y, 0.0f};
            helper->AddVertex(vertex);
        }
        helper->AddTriangle(base, base + 1, base + 2);
        helper->AddTriangle(base + 2, base + 3, base);
        // The next quad begins with the first character of the following line, so start, line and
        // lineEnd must move on together.
        start = i + 1;
        ++line;
        lineEnd = GetLineEndPosition(generator, line);
    }
}

// ---- Pointer --------------------------------------------------------------------------------------

bool InputField::MayDrag(PointerEventData* eventData)
{
    return IsActive() && CanInteract() && RequireEventData(eventData)->get_button() == PointerButton::Left &&
           IsAlive(m_TextComponent) && m_Keyboard == nullptr;
}

// Returns -1 above the first line and the line count below the last, and leaves those cases to the
// caller. A single-line field gives 0 for every height.
int32_t InputField::GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator)
{
    if (!get_multiLine())
        return 0;
    const float y = pos.y * m_TextComponent->get_pixelsPerUnit();
    float lastBottom = 0.0f;
    scriptrt::List<UILineInfo>& lines = *generator->get_lines();
    const int32_t count = generator->get_lineCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const float top = lines[i].topY;
        const float bottom = top - static_cast<float>(lines[i].height);
        if (y > top)
        {
            // Above this line: in the gap, the nearer of the two lines.
            const float leading = top - lastBottom;
            // The leading is negative in a gap between lines. With the upper line ending at -20
            // and this one starting at -24 it is -4, so the border is -22: y = -21 picks the upper
            // line and y = -23 this one.
            return y > top - 0.5f * leading ? i - 1 : i;
        }
        if (y > bottom)
            return i;
        lastBottom = bottom;
    }
    return count;
}

// Finds the caret slot nearest to a point in the text's local space, as an index into the drawn
// text. Points above the text give 0, and points below it give the visible character count.
int32_t InputField::GetCharacterIndexFromPosition(Vector2 pos)
{
    TextGenerator* generator = m_TextComponent->get_cachedTextGenerator();
    if (generator->get_lineCount() == 0)
        return 0;
    const int32_t line = GetUnclampedCharacterLineFromPosition(pos, generator);
    if (line < 0)
        return 0;
    const int32_t visible = generator->get_characterCountVisible();
    if (line >= generator->get_lineCount())
        return visible;
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    scriptrt::List<UICharInfo>& characters = *generator->get_characters();
    const int32_t start = (*generator->get_lines())[line].startCharIdx;
    const int32_t end = GetLineEndPosition(generator, line);
    for (int32_t i = start; i < end && i < visible; ++i)
    {
        const UICharInfo info = characters[i];
        const float left = info.cursorPos.x / pixelsPerUnit;
        const float toLeft = pos.x - left;
        const float toRight = left + info.charWidth / pixelsPerUnit - pos.x;
        // The nearer side of the character wins. For a left edge at 10 and a width of 8, x = 13
        // gives 3 against 5 and returns i, while x = 15 gives 5 against 3 and moves on to the next
        // character. A point left of the line returns its first character.
        if (toLeft < toRight)
            return i;
    }
    return end;
}

int32_t InputField::LocalIndexOf(PointerEventData* eventData)
{
    Vector2 local{};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        m_TextComponent->get_rectTransform(), eventData->get_position(), eventData->get_pressCamera(), &local);
    // Back from an index in the drawn text to one in the whole text: hit 4 with m_DrawStart 5
    // gives 9.
    return GetCharacterIndexFromPosition(local) + m_DrawStart;
}

void InputField::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    if (EventSystem* system = EventSystem::get_current(); IsAlive(system))
        system->SetSelectedGameObject(get_gameObject(), eventData);
    // Read before the base class handles the press, so that whatever the press itself changes does
    // not count as earlier focus.
    const bool hadFocus = m_AllowInput;
    Selectable::OnPointerDown(eventData);
    // With an on-screen keyboard supported but not active, the press goes to OnSelect, and the
    // caret placement, label update and Use below are skipped.
    if (TouchScreenKeyboard::get_isSupported() && (m_Keyboard == nullptr || !m_Keyboard->get_active()))
    {
        OnSelect(eventData);
        return;
    }
    // The press that focuses leaves the caret where activation put it.
    if (hadFocus)
    {
        const int32_t index = LocalIndexOf(eventData);
        // Setting both indices to the same place drops any selection and makes this point the
        // anchor for a following drag.
        SetSelectionPositionInternal(index);
        SetCaretPositionInternal(index);
    }
    UpdateLabel();
    eventData->Use();
}

void InputField::OnBeginDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        m_UpdateDrag = true;
}

void InputField::OnEndDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        m_UpdateDrag = false;
}

// Moves the focus alone, so the selection stretches from the anchor set earlier. It also refreshes
// the out-of-bounds flag that MouseDragOutsideRect tests before each step.
void InputField::OnDrag(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    SetSelectionPositionInternal(LocalIndexOf(eventData));
    MarkGeometryAsDirty();
    m_DragPositionOutOfBounds = !RectTransformUtility::RectangleContainsScreenPoint(
        m_TextComponent->get_rectTransform(), eventData->get_position(), eventData->get_pressCamera());
    // The handle check prevents a second coroutine, which would double the scrolling speed.
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
        m_DragCoroutine = StartCoroutine(MouseDragOutsideRect(this, eventData));
    eventData->Use();
}

// Extends the selection while the pointer rests outside the text and sends no drag events. It
// rereads the position from the same event data on each step, and stops once the drag ends, the
// pointer is back inside or the text is gone.
scriptrt::Enumerator InputField::MouseDragOutsideRect(InputField* field, PointerEventData* eventData)
{
    while (field->m_UpdateDrag && field->m_DragPositionOutOfBounds && IsAlive(field->m_TextComponent))
    {
        RectTransform* textRect = field->m_TextComponent->get_rectTransform();
        Vector2 local{};
        RectTransformUtility::ScreenPointToLocalPointInRectangle(textRect, eventData->get_position(),
                                                                 eventData->get_pressCamera(), &local);
        const Rect rect = textRect->get_rect();
        const bool multiLine = field->get_multiLine();
        if (multiLine)
        {
            // Multi-line fields react to the vertical direction alone; a pointer beside the text
            // moves nothing, though the loop keeps waiting.
            if (local.y > rect.get_yMax())
                field->MoveUp(true, true);
            else if (local.y < rect.get_yMin())
                field->MoveDown(true, true);
        }
        else
        {
            if (local.x < rect.get_xMin())
                field->MoveLeft(true, false);
            else if (local.x > rect.get_xMax())
                field->MoveRight(true, false);
        }
        field->UpdateLabel();
        // Waits in real time, so a paused time scale does not stop the scrolling. A single-line
        // field takes a step about every 0.05 seconds, at most 20 characters a second.
        co_yield WaitRealtimeSeconds::New(multiLine ? kInputFieldMultiLineDragDelay : kInputFieldSingleLineDragDelay);
    }
    field->m_DragCoroutine = nullptr;
}

// Maps a screen point into the text's local space. Without a live canvas the point comes back
// unchanged, and a canvas not in mode 0 that has no live camera gives (0, 0).
Vector2 InputField::ScreenToLocal(Vector2 screen)
{
    Canvas* canvas = IsAlive(m_TextComponent) ? m_TextComponent->get_canvas() : nullptr;
    if (!IsAlive(canvas))
        return screen;
    Transform* transform = m_TextComponent->get_transform();
    Vector3 local{};
    // Mode 0 is the screen-space overlay, where world units are screen pixels, so the point can be
    // transformed directly. In other modes a camera ray is intersected with the plane of the text.
    if (static_cast<int32_t>(canvas->get_renderMode()) == 0)
        local = transform->InverseTransformPoint(Vector3{screen.x, screen.y, 0.0f});
    else if (Camera* camera = canvas->get_worldCamera(); IsAlive(camera))
    {
        const Ray ray = camera->ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f});
        const Plane plane = Plane::FromNormalPoint(transform->get_forward(), transform->get_position());
        float distance = 0.0f;
        plane.Raycast(ray, &distance);
        local = transform->InverseTransformPoint(ray.GetPoint(distance));
    }
    return Vector2{local.x, local.y};
}
} // namespace VantoEngine::UI
