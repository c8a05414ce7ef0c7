#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"

class RenderTexture;

// What the shadow code rendered for one light during one camera render.
struct CachedShadowMap
{
    RenderTexture* shadowMap = nullptr; // a temporary of the render-texture pool
    Matrix4x4f matrices[4];
    Vector4f values[4]; // split spheres
    float splitDistances[5] = {};
    int32_t cascadeCount = 1;
    bool screenSpaceMask = false; // shadowMap is the cascades resolved on screen, not the map itself
};

// A camera's shadow maps of its current render, by the light's owner instance ID. The render loops look a
// light up before rendering its shadow map and insert what they rendered; the end of the camera's render hands
// every map back to the pool. Main thread only.
class ShadowMapCache
{
public:
    ShadowMapCache() = default;
    ~ShadowMapCache() { ReleaseAll(); }
    ShadowMapCache(const ShadowMapCache&) = delete;
    ShadowMapCache& operator=(const ShadowMapCache&) = delete;

    // Null when the light has no entry.
    const CachedShadowMap* Find(int32_t lightOwner) const;
    // An existing entry for the light is kept; answers whether this one was stored.
    bool Insert(int32_t lightOwner, const CachedShadowMap& entry);
    // The light's map is now `map` (whoever replaced it gave the old one back); false without an entry.
    bool ReplaceMap(int32_t lightOwner, RenderTexture* map, bool screenSpaceMask);
    // Returns every shadow map to the temporary pool and empties the cache.
    void ReleaseAll();
    size_t Size() const { return m_Entries.size(); }

private:
    std::map<int32_t, CachedShadowMap> m_Entries;
};
