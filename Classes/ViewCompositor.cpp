/*
 * Draws a tree of shell views over the current framebuffer with GLES, as tinted and textured
 * quads. Compose saves the GL state, prepares the program, walks the tree through DrawView, frees
 * pictures no longer shown and puts the state back. Each view's mapping is joined to its
 * superview's, so that DrawQuad gets corners straight in pixels. Images, texts and snapshots
 * become textures on first use; the last two carry a seen mark that drawing sets and Compose
 * clears. Release drops all of these, and a later Compose builds them again.
 */
#include "Classes/ViewCompositor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "Classes/UI/SplashScreen.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Shims/OS/Report.h"
#include "Shims/OS/TextInput.h"
#include "Shims/OS/Views.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kIndicatorSpokes = 12;

const char* const kVertexShader =
    "attribute vec2 a_Position;\n"
    "attribute vec2 a_TexCoord;\n"
    "varying vec2 v_TexCoord;\n"
    "void main() { v_TexCoord = a_TexCoord; gl_Position = vec4(a_Position, 0.0, 1.0); }\n";
// One program serves both kinds of quad: u_Textured is 0 for a plain colour and 1 for a picture,
// and u_Color tints either. At 0 the texel is replaced by white, so whatever the sampler returns
// does not matter.
const char* const kFragmentShader = "precision mediump float;\n"
                                    "uniform sampler2D u_Texture;\n"
                                    "uniform vec4 u_Color;\n"
                                    "uniform float u_Textured;\n"
                                    "varying vec2 v_TexCoord;\n"
                                    "void main() {\n"
                                    "  vec4 texel = mix(vec4(1.0), texture2D(u_Texture, v_TexCoord), u_Textured);\n"
                                    "  gl_FragColor = texel * u_Color;\n"
                                    "}\n";

