#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Memory/MemLabel.h"

class Camera;
class RenderTexture;
class ShaderPropertySheet;
struct RenderSurfaceBase;
struct ShaderPassContext;

namespace ShaderLab
{
class Pass;

// Flags of a grab cache entry.
enum GrabEntryFlags : uint32_t
{
    kGrabEntryDefault = 1,
    kGrabEntryGrabbed = 2,
};

// A grab prepared for a recorded pass: the texture under its property name (with its "_ST" and texel-size
// vectors) in a sheet of its own, and where the grab goes when the recorded pass is applied.
struct GrabCacheEntry
{
    ShaderPropertySheet* sheet = nullptr;
    RenderSurfaceBase* surface = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t flags = 0;
};

// The grabs one recording render loop prepared, by property id. Owns the entries' sheets.
class GrabCache
{
public:
    explicit GrabCache(MemLabelIdentifier label) : m_Label(label) {}
    ~GrabCache();
    GrabCache(const GrabCache&) = delete;
    GrabCache& operator=(const GrabCache&) = delete;

    MemLabelIdentifier GetLabel() const { return m_Label; }
    GrabCacheEntry* Find(int32_t name);
    GrabCacheEntry& Add(int32_t name, const GrabCacheEntry& entry);
    size_t GetCount() const { return m_Entries.size(); }
    void Clear();

private:
    MemLabelIdentifier m_Label;
    std::map<int32_t, GrabCacheEntry> m_Entries;
};

// The property id of "_GrabTexture".
int32_t GetDefaultGrabTextureName();

// The part of the target a grab of this camera covers: the whole active render texture, else the camera's
// pixel rectangle.
Rectf GetCameraGrabRect(const Camera& camera);

// A temporary texture for a grab of `name`. A default grab returns the previous default texture to the pool
// and takes a new one; a named grab answers the texture already taken this frame under that name (reused set)
// or takes a new one. A new texture is grabbed into at once when `grabNow`. Null when the pool has none.
RenderTexture* GetGrabTexture(const Camera& camera, int32_t name, bool isDefault, bool grabNow, bool& reused);

// Immediate grab for a grab pass: the current camera's target into a texture published in the context.
void ApplyGrabPass(const Pass& pass, ShaderPassContext& context);
// A grab prepared by PrepareGrabPass, done when the recorded pass is applied.
void ApplyCachedGrabPass(const Pass& pass, ShaderPassContext& context, GrabCache& cache);
// Takes the texture for a recorded grab pass without grabbing; false when no texture could be had.
bool PrepareGrabPass(GrabCache& cache, const Pass& pass, const Camera& camera);

// Hands every grab texture of the current camera render back to the pool.
void ReleaseGrabTextures();

// The grab textures of one camera's render. A camera rendered inside another camera's render (a script rendering a
// camera) starts with none, takes and gives back only its own, and leaves the outer camera's as they were: the end
// of the inner render must not hand the outer one's textures to the pool while the outer still draws with them.
class GrabTextureScope
{
public:
    GrabTextureScope();
    // ReleaseGrabTextures, then the outer render's textures are current again; the outermost render also gives
    // back those taken outside any render.
    ~GrabTextureScope();
    GrabTextureScope(const GrabTextureScope&) = delete;
    GrabTextureScope& operator=(const GrabTextureScope&) = delete;

private:
    int32_t m_OuterDefaultID;
    size_t m_OuterFirstNamed;
};
// Forgets the grab textures and frees the list's storage (shader module clean-up).
void FreeGrabTextureList();
// For tests and diagnostics: the current camera render's named textures.
size_t GetNamedGrabTextureCount();
RenderTexture* GetDefaultGrabTexture();
} // namespace ShaderLab
