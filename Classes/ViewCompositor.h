#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace osshim
{
class View;
}

// Draws the window's own views (the launch image, the activity indicator, the keyboard's strip, the
// snapshot) over the frame in the draw framebuffer, in the current OpenGL ES context: plain quads, back
// to front in hierarchy order, each view through its frame, bounds and transform. The GL state it
// touches is put back, so the engine's device finds its shadow true. Main thread, window mode only.
class ViewCompositor
{
public:
    ViewCompositor() = default;
    ViewCompositor(const ViewCompositor&) = delete;
    ViewCompositor& operator=(const ViewCompositor&) = delete;

    // Draws the visible views under `root` (whose own origin is the framebuffer's top-left corner) into a
    // framebuffer of that pixel size; `scale` takes points to pixels and `seconds` turns the indicator.
    // `overBlack` first fills the framebuffer black (no frame under the views). False when the program
    // cannot be made in this context.
    bool Compose(const osshim::View& root, int pixelWidth, int pixelHeight, double scale, double seconds,
                 bool overBlack = false);
    // The renderbuffer (RGBA8, of that size) of the frame last shown: a snapshot view meeting the compositor
    // for the first time keeps a copy of it for as long as it is in the hierarchy. 0: none shown yet.
    void SetLastFrame(uint32_t renderbuffer, int width, int height);
    // Frees the GL objects; the context they were made in must be current.
    void Release();

    // Points of a view's bounds to framebuffer pixels (top row 0), in the views' row-vector form.
    struct Mapping
    {
        double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;
    };

private:
    struct Texture
    {
        uint32_t name = 0;
        bool loaded = false;
    };
    struct Vertex
    {
        float x, y, u, v;
    };

    bool EnsureProgram();
    uint32_t TextureFor(const std::string& path);
    uint32_t SnapshotTexture(uint64_t serial);
    // One line of text in the built-in font at `pixelSize`, white with the glyphs' coverage as alpha; 0 when
    // the font is not loaded or nothing of the text renders. `width`/`height` get its pixel size and
    // `baseline` the rows above the baseline.
    uint32_t TextTexture(const std::u16string& text, int pixelSize, int& width, int& height, int& baseline);
    // The text in `rgba` over the box (x, y, w, h) of the view's points, vertically centred, horizontally
    // centred or from the left edge plus a margin.
    void DrawText(const Mapping& toPixels, const std::u16string& text, uint32_t rgba, const double (&box)[4],
                  bool centred);
    void DrawView(const osshim::View& view, const Mapping& toPixels, double seconds);
    // A quad given by four corners in the view's points (top-left, top-right, bottom-left, bottom-right).
    // A texture's last row shows at the top when `bottomUp` (a framebuffer's copy); its columns from
    // `firstU` on are spread over the quad.
    void DrawQuad(const Mapping& toPixels, const double (&corners)[4][2], uint32_t rgba, uint32_t texture,
                  bool bottomUp = false, float firstU = 0.0f);

    uint32_t m_Program = 0;
    uint32_t m_Buffer = 0;
    uint32_t m_VertexArray = 0;
    int m_ColorLocation = -1;
    int m_TexturedLocation = -1;
    int m_Width = 0;
    int m_Height = 0;
    std::map<std::string, Texture> m_Textures;
    uint32_t m_LastFrame = 0;
    int m_LastFrameWidth = 0;
    int m_LastFrameHeight = 0;
    uint32_t m_CaptureFramebuffer = 0;
    // Snapshot serial to its picture; `seen` marks those met by the Compose under way.
    struct Snapshot
    {
        uint32_t texture = 0;
        bool seen = false;
    };
    std::map<uint64_t, Snapshot> m_Snapshots;
    // Rendered texts by text and pixel size; those not drawn by a Compose are freed at its end (a field
    // being typed in makes a new one each edit).
    struct TextPicture
    {
        uint32_t texture = 0;
        int width = 0;
        int height = 0;
        int baseline = 0;
        bool made = false;
        bool seen = false;
    };
    std::map<std::pair<std::u16string, int>, TextPicture> m_Texts;
};