// Returns 0 when compilation fails, with the shader object already deleted; otherwise the caller
// owns the name and deletes it.
GLuint CompileShader(const GLESEntryPoints& gl, GLenum type, const char* source)
{
    const GLuint shader = gl.glCreateShader(type);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0)
    {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The GL state the compositor changes, read before and put back after.
struct SavedState
{
    GLint program = 0, arrayBuffer = 0, vertexArray = 0, activeTexture = 0, texture = 0, sampler = 0;
    GLint viewport[4] = {};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLboolean blend = 0, depth = 0, cull = 0, scissor = 0, stencil = 0;

    // Reads the state and also leaves texture unit 0 active, which the drawing code relies on,
    // since it binds textures without choosing a unit.
    explicit SavedState(const GLESEntryPoints& gl)
    {
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The texture and sampler queries below answer for the active unit, so the caller's unit
        // is read first and unit 0 selected after.
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        if (gl.glBindSampler != nullptr)
            gl.glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        gl.glGetIntegerv(GL_VIEWPORT, viewport);
        gl.glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        gl.glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        gl.glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        gl.glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        blend = gl.glIsEnabled(GL_BLEND);
        depth = gl.glIsEnabled(GL_DEPTH_TEST);
        cull = gl.glIsEnabled(GL_CULL_FACE);
        scissor = gl.glIsEnabled(GL_SCISSOR_TEST);
        stencil = gl.glIsEnabled(GL_STENCIL_TEST);
    }

    // Must run with unit 0 still active: the sampler and texture go back to that unit before the
    // caller's own unit is selected again.
    void Restore(const GLESEntryPoints& gl) const
    {
        const auto enable = [&gl](GLenum cap, GLboolean on) { on != 0 ? gl.glEnable(cap) : gl.glDisable(cap); };
        enable(GL_BLEND, blend);
        enable(GL_DEPTH_TEST, depth);
        enable(GL_CULL_FACE, cull);
        enable(GL_SCISSOR_TEST, scissor);
        enable(GL_STENCIL_TEST, stencil);
        gl.glBlendFuncSeparate(GLenum(blendSrcRgb), GLenum(blendDstRgb), GLenum(blendSrcAlpha), GLenum(blendDstAlpha));
        gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        if (gl.glBindSampler != nullptr)
            gl.glBindSampler(0, GLuint(sampler));
        gl.glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        gl.glActiveTexture(GLenum(activeTexture));
        gl.glBindVertexArray(GLuint(vertexArray));
        gl.glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        gl.glUseProgram(GLuint(program));
    }
};

// `second` after `first`.
ViewCompositor::Mapping Concat(const ViewCompositor::Mapping& first, const ViewCompositor::Mapping& second)
{
    // Points are row vectors: x' = x*a + y*c + tx and y' = x*b + y*d + ty. Order matters: a move
    // by 10 followed by a scale of 2 gives tx = 20, the scale followed by the move gives tx = 10.
    return {first.a * second.a + first.b * second.c,
            first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c,
            first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty};
}

// The size a view shows: its frame's while untransformed (code that moves a view sets its frame alone, and
// the platform keeps the bounds' size in step), its bounds' under a transform.
bool IsIdentity(const osshim::AffineTransform& t)
{
    // The comparison is exact, so a transform that is off by a rounding error counts as a
    // transform and makes ShownSize take the bounds' size.
    return t.a == 1.0 && t.b == 0.0 && t.c == 0.0 && t.d == 1.0 && t.tx == 0.0 && t.ty == 0.0;
}

osshim::Size ShownSize(const osshim::View& view)
{
    return IsIdentity(view.transform) ? osshim::Size{view.frame.width, view.frame.height}
                                      : osshim::Size{view.bounds.width, view.bounds.height};
}

// The text a view shows: a label's, or a one-line field's (dots when secure); empty for other views.
std::u16string ShownText(const osshim::View& view)
{
    if (const auto* label = dynamic_cast<const osshim::Label*>(&view); label != nullptr)
        return label->text;
    // There is one dot for each UTF-16 unit, so a character stored as a surrogate pair shows two.
    // Multi-line editors fall through and give no text.
    if (const auto* field = dynamic_cast<const osshim::TextEditor*>(&view); field != nullptr && !field->IsMultiline())
        return field->secureTextEntry ? std::u16string(field->GetText().size(), u'\u2022') : field->GetText();
    return {};
}

// Whether a visible view under `view` (itself included) draws anything.
bool DrawsAnything(const osshim::View& view)
{
    // A hidden view hides everything below it, whatever the subviews' own flags say.
    if (view.hidden)
        return false;
    const auto* image = dynamic_cast<const osshim::ImageView*>(&view);
    const auto* indicator = dynamic_cast<const ActivityIndicator*>(&view);
    // These conditions mirror what DrawView paints. A kind of content added there needs a test
    // here too, or Compose returns early on a tree that holds nothing else.
    if ((view.backgroundColor & 0xffu) != 0 || (image != nullptr && !image->imagePath.empty()) ||
        dynamic_cast<const osshim::SnapshotView*>(&view) != nullptr ||
        (indicator != nullptr && indicator->IsAnimating()) || !ShownText(view).empty())
        return true;
    for (const osshim::View* subview : view.GetSubviews())
    {
        if (DrawsAnything(*subview))
            return true;
    }
    return false;
}

// A view's bounds into its superview: about the bounds' centre, through the transform, to the frame's centre.
ViewCompositor::Mapping ToSuperview(const osshim::View& view)
{
    // With bounds 100x50 at the origin, no transform and a frame at (20, 10), the bounds' centre
    // (50, 25) goes to (0, 0) and then to (70, 35), so the view's corner lands on (20, 10).
    const osshim::Size size = ShownSize(view);
    const double boundsCentreX = view.bounds.x + size.width / 2.0;
    const double boundsCentreY = view.bounds.y + size.height / 2.0;
    const osshim::AffineTransform& t = view.transform;
    // The transform works about the origin, so the centre has to be moved there first; otherwise a
    // rotation would also swing the view away from its place.
    const ViewCompositor::Mapping toCentre{1.0, 0.0, 0.0, 1.0, -boundsCentreX, -boundsCentreY};
    const ViewCompositor::Mapping turn{t.a, t.b, t.c, t.d, t.tx, t.ty};
    const ViewCompositor::Mapping toFrame{
        1.0, 0.0, 0.0, 1.0, view.frame.x + view.frame.width / 2.0, view.frame.y + view.frame.height / 2.0};
    return Concat(Concat(toCentre, turn), toFrame);
}

void SetColor(const GLESEntryPoints& gl, GLint location, uint32_t rgba)
{
    // Red sits in the highest byte and alpha in the lowest, so 0x000000ff is opaque black.
    const GLfloat color[4] = {float((rgba >> 24) & 0xff) / 255.0f, float((rgba >> 16) & 0xff) / 255.0f,
                              float((rgba >> 8) & 0xff) / 255.0f, float(rgba & 0xff) / 255.0f};
    gl.glUniform4fv(location, 1, color);
}
} // namespace

