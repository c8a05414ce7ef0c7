/*
 * Keeps one entry per light owner and gives the held maps back to the pool together.
 */
#include "Runtime/Camera/ShadowMapCache.h"

#include "Runtime/Graphics/RenderTexturePool.h"

const CachedShadowMap* ShadowMapCache::Find(int32_t lightOwner) const
{
    const auto it = m_Entries.find(lightOwner);
    // The pointer stays valid across later inserts, but not past ReleaseAll.
    return it != m_Entries.end() ? &it->second : nullptr;
}

bool ShadowMapCache::Insert(int32_t lightOwner, const CachedShadowMap& entry)
{
    // On false the passed map is not held here, so ReleaseAll will not return it.
    return m_Entries.emplace(lightOwner, entry).second;
}

bool ShadowMapCache::ReplaceMap(int32_t lightOwner, RenderTexture* map, bool screenSpaceMask)
{
    const auto it = m_Entries.find(lightOwner);
    if (it == m_Entries.end())
        return false;
    it->second.shadowMap = map;
    it->second.screenSpaceMask = screenSpaceMask;
    return true;
}

void ShadowMapCache::ReleaseAll()
{
    RenderTexturePool* pool = GetRenderTexturePoolPtr();
    for (auto& [owner, entry] : m_Entries)
    {
        if (entry.shadowMap != nullptr && pool != nullptr)
            pool->ReleaseTemporary(entry.shadowMap);
    }
    // Emptying the cache keeps a second call from returning a map twice.
    m_Entries.clear();
}
