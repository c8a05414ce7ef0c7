/*
 * Grabs the current target into a temporary texture and publishes it to shaders under a property
 * name. ApplyGrabPass does this at once; for recorded passes PrepareGrabPass takes the texture and
 * stores it in a GrabCache, and ApplyCachedGrabPass does the grab later. Both ways get textures
 * from GetGrabTexture, which keeps their ids in shared state: one default texture and a list of
 * named ones. GrabTextureScope sets a part of that state aside for each camera render and gives
 * its textures back to the pool at the end.
 */
#include "Runtime/Shaders/GrabPass.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace ShaderLab
{
namespace
{
// Made during static construction: the property-name table writes the id when it starts.
FastPropertyName s_GrabTextureName("_GrabTexture");

struct NamedGrabTexture
{
    int32_t name;
    int32_t textureID;
};

// Textures are held by instance id: the pool may be torn down (shutdown, a test) before the frame ends, and a
// stale pointer must not be handed back to it.
int32_t s_DefaultGrabTextureID = 0;
dynamic_array<NamedGrabTexture> s_NamedGrabTextures(kMemDynamicArray);
// Where the current camera render's named textures begin; those before belong to the renders it runs inside.
size_t s_FirstNamedGrabTexture = 0;
// Counts the live scopes; when it falls to 0 the outermost render has ended.
int s_GrabTextureScopeDepth = 0;

RenderTexture* GrabTextureFromID(int32_t id)
{
    // The cast also gives null when the id belongs to an object of another type.
    return id != 0 ? dynamic_cast<RenderTexture*>(FindObjectInRegistry(id)) : nullptr;
}

void ReturnToPool(int32_t id)
{
    RenderTexture* texture = GrabTextureFromID(id);
    RenderTexturePool* pool = GetRenderTexturePoolPtr();
    if (texture != nullptr && pool != nullptr)
        pool->ReleaseTemporary(texture);
}

struct GrabRect
{
    int x, y, width, height;
};

GrabRect RoundedGrabRect(const Rectf& rect)
{
    const Rectf rounded = RoundPixelRect(rect);
    return {static_cast<int>(rounded.x), static_cast<int>(rounded.y), static_cast<int>(rounded.width),
            static_cast<int>(rounded.height)};
}

RenderTexture* TakeGrabTexture(const Camera& camera, const GrabRect& rect, bool grabNow)
{
    // A rectangle with no pixels has nothing to grab; the pool would also read a size below 1 as a fraction of
    // the screen and hand out a texture of some other size.
    if (rect.width < 1 || rect.height < 1)
        return nullptr;
    const int format = camera.IsHDREnabled() ? kRTFormatDefaultHDR : kRTFormatDefault;
    RenderTexture* texture = GetRenderTexturePool().GetTemporary(rect.width, rect.height, 0, format, 0, 0, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("GrabPass Temp");
    texture->Create();
    texture->SetFlipProjection(false);
    if (grabNow && texture->GetColorSurface() != nullptr)
    {
        int x = rect.x;
        int y = rect.y;
        int width = rect.width;
        int height = rect.height;
        texture->ClampRect(x, y, width, height);
        // The rectangle can be empty after clamping; the texture is then handed out without a
        // grab.
        if (width > 0 && height > 0)
            RenderTexture::GrabIntoSurfaces(texture->GetColorSurface(), nullptr, x, y, width, height);
    }
    texture->SetFilterMode(1);
    return texture;
}

FastPropertyName GrabKey(const Pass& pass, bool& isDefault)
{
    // An index of -1 marks a pass that uses the default name; other values are property indices
    // already.
    isDefault = pass.grabTextureName == -1;
    return isDefault ? s_GrabTextureName : FastPropertyName::FromIndex(pass.grabTextureName);
}
} // namespace

GrabCache::~GrabCache()
{
    Clear();
}

GrabCacheEntry* GrabCache::Find(int32_t name)
{
    const auto found = m_Entries.find(name);
    return found != m_Entries.end() ? &found->second : nullptr;
}

GrabCacheEntry& GrabCache::Add(int32_t name, const GrabCacheEntry& entry)
{
    // Call this only for a name Find does not know, as PrepareGrabPass does: the assignment
    // replaces an older entry along with its sheet pointer, and Clear frees only the sheets still
    // in the map.
    return m_Entries[name] = entry;
}

void GrabCache::Clear()
{
    // The sheets are made with the cache's label and must be freed with the same one; emptying the
    // map alone would leak them.
    for (auto& [name, entry] : m_Entries)
        VantoDelete(entry.sheet, m_Label);
    m_Entries.clear();
}

int32_t GetDefaultGrabTextureName()
{
    return s_GrabTextureName.index;
}

Rectf GetCameraGrabRect(const Camera& camera)
{
    if (const RenderTexture* active = RenderTexture::GetActive())
        return Rectf(0.0f, 0.0f, float(active->GetWidth()), float(active->GetHeight()));
    return camera.GetScreenPixelRect();
}

RenderTexture* GetGrabTexture(const Camera& camera, int32_t name, bool isDefault, bool grabNow, bool& reused)
{
    const GrabRect rect = RoundedGrabRect(GetCameraGrabRect(camera));
    reused = false;
    if (isDefault)
    {
        // Given back before the next one is taken, so the pool can already count the old texture
        // as free.
        ReturnToPool(s_DefaultGrabTextureID);
        s_DefaultGrabTextureID = 0;
        RenderTexture* texture = TakeGrabTexture(camera, rect, grabNow);
        s_DefaultGrabTextureID = texture != nullptr ? texture->GetInstanceID() : 0;
        return texture;
    }
    // Starts at the current render's first entry, so an enclosing render's texture of the same
    // name is not reused. An entry whose texture no longer exists is passed over, and a new one is
    // added below.
    for (size_t i = s_FirstNamedGrabTexture; i < s_NamedGrabTextures.size(); ++i)
    {
        const NamedGrabTexture& named = s_NamedGrabTextures[i];
        if (named.name != name)
            continue;
        if (RenderTexture* texture = GrabTextureFromID(named.textureID))
        {
            reused = true;
            return texture;
        }
    }
    RenderTexture* texture = TakeGrabTexture(camera, rect, grabNow);
    if (texture != nullptr)
        s_NamedGrabTextures.push_back({name, texture->GetInstanceID()});
    return texture;
}

void ApplyGrabPass(const Pass& pass, ShaderPassContext& context)
{
    RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    bool isDefault = false;
    const FastPropertyName name = GrabKey(pass, isDefault);
    bool reused = false;
    // A reused named texture is published again with the contents it has; no second grab is made.
    if (RenderTexture* texture = GetGrabTexture(*camera, name.index, isDefault, true, reused))
        context.properties.SetTextureWithScaleOffset(name, texture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

bool PrepareGrabPass(GrabCache& cache, const Pass& pass, const Camera& camera)
{
    bool isDefault = false;
    const FastPropertyName key = GrabKey(pass, isDefault);
    if (cache.Find(key.index) != nullptr)
        return true;
    bool reused = false;
    RenderTexture* texture = GetGrabTexture(camera, key.index, isDefault, false, reused);
    // Nothing is cached on failure, so a later call for the same pass tries again.
    if (texture == nullptr || texture->GetColorSurface() == nullptr)
        return false;
    GrabCacheEntry entry;
    entry.sheet = VANTO_NEW(ShaderPropertySheet, cache.GetLabel())(cache.GetLabel());
    entry.sheet->SetTextureWithScaleOffset(key, texture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    entry.surface = texture->GetColorSurface();
    const GrabRect rect = RoundedGrabRect(camera.GetTargetSize());
    int x = rect.x;
    int y = rect.y;
    int width = rect.width;
    int height = rect.height;
    texture->ClampRect(x, y, width, height);
    entry.x = x;
    entry.y = y;
    entry.width = width;
    entry.height = height;
    // Reuse marks the entry as grabbed, so ApplyCachedGrabPass does not grab into it again. A
    // default grab never reports reuse and starts with its own flag alone.
    entry.flags = (isDefault ? kGrabEntryDefault : 0u) | (reused ? kGrabEntryGrabbed : 0u);
    const GrabCacheEntry& stored = cache.Add(key.index, entry);
    // Publishes the texture ahead of the grab itself; ApplyCachedGrabPass copies it again into the
    // context it is given.
    if (gShaderPassContext != nullptr)
        gShaderPassContext->properties.CopyTextureProperty(key, *stored.sheet);
    return true;
}

void ApplyCachedGrabPass(const Pass& pass, ShaderPassContext& context, GrabCache& cache)
{
    bool isDefault = false;
    const FastPropertyName key = GrabKey(pass, isDefault);
    GrabCacheEntry* entry = cache.Find(key.index);
    if (entry == nullptr)
        return;
    // A default grab grabs on every application; a named one only until it has been grabbed.
    if ((entry->flags & (kGrabEntryDefault | kGrabEntryGrabbed)) != kGrabEntryGrabbed)
    {
        if (entry->width > 0 && entry->height > 0)
            RenderTexture::GrabIntoSurfaces(entry->surface, nullptr, entry->x, entry->y, entry->width, entry->height);
        entry->flags |= kGrabEntryGrabbed;
    }
    context.properties.CopyTextureProperty(key, *entry->sheet);
}

void ReleaseGrabTextures()
{
    ReturnToPool(s_DefaultGrabTextureID);
    s_DefaultGrabTextureID = 0;
    for (size_t i = s_FirstNamedGrabTexture; i < s_NamedGrabTextures.size(); ++i)
        ReturnToPool(s_NamedGrabTextures[i].textureID);
    // Cuts the list back to where this render began and leaves the enclosing renders' entries in
    // place.
    s_NamedGrabTextures.resize_uninitialized(s_FirstNamedGrabTexture);
}

GrabTextureScope::GrabTextureScope()
    : m_OuterDefaultID(s_DefaultGrabTextureID), m_OuterFirstNamed(s_FirstNamedGrabTexture)
{
    s_DefaultGrabTextureID = 0;
    // If the outer render holds two named textures, the inner one starts at index 2 and sees a
    // count of 0.
    s_FirstNamedGrabTexture = s_NamedGrabTextures.size();
    ++s_GrabTextureScopeDepth;
}

GrabTextureScope::~GrabTextureScope()
{
    // Must run before the outer values are put back, as it works on the current default id and
    // start index. Scopes have to end in the reverse order of their start.
    ReleaseGrabTextures();
    s_DefaultGrabTextureID = m_OuterDefaultID;
    s_FirstNamedGrabTexture = m_OuterFirstNamed;
    // Textures taken outside any camera render go at the end of the next outermost one, as no render owns them.
    if (--s_GrabTextureScopeDepth == 0)
        ReleaseGrabTextures();
}

void FreeGrabTextureList()
{
    // The ids are dropped without giving the textures back to the pool. The start index goes to 0
    // with the list; otherwise the subtraction in GetNamedGrabTextureCount would wrap.
    s_DefaultGrabTextureID = 0;
    s_FirstNamedGrabTexture = 0;
    s_NamedGrabTextures.clear_dealloc();
}

size_t GetNamedGrabTextureCount()
{
    return s_NamedGrabTextures.size() - s_FirstNamedGrabTexture;
}

RenderTexture* GetDefaultGrabTexture()
{
    return GrabTextureFromID(s_DefaultGrabTextureID);
}
} // namespace ShaderLab