// Builds the program, buffer and vertex array once. After a failure m_Program stays 0, so the next
// Compose that has something to draw tries again. It changes the current program and bindings,
// which is why Compose saves the state before calling it.
bool ViewCompositor::EnsureProgram()
{
    if (m_Program != 0)
        return true;
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    if (gl.glCreateProgram == nullptr || gl.glBindVertexArray == nullptr)
        return false;
    const GLuint vertex = CompileShader(gl, GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(gl, GL_FRAGMENT_SHADER, kFragmentShader);
    // With either shader missing no program is made, and the checks below treat that like a failed
    // link.
    const GLuint program = vertex != 0 && fragment != 0 ? gl.glCreateProgram() : 0;
    if (program != 0)
    {
        gl.glAttachShader(program, vertex);
        gl.glAttachShader(program, fragment);
        // Attribute locations take effect at link time, so they are bound before it. The numbers 0
        // and 1 match the attribute pointers set below.
        gl.glBindAttribLocation(program, 0, "a_Position");
        gl.glBindAttribLocation(program, 1, "a_TexCoord");
        gl.glLinkProgram(program);
    }
    // Attached shaders are only marked for deletion and live as long as the program; deleting the
    // name 0 does nothing.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    GLint linked = 0;
    if (program != 0)
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0)
    {
        if (program != 0)
            gl.glDeleteProgram(program);
        return false;
    }
    // The members are set only once the link has succeeded, so a nonzero m_Program means the whole
    // set is ready.
    m_Program = program;
    m_ColorLocation = gl.glGetUniformLocation(program, "u_Color");
    m_TexturedLocation = gl.glGetUniformLocation(program, "u_Textured");
    // glUniform1i writes to the program in use, so the program is made current first. The sampler
    // stays on unit 0 from then on.
    gl.glUseProgram(program);
    gl.glUniform1i(gl.glGetUniformLocation(program, "u_Texture"), 0);
    gl.glGenBuffers(1, &m_Buffer);
    gl.glGenVertexArrays(1, &m_VertexArray);
    gl.glBindVertexArray(m_VertexArray);
    // Each attribute pointer records the buffer bound at the time of the call, so the buffer is
    // bound before them. A vertex is four floats, position then texture coordinate, which puts the
    // second attribute 8 bytes in.
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                             reinterpret_cast<const void*>(2 * sizeof(float)));
    return true;
}

