/*
 * Works out how much room GUI content needs under a style, and converts between text indices and
 * cursor positions. For wrapped text the rectangle first loses its padding and any image on the
 * left, which gives the wrap width; a text mesh generator then supplies the extents. The size
 * queries combine those extents with the image's size by image position and add the padding,
 * unless a non-zero fixed size takes the place of the result. CalcMinMaxWidth skips the wrapping
 * step and asks for an unwrapped generator directly.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Core/Interfaces/ITextRendering.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/SaturatingTrunc.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleSupport.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace
{
// GUI texts expand tabs to 16 spaces and keep the font's line spacing.
constexpr float kGUITextTabSize = 16.0f;
constexpr float kGUITextLineSpacing = 1.0f;
// Word-wrapped text never asks for more minimum width than this.
constexpr float kGUIWrappedMinWidth = 32.0f;

// Measured without a rectangle of its own.
constexpr Rectf kGUIUnboundedRect{0.0f, 0.0f, 0.0f, 0.0f};

// Without a generator the text counts as (0, 0), so the size queries can still add image and
// padding.
Vector2f GUIStyleGeneratorSize(const TextRendering::TextMeshGenerator* generator)
{
    return generator != nullptr ? generator->GetExtents().GetSize() : Vector2f(0.0f, 0.0f);
}

// The constraint an image is scaled to: the tighter one when it breaks both, else the one it breaks.
template <class WidthBinds, class HeightBinds>
void BindGUIImageConstraint(bool tooTall, bool tooWide, bool widthTighter, WidthBinds widthBinds,
                            HeightBinds heightBinds)
{
    // At most one callback runs. Both rewrite the same image width and height, so running the two
    // in turn would scale the image twice.
    if (tooTall && tooWide)
    {
        if (widthTighter)
            widthBinds();
        else
            heightBinds();
    }
    else if (tooTall)
        heightBinds();
    else if (tooWide)
        widthBinds();
}

// A wrap width of 0 leaves the text unwrapped. The result is null without text rendering, and
// callers here only read the generator, they do not free it.
TextRendering::TextMeshGenerator* GenerateGUIStyleText(const GUIStyle& style, const GUIDisplayState* state,
                                                       const GUIContentData& content, ColorRGBA32 colour,
                                                       float wrapWidth)
{
    TextRendering::ITextRendering* textRendering = GetITextRendering();
    if (textRendering == nullptr)
        return nullptr;
    TextRendering::TextMeshSettings settings;
    settings.anchor = style.m_Alignment;
    settings.alignment = TextRendering::kTextAlignFromAnchor;
    settings.richText = style.m_RichText;
    settings.pixelRounding = true;
    settings.color = colour;
    settings.fontSize = style.m_FontSize;
    settings.wrapWidth = wrapWidth;
    settings.tabSize = kGUITextTabSize;
    settings.lineSpacing = kGUITextLineSpacing;
    // Without a display state, one point is taken as one pixel.
    settings.pixelScale = state != nullptr ? state->pixelsPerPoint : 1.0f;
    settings.fontStyle = style.m_FontStyle;
    TextRendering::Font* font = GetGUIStyleFont(style);
    const char16_t* text = content.text.GetText() != nullptr ? content.text.GetText() : u"";
    return textRendering->GetTextMeshGenerator(text, content.text.GetLength(),
                                               font != nullptr ? &font->GetImpl() : nullptr, settings);
}
} // namespace

Rectf GUIStyle::GetContentRect(const Rectf& rect) const
{
    // Each offset is added as a float: an int sum may overflow.
    return Rectf(rect.x + float(m_Padding.left), rect.y + float(m_Padding.top),
                 rect.width - float(m_Padding.left) - float(m_Padding.right),
                 rect.height - float(m_Padding.top) - float(m_Padding.bottom));
}

TextRendering::TextMeshGenerator* GUIStyle::MakeTextGenerator(const GUIDisplayState* state, const Rectf& rect,
                                                              const GUIContentData& content,
                                                              const ColorRGBA32* colour) const
{
    // A wrapped style that shows only its image has no text to lay out. Callers must therefore
    // accept null even when text rendering is present.
    if (m_WordWrap && m_ImagePosition == kGUIImageOnly)
        return nullptr;
    float wrapWidth = 0.0f;
    if (m_WordWrap)
    {
        // Wrapping happens inside the padding: a 62 wide rectangle with 1 on each side wraps at
        // 60.
        const Rectf c = GetContentRect(rect);
        wrapWidth = c.width;
        if (m_ImagePosition == kGUIImageLeft)
        {
            // An image on the left takes its fitted width from the text. In a 100 x 16 content
            // rectangle a 64 x 32 image scales by min(16 / 32, 100 / 64) = 0.5 to 32 wide, which
            // leaves 68 for the text.
            if (const Texture* image = ResolveGUITexture(content.image))
                wrapWidth -= FittedGUIImageWidth(GUITextureSize(image), c.width, c.height);
        }
    }
    // A colour given by the caller is used as it is, without the GUI tints or the fading of a
    // disabled GUI.
    if (colour != nullptr)
        return GenerateGUIStyleText(*this, state, content, *colour, wrapWidth);
    ColorRGBAf normal = m_Normal.textColor;
    if (state != nullptr)
    {
        // The tints are multiplied in first, then a disabled GUI halves the resulting alpha.
        // Without a state the style's own normal text colour stands.
        normal = state->color * state->contentColor * normal;
        if (state->enabled == 0)
            normal.a *= 0.5f;
    }
    return GenerateGUIStyleText(*this, state, content, GUIColorBytes(normal), wrapWidth);
}

TextRendering::TextMeshGenerator* GUIStyle::GetTextGenerator(const Rectf& rect, const GUIContentData& content,
                                                             const ColorRGBA32* colour) const
{
    return MakeTextGenerator(GetCurrentGUIDisplayState(), rect, content, colour);
}

float GUIStyle::GetLineHeight() const
{
    const TextRendering::Font* font = GetGUIStyleFont(*this);
    if (font == nullptr)
        return 0.0f;
    // Scales the spacing from the font's size to the style's: spacing 18 at font size 15 becomes
    // 30 * 18 / 15 = 36 for a style of size 30. A zero style size means the font's own spacing,
    // and a zero font size would otherwise be a divisor.
    if (m_FontSize != 0 && font->m_FontSize != 0)
        return float(std::min(m_FontSize, 500)) * font->m_LineSpacing / float(font->m_FontSize);
    return font->m_LineSpacing;
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const GUIContentData& content, int32_t index) const
{
    TextRendering::ITextRendering* textRendering = GetITextRendering();
    const TextRendering::TextMeshGenerator* generator = GetTextGenerator(rect, content, nullptr);
    if (textRendering == nullptr || generator == nullptr)
        return Vector2f(0.0f, 0.0f);
    // The generator works from the content rectangle alone, so both offsets are added afterwards.
    // GetCursorStringIndex takes the same two off again; change them together or clicks and cursor
    // drift apart.
    return textRendering->GetCursorPosition(*generator, GetContentRect(rect), index) + m_ContentOffset + clipOffset;
}

int32_t GUIStyle::GetCursorStringIndex(const Rectf& rect, const GUIContentData& content, Vector2f point) const
{
    TextRendering::ITextRendering* textRendering = GetITextRendering();
    const TextRendering::TextMeshGenerator* generator = GetTextGenerator(rect, content, nullptr);
    if (textRendering == nullptr || generator == nullptr)
        return 0;
    // The point is moved back by the offsets before the lookup, because the generator knows
    // nothing of them.
    return textRendering->GetCursorIndex(*generator, GetContentRect(rect), point - (m_ContentOffset + clipOffset));
}

int32_t GUIStyle::GetNumCharactersThatFit(const UTF16String& text, float width) const
{
    TextRendering::ITextRendering* textRendering = GetITextRendering();
    TextRendering::Font* font = GetGUIStyleFont(*this);
    // The font is dereferenced below, so a missing one has to end the query here.
    if (textRendering == nullptr || font == nullptr)
        return 0;
    // In double and saturated: a NaN width or huge paddings never reach an undefined conversion.
    const int32_t inner = SaturatingTruncToInt32(double(width) - (double(m_Padding.left) + double(m_Padding.right)));
    const char16_t* units = text.GetText() != nullptr ? text.GetText() : u"";
    return textRendering->GetCharacterCountFitting(*font, units, text.GetLength(), m_FontSize, m_FontStyle, inner);
}

float GUIStyle::CalcHeight(const GUIContentData& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    // The image counts at its full texel height, whatever the width asked for.
    const float imageHeight = GUITextureSize(ResolveGUITexture(content.image)).y;
    // The height of 1000 is only a generous bound. It matters for wrapped text beside an image,
    // where the image's fitted width depends on the content height.
    const float textHeight =
        GUIStyleGeneratorSize(GetTextGenerator(Rectf(0.0f, 0.0f, width, 1000.0f), content, nullptr)).y;
    float height = 0.0f;
    switch (m_ImagePosition)
    {
    case kGUIImageLeft:
        height = std::max(imageHeight, textHeight);
        break;
    case kGUIImageAbove:
        height = imageHeight + textHeight;
        break;
    case kGUIImageOnly:
        height = imageHeight;
        break;
    case kGUITextOnly:
        height = textHeight;
        break;
    // An unknown image position adds nothing, which leaves just the padding.
    default:
        break;
    }
    return height + float(m_Padding.top) + float(m_Padding.bottom);
}

Vector2f GUIStyle::CalcSize(const GUIContentData& content) const
{
    // A zero constraint means no limit on that axis.
    return CalcSizeWithConstraints(content, Vector2f(0.0f, 0.0f));
}

Vector2f GUIStyle::CalcSizeWithConstraints(const GUIContentData& content, Vector2f constraints) const
{
    // With both sides fixed neither the text nor the image needs to be looked up.
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    const bool hasText = content.text.GetLength() > 0;
    const Vector2f text = hasText && m_ImagePosition != kGUIImageOnly
                              ? GUIStyleGeneratorSize(GetTextGenerator(kGUIUnboundedRect, content, nullptr))
                              : Vector2f(0.0f, 0.0f);
    const Texture* texture = ResolveGUITexture(content.image);
    const Vector2f image = m_ImagePosition != kGUITextOnly ? GUITextureSize(texture) : Vector2f(0.0f, 0.0f);
    const float cw = constraints.x;
    const float ch = constraints.y;
    const float tw = text.x;
    const float th = text.y;
    float iw = image.x;
    float ih = image.y;

    Vector2f size;
    switch (m_ImagePosition)
    {
    case kGUIImageLeft:
        // An image without width is skipped because the scaling divides by it.
        if (iw > 0.0f)
        {
            const auto widthBinds = [&]
            {
                // Only the width beside the text is left to the image: with 20 of text, a limit of
                // 60 and an 80 x 40 image, fitted is 40 and the height 40 * 40 / 80 = 20. The
                // height is computed first, as it needs the old width.
                const float fitted = cw - tw;
                ih = ih * fitted / iw;
                iw = fitted;
            };
            const auto heightBinds = [&]
            {
                // The width comes first here, as it needs the old height.
                iw = iw * ch / ih;
                ih = ch;
            };
            // The ratios matter only when both limits are broken, and then both constraints are
            // positive. A zero constraint may give a ratio of 0, but that is not consulted.
            BindGUIImageConstraint(ch > 0.0f && ih > ch, cw > 0.0f && tw + iw > cw, cw / iw <= ch / ih, widthBinds,
                                   heightBinds);
        }
        size = Vector2f(tw + iw, std::max(ih, th));
        break;
    case kGUIImageAbove:
        if (ih > 0.0f)
        {
            const auto widthBinds = [&]
            {
                // The text lies below the image, so the image may use the whole width.
                ih = ih * cw / iw;
                iw = cw;
            };
            const auto heightBinds = [&]
            {
                // The text's height is taken off first: with 10 of text, a limit of 30 and an 80 x
                // 40 image, 20 remains and the width becomes 80 * 20 / 40 = 40.
                iw = iw * (ch - th) / ih;
                ih = ch - th;
            };
            BindGUIImageConstraint(ch > 0.0f && th + ih > ch, cw > 0.0f && iw > cw, cw / iw <= ch / ih, widthBinds,
                                   heightBinds);
        }
        size = Vector2f(std::max(iw, tw), th + ih);
        break;
    case kGUIImageOnly:
        // An image on its own ignores the constraints and reports its full size.
        size = image;
        break;
    case kGUITextOnly:
        size = text;
        break;
    default:
        break;
    }
    // Content with neither text nor a resolvable image still gets one line of height, so an empty
    // control does not collapse to its padding.
    if (m_ImagePosition != kGUIImageOnly && !hasText && texture == nullptr)
        size.y = GetLineHeight();
    // A fixed side replaces the measured one and already includes the padding, so none is added to
    // it.
    size.x = m_FixedWidth != 0.0f ? m_FixedWidth : size.x + float(m_Padding.left) + float(m_Padding.right);
    size.y = m_FixedHeight != 0.0f ? m_FixedHeight : size.y + float(m_Padding.top) + float(m_Padding.bottom);
    return size;
}

void GUIStyle::CalcMinMaxWidth(const GUIContentData& content, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    // Both outputs keep the caller's values here, so callers should initialise them.
    if (GetITextRendering() == nullptr)
        return;
    // Unwrapped and white: only its width counts.
    const ColorRGBA32 white(255, 255, 255, 255);
    // Calling GenerateGUIStyleText directly bypasses the wrap width that MakeTextGenerator would
    // derive, so a wrapping style still reports its full single-run width as the maximum.
    float widest =
        GUIStyleGeneratorSize(GenerateGUIStyleText(*this, GetCurrentGUIDisplayState(), content, white, 0.0f)).x;
    // Wrapped text 200 wide gives a minimum of 32 and a maximum of 200; text 12 wide gives 12 for
    // both.
    float narrowest = m_WordWrap ? std::min(widest, kGUIWrappedMinWidth) : widest;
    if (const Texture* image = ResolveGUITexture(content.image))
    {
        const float iw = GUITextureSize(image).x;
        // An image alone replaces the text's widths, one above the text sets a lower bound, and
        // one on the left adds to both. The other positions ignore it.
        switch (m_ImagePosition)
        {
        case kGUIImageOnly:
            narrowest = widest = iw;
            break;
        case kGUIImageAbove:
            narrowest = std::max(narrowest, iw);
            widest = std::max(widest, iw);
            break;
        case kGUIImageLeft:
            narrowest += iw;
            widest += iw;
            break;
        default:
            break;
        }
    }
    const float padding = float(m_Padding.left) + float(m_Padding.right);
    minWidth = narrowest + padding;
    maxWidth = widest + padding;
}
