#pragma once

#include <cstdint>
#include <map>
#include <string>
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
    // False when the program cannot be made in this context.
    bool Compose(const osshim::View& root, int pixelWidth, int pixelHeight, double scale, double seconds);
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
    void DrawView(const osshim::View& view, const Mapping& toPixels, double seconds);
    // A quad given by four corners in the view's points (top-left, top-right, bottom-left, bottom-right).
    void DrawQuad(const Mapping& toPixels, const double (&corners)[4][2], uint32_t rgba, uint32_t texture);

    uint32_t m_Program = 0;
    uint32_t m_Buffer = 0;
    uint32_t m_VertexArray = 0;
    int m_ColorLocation = -1;
    int m_TexturedLocation = -1;
    int m_Width = 0;
    int m_Height = 0;
    std::map<std::string, Texture> m_Textures;
};