// Returns the GL texture for an image file, or 0 when there is none to show. Entries stay until
// Release, whether or not a view still uses them.
uint32_t ViewCompositor::TextureFor(const std::string& path)
{
    Texture& texture = m_Textures[path];
    if (texture.loaded)
        return texture.name;
    // Marked before the attempt, so a failure is remembered as texture 0: the file is not opened
    // again each frame and the report is not repeated.
    texture.loaded = true;
    // A missing or unreadable image is no failure: the view shows its background, and it is said once.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        osshim::Report(("The image " + path + " is missing").c_str());
        return 0;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    MemoryImageReader reader{bytes.data(), bytes.size()};
    PngDecoder decoder;
    decoder.Open(&reader, &MemoryImageReader::Read);
    std::vector<uint8_t> pixels;
    // The size is known once the decoder is open; it is checked before it sizes the buffer of four
    // bytes a pixel, with rows of width * 4 bytes.
    if (!decoder.IsFailed() && decoder.GetWidth() > 0 && decoder.GetHeight() > 0)
    {
        pixels.resize(size_t(decoder.GetWidth()) * size_t(decoder.GetHeight()) * 4);
        decoder.Decode(pixels.data(), decoder.GetWidth() * 4, false, kTexFormatRGBA32);
    }
    // Asked a second time because Decode can fail after a good header. Empty pixels cover the case
    // where decoding was never tried.
    if (decoder.IsFailed() || pixels.empty())
    {
        osshim::Report(("The image " + path + " cannot be read as PNG").c_str());
        return 0;
    }
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    gl.glGenTextures(1, &texture.name);
    gl.glBindTexture(GL_TEXTURE_2D, texture.name);
    // Only level 0 is uploaded. A minifying filter that uses mipmaps, which is GL's default, would
    // leave the texture incomplete.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // SavedState does not cover the unpack alignment, so it is put back here. RGBA rows are
    // multiples of 4 bytes, so an alignment of 4 adds no padding.
    GLint alignment = 4;
    gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, decoder.GetWidth(), decoder.GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data());
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return texture.name;
}

// Renders a line of text into one texture and hands back its size and the baseline's distance from
// the top, all in pixels. Pictures are kept by text and pixel size, so the same words at another
// scale get their own.
uint32_t ViewCompositor::TextTexture(const std::u16string& text, int pixelSize, int& width, int& height, int& baseline)
{
    TextPicture& picture = m_Texts[{text, pixelSize}];
    // Marks the picture as used in this frame; without the mark Compose would delete it at the end
    // of the frame.
    picture.seen = true;
    if (!picture.made)
    {
        TextRendering::Font* font = TextRendering::GetBuiltinFont();
        if (font == nullptr)
        {
            // Not loaded yet: asked again next frame.
            width = height = baseline = 0;
            return 0;
        }
        // A glyph's place relative to the line: left counts from the first pen position, top is
        // the height of its first row above the baseline.
        struct Glyph
        {
            int left, top, width, rows;
            std::vector<uint8_t> coverage;
        };
        std::vector<Glyph> glyphs;
        // The extents start at 0, so the picture takes in the pen's start and the baseline even
        // when no glyph touches them.
        int pen = 0, minX = 0, maxX = 0, above = 0, below = 0;
        for (const char16_t character : text)
        {
            TextRendering::RenderedGlyph rendered;
            const uint8_t* bitmap =
                TextRendering::RenderGlyph(font->GetImpl(), rendered, character, pixelSize, 1.0f, 0);
            if (bitmap != nullptr && rendered.width > 0 && rendered.rows > 0)
            {
                Glyph glyph{pen + int(rendered.vert.x), int(rendered.vert.y), rendered.width, rendered.rows, {}};
                glyph.coverage.resize(size_t(rendered.width) * size_t(rendered.rows));
                for (int row = 0; row < rendered.rows; ++row)
                {
                    // A negative pitch runs bottom-up from the buffer's start.
                    const int source = rendered.pitch >= 0 ? row : rendered.rows - 1 - row;
                    // Rows are stored top first and without padding. With three rows and a pitch
                    // of -8, row 0 is read from source row 2, at byte 16.
                    std::copy_n(bitmap + ptrdiff_t(source) * std::abs(rendered.pitch), rendered.width,
                                glyph.coverage.begin() + ptrdiff_t(row) * rendered.width);
                }
                minX = std::min(minX, glyph.left);
                maxX = std::max(maxX, glyph.left + glyph.width);
                // A glyph of 10 rows with top 8 reaches 8 above the baseline and 2 below. One that
                // ends above the baseline gives a negative value below, which the 0 already held
                // there outweighs.
                above = std::max(above, glyph.top);
                below = std::max(below, glyph.rows - glyph.top);
                glyphs.push_back(std::move(glyph));
            }
            // The pen moves for characters without a bitmap too, so spaces keep their width. Any
            // fraction of the advance is dropped.
            pen += int(rendered.advance);
        }
        picture.width = maxX - minX;
        picture.height = above + below;
        picture.baseline = above;
        if (!glyphs.empty() && picture.width > 0 && picture.height > 0)
        {
            // The pixels are white with alpha 0 and the glyphs write alpha alone, so the tint in
            // DrawQuad sets the text's colour and one picture serves every colour.
            std::vector<uint8_t> pixels(size_t(picture.width) * size_t(picture.height) * 4, 255);
            for (size_t i = 3; i < pixels.size(); i += 4)
                pixels[i] = 0;
            for (const Glyph& glyph : glyphs)
                for (int row = 0; row < glyph.rows; ++row)
                    for (int column = 0; column < glyph.width; ++column)
                    {
                        // Moves the glyph from line to picture coordinates: with minX -1 a glyph
                        // at left 5 starts in column 6, and with above 9 and top 7 it starts in
                        // row 2.
                        const int px = glyph.left - minX + column, py = above - glyph.top + row;
                        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                            continue;
                        uint8_t& alpha = pixels[(size_t(py) * size_t(picture.width) + size_t(px)) * 4 + 3];
                        // Where neighbouring glyphs overlap, the stronger coverage wins, so the
                        // empty corner of one does not wipe out the other.
                        alpha = std::max(alpha, glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)]);
                    }
            const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
            gl.glGenTextures(1, &picture.texture);
            gl.glBindTexture(GL_TEXTURE_2D, picture.texture);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            GLint alignment = 4;
            gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
            gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels.data());
            gl.glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        }
        // Set even when there was nothing to draw, as for a text of spaces: the empty result is
        // kept and texture 0 is returned without rendering again.
        picture.made = true;
    }
    width = picture.width;
    height = picture.height;
    baseline = picture.baseline;
    return picture.texture;
}

