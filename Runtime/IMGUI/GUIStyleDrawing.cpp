/*
 * Paints a GUI style as a background, then an image and a text laid out inside its content
 * rectangle. DrawControl turns the mouse, hot control and keyboard focus of the display state into
 * flags for Draw, which culls, picks a look, and hands it to DrawBackground and DrawContent.
 * DrawWithTextSelection takes the same path without culling and puts the selection, cursor or
 * underline between the two, so that text lies on top. These steps share one clip matrix: a step
 * that narrows it sets it back to the visible rectangle before it ends, because later quads use
 * whatever was set last.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Interfaces/ITextRendering.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDrawing.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleSupport.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace
{
// A look counts only while its background ID resolves to a texture; GetStyleState passes over
// hover, focused and active looks that fail this.
bool HasGUIBackground(const GUIStyleState& look)
{
    return ResolveGUITexture(look.background.instanceID) != nullptr;
}

// Only alpha changes: an alpha of 0.8 becomes 0.4 on a disabled GUI, while red, green and blue
// stay as they were.
ColorRGBAf HalvedWhenDisabled(const GUIDisplayState& state, ColorRGBAf colour)
{
    if (state.enabled == 0)
        colour.a *= 0.5f;
    return colour;
}

// The two fractions of an anchor (0, 0.5 or 1 for the left, centre, right column and the upper, middle,
// lower row); both 0 outside 0 to 8.
Vector2f GUIAnchorFractions(int32_t anchor)
{
    if (anchor < 0 || anchor > 8)
        return Vector2f(0.0f, 0.0f);
    // Anchor 5 gives 5 % 3 = 2 and 5 / 3 = 1, so (1, 0.5): right column, middle row.
    return Vector2f(float(anchor % 3) * 0.5f, float(anchor / 3) * 0.5f);
}

// The rectangle a style draws in: a fixed size replaces the given one, edges on whole pixels.
Rectf GUIStyleDrawRect(const GUIStyle& style, const Rectf& rect, float& right, float& bottom)
{
    const float x = RoundGUIPixel(rect.x);
    const float y = RoundGUIPixel(rect.y);
    // The far edges are rounded rather than the size, so neighbours that share an edge before
    // rounding still share it afterwards. With rounding to the nearest pixel, x 10.4 and width
    // 20.4 give edges 10 and 31, a width of 21. A fixed size of 0 means the size is not fixed.
    right = RoundGUIPixel((style.m_FixedWidth != 0.0f ? style.m_FixedWidth : rect.width) + rect.x);
    bottom = RoundGUIPixel((style.m_FixedHeight != 0.0f ? style.m_FixedHeight : rect.height) + rect.y);
    return Rectf(x, y, right - x, bottom - y);
}

// `rect` cut to `limit`; its size never below 0.
Rectf CutGUIRect(const Rectf& rect, const Rectf& limit)
{
    const float x = std::max(rect.x, limit.x);
    const float y = std::max(rect.y, limit.y);
    const float right = std::min(rect.GetXMax(), limit.GetXMax());
    const float bottom = std::min(rect.GetYMax(), limit.GetYMax());
    // Rectangles that do not meet would give a negative size: 0 to 10 cut to 20 to 30 has x 20 and
    // right 10, so the width becomes 0 instead of -10.
    return Rectf(x, y, std::max(right - x, 0.0f), std::max(bottom - y, 0.0f));
}

bool MouseInGUIRect(const GUIDisplayState& state, const Rectf& rect)
{
    return rect.Contains(state.event->mousePosition);
}

// One quad of selection, underline or cursor: the white texture through the clip material.
void DrawGUISelectionQuad(const Rectf& rect, const ColorRGBAf& colour)
{
    DrawGUITexture(rect, GetBuiltinTextures().GetWhiteTexture(), GUIColorBytes(colour), GetGUIClipMaterial(), -1);
}
} // namespace

// Works from sizes alone and draws nothing. The image is first scaled to the room the text leaves,
// then the box around both is placed by the alignment, then each part is placed within that box.
// Text is never scaled. A part of width 0 gets no rectangle of its own, which DrawContent
// recognises by its zero width.
GUIStyleContentLayout GUIStyle::LayOutContent(const Rectf& c, Vector2f imageSize, Vector2f textSize) const
{
    GUIStyleContentLayout layout;
    float iw = imageSize.x;
    float ih = imageSize.y;
    const float tw = textSize.x;
    const float th = textSize.y;
    const auto scaleImage = [&](float scale)
    {
        // Width and height are rounded separately, so the image covers whole pixels even if its
        // proportions shift slightly.
        iw = RoundGUIPixel(iw * scale);
        ih = RoundGUIPixel(ih * scale);
    };
    Vector2f& total = layout.total;
    switch (m_ImagePosition)
    {
    case kGUIImageLeft:
        // The test also avoids dividing by a width of 0. A 40 x 40 image in a 100 x 20 content
        // rectangle beside text 40 wide gets min(20 / 40, 60 / 40) = 0.5 and is drawn at 20 x 20.
        if (iw > 0.0f)
            scaleImage(ClampGUIScale(std::min(c.height / ih, (c.width - tw) / iw)));
        total = Vector2f(iw + tw, std::max(ih, th));
        break;
    case kGUIImageAbove:
        // Here the text takes height from the image instead of width.
        if (iw > 0.0f)
            scaleImage(ClampGUIScale(std::min(c.width / iw, (c.height - th) / ih)));
        total = Vector2f(std::max(iw, tw), ih + th);
        break;
    case kGUIImageOnly:
        // The cap of 1 keeps a small image at its own size: 16 x 16 in 64 x 32 gives min(2, 4, 1)
        // = 1.
        if (iw > 0.0f)
            scaleImage(std::min(std::min(c.height / ih, c.width / iw), 1.0f));
        total = Vector2f(iw, ih);
        break;
    case kGUITextOnly:
        total = Vector2f(tw, th);
        break;
    default:
        return layout;
    }
    const Vector2f fraction = GUIAnchorFractions(m_Alignment);
    // The fraction is applied to the spare room, which is negative when the content is too large.
    // Centred content 120 wide in 100 starts 10 pixels to the left and sticks out equally on both
    // sides.
    const float ox = RoundGUIPixel(m_ContentOffset.x + c.x + fraction.x * (c.width - total.x));
    const float oy = RoundGUIPixel(m_ContentOffset.y + c.y + fraction.y * (c.height - total.y));
    switch (m_ImagePosition)
    {
    case kGUIImageLeft:
        // The lower of image and text is centred on the taller: with a total height of 20, text 14
        // high starts 3 pixels down.
        if (iw > 0.0f)
            layout.image = Rectf(ox, oy + (total.y - ih) * 0.5f, iw, ih);
        // The one-pixel gap exists only beside an image. It is not part of total, so neither the
        // alignment nor the overflow test in DrawContent counts it.
        if (tw > 0.0f)
            layout.text = Rectf(iw > 0.0f ? ox + iw + 1.0f : ox, oy + (total.y - th) * 0.5f, tw, th);
        break;
    case kGUITextOnly:
        if (tw > 0.0f)
            layout.text = Rectf(ox, oy, tw, th);
        break;
    default: // above, or the image alone
        if (iw > 0.0f)
            layout.image = Rectf(RoundGUIPixel(ox + (total.x - iw) * 0.5f), oy, iw, ih);
        if (m_ImagePosition == kGUIImageAbove && tw > 0.0f)
            layout.text = Rectf(RoundGUIPixel(ox + (total.x - tw) * 0.5f), oy + ih, tw, th);
        break;
    }
    return layout;
}

// Later choices override earlier ones: hover, then focused, then active. The result refers to a
// member of this style, so it must not outlive the style.
const GUIStyleState& GUIStyle::GetStyleState(const GUIDisplayState& state, bool isHover, bool isActive, bool on,
                                             bool hasKeyboardFocus) const
{
    const GUIStyleState& hover = on ? m_OnHover : m_Hover;
    const GUIStyleState& focused = on ? m_OnFocused : m_Focused;
    const GUIStyleState& active = on ? m_OnActive : m_Active;
    const GUIStyleState* chosen = isHover && HasGUIBackground(hover) ? &hover : nullptr;
    if (hasKeyboardFocus)
    {
        // A focused control without a focused background takes the hover look, even when the mouse
        // is elsewhere.
        if (HasGUIBackground(focused))
            chosen = &focused;
        else if (HasGUIBackground(hover))
            chosen = &hover;
    }
    // Active also needs hover, so a pressed control loses its active look once the mouse leaves
    // it.
    if (isHover && isActive && HasGUIBackground(active))
        chosen = &active;
    // A disabled GUI drops whatever was chosen above.
    if (state.enabled != 0 && chosen != nullptr && HasGUIBackground(*chosen))
        return *chosen;
    // m_Normal is returned even without a background, since its text colour is still needed.
    return on && HasGUIBackground(m_OnNormal) ? m_OnNormal : m_Normal;
}

void GUIStyle::Draw(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, bool isHover,
                    bool isActive, bool on, bool hasKeyboardFocus) const
{
    float right = 0.0f;
    float bottom = 0.0f;
    const Rectf drawn = GUIStyleDrawRect(*this, rect, right, bottom);
    // Only vertical culling: a style to either side still draws.
    const Rectf& visible = state.clipStack.GetVisibleRect();
    // Both comparisons are strict, so a style that merely touches the visible rectangle is drawn.
    if (bottom < visible.y || drawn.y > visible.GetYMax())
        return;
    // Without the shared permission hover is false, which rules out the active look as well.
    const GUIStyleState& look =
        GetStyleState(state, isHover && state.shared->hoverAllowed, isActive, on, hasKeyboardFocus);
    DrawBackground(state, drawn, look);
    DrawContent(state, drawn, content, look);
}

void GUIStyle::DrawBackground(GUIDisplayState& state, const Rectf& rect, const GUIStyleState& look) const
{
    // Set before the texture is looked up, so the visible rectangle is the current clip afterwards
    // even if the look has no background.
    SetGUIClipTextureMatrix(state.clipStack.GetVisibleRect());
    Texture* background = ResolveGUITexture(look.background.instanceID);
    if (background == nullptr)
        return;
    const ColorRGBAf colour = HalvedWhenDisabled(state, state.color * state.backgroundColor);
    // Offsets are added as floats: an int sum may overflow.
    const Rectf grown(rect.x - float(m_Overflow.left), rect.y - float(m_Overflow.top),
                      rect.width + float(m_Overflow.left) + float(m_Overflow.right),
                      rect.height + float(m_Overflow.top) + float(m_Overflow.bottom));
    DrawGUITextureClipped(grown, background, colour, m_Border.left, m_Border.right, m_Border.top, m_Border.bottom);
}

void GUIStyle::DrawContent(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content,
                           const GUIStyleState& look) const
{
    // The look's text colour tints the text but not the image; contentColor tints both.
    const ColorRGBAf textColour = HalvedWhenDisabled(state, look.textColor * state.color * state.contentColor);
    const ColorRGBAf imageColour = HalvedWhenDisabled(state, state.color * state.contentColor);
    const Rectf c = GetContentRect(rect);

    TextRendering::TextMeshGenerator* generator = nullptr;
    // With no text to show the generator stays null, the text size is 0 and the text step below is
    // skipped.
    if (m_ImagePosition != kGUIImageOnly && content.text.GetLength() > 0)
    {
        // The colour has to go in here, as DrawGUIText takes none.
        const ColorRGBA32 textBytes = GUIColorBytes(textColour);
        generator = MakeTextGenerator(&state, rect, content, &textBytes);
    }
    const Vector2f textSize = generator != nullptr ? generator->GetExtents().GetSize() : Vector2f(0.0f, 0.0f);
    Texture* image = m_ImagePosition != kGUITextOnly ? ResolveGUITexture(content.image) : nullptr;

    const GUIStyleContentLayout layout = LayOutContent(c, GUITextureSize(image), textSize);
    const Vector2f& total = layout.total;

    const Rectf& visible = state.clipStack.GetVisibleRect();
    Rectf clip = visible;
    // The clip is narrowed only if the style clips text and the content really exceeds its
    // rectangle on some side.
    const bool narrowed = m_TextClipping != 0 && (total.x > c.width || total.y > c.height);
    if (narrowed)
    {
        const Vector2f offset = m_ContentOffset + clipOffset;
        // The offsets are applied before the cut, so the result cannot reach outside the visible
        // rectangle.
        clip = CutGUIRect(Rectf(c.x + offset.x, c.y + offset.y, c.width, c.height), visible);
        // The matrix has not been changed yet, so there is nothing to restore.
        if (clip.IsEmpty())
            return;
    }
    SetGUIClipTextureMatrix(clip);
    if (generator != nullptr && layout.text.width != 0.0f)
        DrawGUIText(GetGUIStyleFont(*this), layout.text, *generator);
    if (image != nullptr && layout.image.width != 0.0f)
        DrawGUITextureClipped(layout.image, image, imageColour, 0, 0, 0, 0);
    if (narrowed)
        SetGUIClipTextureMatrix(visible);
}

void GUIStyle::DrawControl(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, int32_t controlID,
                           bool on) const
{
    const int32_t hot = state.shared->hotControl;
    const bool inside = MouseInGUIRect(state, rect);
    const bool insideClip = inside && state.clipStack.IsMouseInsideTopClip();
    bool hover = false;
    if (insideClip)
    {
        // Set for a control under the mouse even while another one is hot and hover stays false.
        state.mouseUsed = 1;
        // With control 7 hot, only control 7 can hover; with 0, meaning none is hot, whichever
        // control is under the mouse does.
        hover = controlID == hot || hot == 0;
    }
    const bool enabled = state.enabled != 0;
    const bool keyboardFocus = controlID == state.keyboardControl && enabled && state.keyboardFocusAllowed != 0;
    Draw(state, rect, content, hover, controlID == hot && inside && enabled, on, keyboardFocus);
    if (content.tooltip.GetLength() == 0)
        return;
    // A hot control keeps its tooltip even after the mouse has left it.
    if (controlID == hot || insideClip)
        state.SetMouseTooltip(&content.tooltip);
    if (keyboardFocus)
        state.SetKeyboardTooltip(&content.tooltip);
}

void GUIStyle::DrawWithTextSelection(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content,
                                     bool isHover, bool isActive, bool on, bool hasKeyboardFocus,
                                     bool drawAsComposition, int32_t firstIndex, int32_t lastIndex,
                                     const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    // The size is rounded by itself here, not as the difference of rounded edges as in Draw.
    const Rectf drawn(RoundGUIPixel(rect.x), RoundGUIPixel(rect.y),
                      RoundGUIPixel(m_FixedWidth != 0.0f ? m_FixedWidth : rect.width),
                      RoundGUIPixel(m_FixedHeight != 0.0f ? m_FixedHeight : rect.height));
    const GUIStyleState& look = GetStyleState(state, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, drawn, look);
    if (hasKeyboardFocus)
    {
        if (drawAsComposition)
        {
            DrawCompositionUnderline(state, drawn, content, look, firstIndex, lastIndex);
            // Equal indices make DrawSelection draw a cursor, here at the end of the composition.
            DrawSelection(state, drawn, content, lastIndex, lastIndex, cursorColor, selectionColor);
        }
        else
            DrawSelection(state, drawn, content, firstIndex, lastIndex, cursorColor, selectionColor);
    }
    DrawContent(state, drawn, content, look);
}

namespace
{
// The rectangle selections and underlines are clipped to, made current; the visible one when it returns
// false (the caller restores the visible rectangle after a narrowed one).
Rectf PrepareGUISelectionClip(const GUIStyle& style, GUIDisplayState& state, const Rectf& rect, bool& narrowed)
{
    const Rectf& visible = state.clipStack.GetVisibleRect();
    SetGUIClipTextureMatrix(visible);
    Rectf clip = style.GetContentRect(rect);
    // Narrowed whenever the style clips text, without the check for overflowing content that
    // DrawContent makes.
    narrowed = style.m_TextClipping != 0;
    if (narrowed)
    {
        clip = CutGUIRect(clip, visible);
        const Vector2f offset = style.m_ContentOffset + style.clipOffset;
        clip.x += offset.x;
        clip.y += offset.y;
        SetGUIClipTextureMatrix(clip);
    }
    return clip;
}

// Where the cursor before character `index` is drawn, without the clip offset.
Vector2f GUISelectionPoint(const GUIStyle& style, const Rectf& rect, const GUIContentData& content, int32_t index)
{
    return style.GetCursorPixelPosition(rect, content, index) - style.clipOffset;
}
} // namespace

// The indices may come in either order; equal ones mean a cursor instead of a selection.
void GUIStyle::DrawSelection(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, int32_t first,
                             int32_t last, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    if (state.enabled == 0)
        return;
    bool narrowed = false;
    const Rectf c = PrepareGUISelectionClip(*this, state, rect, narrowed);
    const float lineHeight = GetLineHeight();
    if (first == last)
    {
        const Vector2f at = GUISelectionPoint(*this, rect, content, first);
        float x = at.x;
        // A cursor after the last character that touches the right edge stays visible.
        if (first == content.text.GetLength() && x >= rect.GetXMax())
            x -= 1.0f;
        DrawGUISelectionQuad(Rectf(x, at.y, 1.0f, lineHeight), cursorColor * state.color);
    }
    else
    {
        const ColorRGBAf colour = selectionColor * state.color;
        const Vector2f s = GUISelectionPoint(*this, rect, content, std::min(first, last));
        const Vector2f e = GUISelectionPoint(*this, rect, content, std::max(first, last));
        // On a single line the extra pixel includes the end column: from x 0 to 12 the quad is 13
        // wide.
        if (s.y == e.y)
            DrawGUISelectionQuad(Rectf(s.x, s.y, e.x - s.x + 1.0f, lineHeight), colour);
        else
        {
            DrawGUISelectionQuad(Rectf(s.x, s.y, c.GetXMax() - s.x, lineHeight), colour);
            // The full lines between the first and the last. With lines of 15, an end 45 below the
            // start leaves 30, two lines; an end on the very next line leaves 0.
            DrawGUISelectionQuad(Rectf(c.x, s.y + lineHeight, c.width, e.y - s.y - lineHeight), colour);
            // An end at the start of a line selects nothing there, so the one-pixel strip is left
            // out.
            if (e.x != c.x)
                DrawGUISelectionQuad(Rectf(c.x, e.y, e.x - c.x + 1.0f, lineHeight), colour);
        }
    }
    if (narrowed)
        SetGUIClipTextureMatrix(state.clipStack.GetVisibleRect());
}

void GUIStyle::DrawCompositionUnderline(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content,
                                        const GUIStyleState& look, int32_t first, int32_t last) const
{
    if (state.enabled == 0)
        return;
    bool narrowed = false;
    const Rectf c = PrepareGUISelectionClip(*this, state, rect, narrowed);
    const ColorRGBAf colour = look.textColor * state.color * state.contentColor;
    const float lineHeight = GetLineHeight();
    const Vector2f s = GUISelectionPoint(*this, rect, content, std::min(first, last));
    const Vector2f e = GUISelectionPoint(*this, rect, content, std::max(first, last));
    // A line height of 15 gives 0.45, raised to one pixel, placed 13.25 below the line's top; a
    // height of 100 gives 3, placed 92 below.
    const float thickness = std::max(0.03f * lineHeight, 1.0f);
    const float offset = 0.95f * lineHeight - thickness;
    const float step = std::ceil(lineHeight);
    float top = s.y;
    float x0 = s.x;
    // A composition spans no more lines than the text has characters; a line height below one pixel cannot
    // advance from line to line.
    int32_t lines = content.text.GetLength();
    // Each pass underlines one line to its right edge. An end 30 below the start with a step of 15
    // takes two passes; on a single line the difference is 0 and only the segment after the loop
    // is drawn.
    while (step >= 1.0f && lines-- > 0 && e.y - top > 0.01f)
    {
        DrawGUISelectionQuad(Rectf(x0, top + offset, c.GetXMax() - x0 + 1.0f, thickness), colour);
        top += step;
        x0 = c.x;
    }
    DrawGUISelectionQuad(Rectf(x0, top + offset, e.x - x0 + 1.0f, thickness), colour);
    if (narrowed)
        SetGUIClipTextureMatrix(state.clipStack.GetVisibleRect());
}

// Sets no clip of its own, so the quad is cut by the clip that was set last. Unlike DrawSelection,
// it does not pull back a cursor that touches the right edge.
void GUIStyle::DrawCursor(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, int32_t index,
                          const ColorRGBAf& cursorColor) const
{
    if (state.enabled == 0)
        return;
    const Vector2f at = GUISelectionPoint(*this, rect, content, index);
    DrawGUISelectionQuad(Rectf(at.x, at.y, 1.0f, GetLineHeight()), cursorColor * state.color);
}