// Places one line of text in a box given as x, y, width and height in the view's own points. The
// root of the mapping's determinant is its pixels per point: a uniform scale of 3 has determinant
// 9 and gives 3, and a rotation leaves it unchanged.
void ViewCompositor::DrawText(const Mapping& toPixels, const std::u16string& text, uint32_t rgba,
                              const double (&box)[4], bool centred)
{
    // Glyphs are rendered at the pixel size they are shown at: half the box's height.
    const double pixelsPerPoint = std::sqrt(std::abs(toPixels.a * toPixels.d - toPixels.b * toPixels.c));
    // A mapping that flattens the view has a scale of 0, which the divisions below could not take.
    if (pixelsPerPoint <= 0.0 || box[3] <= 0.0)
        return;
    // A box 40 points high at 3 pixels per point gives 60 pixels. The minimum of 1 keeps tiny
    // boxes from asking for size 0.
    const int pixelSize = std::max(1, int(std::lround(box[3] * 0.5 * pixelsPerPoint)));
    int width = 0, height = 0, baseline = 0;
    const uint32_t texture = TextTexture(text, pixelSize, width, height, baseline);
    if (texture == 0)
        return;
    // Turns the picture's pixels back into points, because DrawQuad applies the mapping again;
    // under a uniform scale one texel then covers one pixel.
    const double full = width / pixelsPerPoint, h = height / pixelsPerPoint;
    const double margin = box[3] * 0.25;
    // A field's text longer than the field shows its end, where the caret is.
    const double room = std::max(0.0, box[2] - 2.0 * margin);
    // Centred text keeps its full width and may stick out on both sides of the box; only a field's
    // text is cut to the room between its margins.
    const double w = centred ? full : std::min(full, room);
    if (w <= 0.0)
        return;
    // The share of the picture to skip on the left: text 200 wide in a room of 150 gives 0.25, so
    // the last three quarters are shown.
    const float firstU = float(1.0 - w / full);
    const double left = centred ? box[0] + (box[2] - w) / 2.0 : box[0] + margin;
    // The font's usual cap height sits in the middle: the baseline at a third of the size below the centre.
    const double baselineY = box[1] + box[3] / 2.0 + pixelSize / pixelsPerPoint / 3.0;
    const double top = baselineY - baseline / pixelsPerPoint;
    const double quad[4][2] = {{left, top}, {left + w, top}, {left, top + h}, {left + w, top + h}};
    DrawQuad(toPixels, quad, rgba, texture, false, firstU);
}

// Stores the name and size only. The pixels are copied when a snapshot view is first drawn, so the
// renderbuffer must still hold the wanted picture by then.
void ViewCompositor::SetLastFrame(uint32_t renderbuffer, int width, int height)
{
    m_LastFrame = renderbuffer;
    m_LastFrameWidth = width;
    m_LastFrameHeight = height;
}

// Gives each serial one copy of the last frame, taken on first use and kept while a view with that
// serial is drawn in every composed frame.
uint32_t ViewCompositor::SnapshotTexture(uint64_t serial)
{
    Snapshot& snapshot = m_Snapshots[serial];
    snapshot.seen = true;
    // Without a last frame the entry stays at texture 0, and the copy is tried again the next time
    // the view is drawn.
    if (snapshot.texture != 0 || m_LastFrame == 0 || m_LastFrameWidth <= 0 || m_LastFrameHeight <= 0)
        return snapshot.texture;
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    GLint read = 0;
    // SavedState leaves framebuffers out, so the read binding is put back here. Only the read
    // target changes, so drawing continues into the caller's framebuffer.
    gl.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    if (m_CaptureFramebuffer == 0)
        gl.glGenFramebuffers(1, &m_CaptureFramebuffer);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_CaptureFramebuffer);
    gl.glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_LastFrame);
    gl.glGenTextures(1, &snapshot.texture);
    gl.glBindTexture(GL_TEXTURE_2D, snapshot.texture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_LastFrameWidth, m_LastFrameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    nullptr);
    // Copies from the read framebuffer into the storage just allocated. GL's rows start at the
    // bottom, which is why DrawView draws snapshots with bottomUp set.
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_LastFrameWidth, m_LastFrameHeight);
    // Detached because a renderbuffer deleted elsewhere would stay alive as long as this
    // framebuffer still held it.
    gl.glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    return snapshot.texture;
}

// Returns false only when the GL program cannot be built; having nothing to draw counts as
// success. Kept texts or snapshots prevent the early return, so the frame after the last view
// disappears still runs the clean-up below.
bool ViewCompositor::Compose(const osshim::View& root, int pixelWidth, int pixelHeight, double scale, double seconds,
                             bool overBlack)
{
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return true;
    // Most frames carry no shell view: they cost one walk of the hierarchy and no GL call.
    if (!overBlack && m_Snapshots.empty() && m_Texts.empty() && !DrawsAnything(root))
        return true;
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    // Taken before EnsureProgram, which already changes the program, the buffer and the vertex
    // array.
    const SavedState saved(gl);
    const bool ready = EnsureProgram();
    if (ready)
    {
        // DrawQuad divides by these to reach clip space, so they are set before the first quad.
        m_Width = pixelWidth;
        m_Height = pixelHeight;
        gl.glUseProgram(m_Program);
        gl.glBindVertexArray(m_VertexArray);
        gl.glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        // A bound sampler object overrides a texture's own filter and wrap settings, so the
        // caller's is taken off unit 0.
        if (gl.glBindSampler != nullptr)
            gl.glBindSampler(0, 0);
        gl.glViewport(0, 0, pixelWidth, pixelHeight);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glDisable(GL_STENCIL_TEST);
        gl.glEnable(GL_BLEND);
        // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives
        // 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (overBlack)
        {
            const double whole[4][2] = {{0.0, 0.0},
                                        {double(pixelWidth), 0.0},
                                        {0.0, double(pixelHeight)},
                                        {double(pixelWidth), double(pixelHeight)}};
            // The corners are already in pixels, so no view mapping is involved. This goes first,
            // so that the views land on top of the black.
            DrawQuad(Mapping{}, whole, 0x000000ffu, 0);
        }
        // The root stands at the framebuffer's corner whatever its frame says.
        const Mapping rootToPixels{scale, 0.0, 0.0, scale, -root.bounds.x * scale, -root.bounds.y * scale};
        // DrawView does not look at its own view's hidden flag; the caller does, here for the root
        // and in DrawView for subviews.
        if (!root.hidden)
            DrawView(root, rootToPixels, seconds);
        // A snapshot no longer shown gives its picture back.
        for (auto it = m_Snapshots.begin(); it != m_Snapshots.end();)
        {
            // The mark is cleared for the next frame as it is read. A view inside a hidden branch
            // is not drawn, so its picture is freed here and made again when it returns.
            if (it->second.seen)
            {
                it->second.seen = false;
                ++it;
                continue;
            }
            if (it->second.texture != 0)
                gl.glDeleteTextures(1, &it->second.texture);
            it = m_Snapshots.erase(it);
        }
        // The same for texts: an edited label or a new pixel size makes a new entry, and the old
        // one goes in this pass.
        for (auto it = m_Texts.begin(); it != m_Texts.end();)
        {
            if (it->second.seen)
            {
                it->second.seen = false;
                ++it;
                continue;
            }
            if (it->second.texture != 0)
                gl.glDeleteTextures(1, &it->second.texture);
            it = m_Texts.erase(it);
        }
    }
    // Runs on failure too, since EnsureProgram may have changed bindings before it gave up.
    saved.Restore(gl);
    return ready;
}

// Paints a view from back to front: background, image, snapshot, indicator, text, then subviews in
// their order. Nothing clips a subview to its superview's area.
void ViewCompositor::DrawView(const osshim::View& view, const Mapping& toPixels, double seconds)
{
    const osshim::Size size = ShownSize(view);
    // The box starts at the bounds' origin, not at 0, because that is the space in which the
    // mapping and the subviews' frames are expressed.
    const double x = view.bounds.x, y = view.bounds.y, w = size.width, h = size.height;
    const double box[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    if ((view.backgroundColor & 0xffu) != 0)
        DrawQuad(toPixels, box, view.backgroundColor, 0);
    if (const auto* image = dynamic_cast<const osshim::ImageView*>(&view);
        image != nullptr && !image->imagePath.empty())
    {
        if (const uint32_t texture = TextureFor(image->imagePath); texture != 0)
            DrawQuad(toPixels, box, 0xffffffffu, texture);
    }
    if (const auto* snapshot = dynamic_cast<const osshim::SnapshotView*>(&view); snapshot != nullptr)
    {
        if (const uint32_t texture = SnapshotTexture(snapshot->serial); texture != 0)
            DrawQuad(toPixels, box, 0xffffffffu, texture, true);
    }
    if (const auto* indicator = dynamic_cast<const ActivityIndicator*>(&view);
        indicator != nullptr && indicator->IsAnimating())
    {
        // Twelve spokes fading behind the brightest one, which goes round once a second.
        const double cx = x + w / 2.0, cy = y + h / 2.0;
        const double outer = indicator->GetDiameter() / 2.0, inner = outer * 0.5, half = outer * 0.1;
        // The head steps one spoke each twelfth of a second: at 0.5 seconds it is on spoke 6, and
        // at 1.0 it is back on spoke 0.
        const int head = int(std::floor(seconds * kIndicatorSpokes)) % kIndicatorSpokes;
        for (int spoke = 0; spoke < kIndicatorSpokes; ++spoke)
        {
            // With y pointing down, spoke 3 has an angle of 90 degrees and the direction (1, 0),
            // to the right. (vx, vy) is the half width across the spoke.
            const double angle = 2.0 * kPi * spoke / kIndicatorSpokes;
            const double ux = std::sin(angle), uy = -std::cos(angle); // clockwise from the top
            const double vx = -uy * half, vy = ux * half;
            const double quad[4][2] = {{cx + ux * outer - vx, cy + uy * outer - vy},
                                       {cx + ux * outer + vx, cy + uy * outer + vy},
                                       {cx + ux * inner - vx, cy + uy * inner - vy},
                                       {cx + ux * inner + vx, cy + uy * inner + vy}};
            // The second remainder is needed because C++ keeps the sign: with the head on 1 and
            // spoke 11, -10 % 12 is -10, and adding 12 gives 2 steps behind.
            const int behind = ((head - spoke) % kIndicatorSpokes + kIndicatorSpokes) % kIndicatorSpokes;
            // Alpha falls from 255 at the head to 55 at eleven steps behind; integer division
            // makes one step behind 237. It replaces the alpha of the indicator's own colour.
            const uint32_t alpha = uint32_t(255 - behind * 200 / (kIndicatorSpokes - 1));
            DrawQuad(toPixels, quad, (indicator->GetColor() & 0xffffff00u) | alpha, 0);
        }
    }
    if (const std::u16string text = ShownText(view); !text.empty())
    {
        const auto* label = dynamic_cast<const osshim::Label*>(&view);
        const double area[4] = {x, y, w, h};
        // Labels are centred in their own colour; fields are drawn from the left margin in opaque
        // black.
        DrawText(toPixels, text, label != nullptr ? label->textColor : 0x000000ffu, area, label != nullptr);
    }
    for (const osshim::View* subview : view.GetSubviews())
    {
        // The subview's own mapping comes first, then this view's mapping to pixels; swapped, the
        // frame's offset would not be scaled or turned with the superview.
        if (!subview->hidden)
            DrawView(*subview, Concat(ToSuperview(*subview), toPixels), seconds);
    }
}

// Draws one quad with the state Compose has set up: program, vertex array, buffer, unit 0 and the
// target size. Corners come as top left, top right, bottom left, bottom right, the order a
// triangle strip needs to cover the whole area. Texture 0 means a plain colour.
void ViewCompositor::DrawQuad(const Mapping& toPixels, const double (&corners)[4][2], uint32_t rgba, uint32_t texture,
                              bool bottomUp, float firstU)
{
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    static constexpr float kTexCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        const double px = corners[i][0] * toPixels.a + corners[i][1] * toPixels.c + toPixels.tx;
        const double py = corners[i][0] * toPixels.b + corners[i][1] * toPixels.d + toPixels.ty;
        // Pixel rows count down from the top; clip space up from the bottom.
        const float u = firstU + kTexCoords[i][0] * (1.0f - firstU);
        // On a target 200 pixels wide and 100 high, the pixel (50, 0) becomes (-0.5, 1). With
        // firstU at 0.25 the left edge samples at 0.25 and the right edge still at 1.
        vertices[i] = {float(px / m_Width * 2.0 - 1.0), float(1.0 - py / m_Height * 2.0), u,
                       bottomUp ? 1.0f - kTexCoords[i][1] : kTexCoords[i][1]};
    }
    // New storage for every quad lets the same buffer be refilled at once, while earlier draws
    // keep the data they were issued with.
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STREAM_DRAW);
    SetColor(gl, m_ColorLocation, rgba);
    const GLfloat textured = texture != 0 ? 1.0f : 0.0f;
    gl.glUniform1fv(m_TexturedLocation, 1, &textured);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Needs the GL context that owns these objects to be current. Clearing the maps also forgets
// failed images, so their files are tried again after this.
void ViewCompositor::Release()
{
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    for (auto& entry : m_Textures)
    {
        if (entry.second.name != 0)
            gl.glDeleteTextures(1, &entry.second.name);
    }
    m_Textures.clear();
    for (auto& entry : m_Snapshots)
    {
        if (entry.second.texture != 0)
            gl.glDeleteTextures(1, &entry.second.texture);
    }
    m_Snapshots.clear();
    for (auto& entry : m_Texts)
    {
        if (entry.second.texture != 0)
            gl.glDeleteTextures(1, &entry.second.texture);
    }
    m_Texts.clear();
    if (m_CaptureFramebuffer != 0)
        gl.glDeleteFramebuffers(1, &m_CaptureFramebuffer);
    m_CaptureFramebuffer = 0;
    // The buffer and the vertex array are made together with the program, so one test covers all
    // three.
    if (m_Program != 0)
    {
        gl.glDeleteProgram(m_Program);
        gl.glDeleteBuffers(1, &m_Buffer);
        gl.glDeleteVertexArrays(1, &m_VertexArray);
    }
    // The zero program makes EnsureProgram build everything anew on the next use.
    m_Program = m_Buffer = m_VertexArray = 0;
}
