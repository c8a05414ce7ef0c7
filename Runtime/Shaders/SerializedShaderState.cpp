/*
 * Computes a pass's runtime tags on a copy, so the stored tags never change.
 */
#include "Runtime/Shaders/SerializedShaderState.h"

SerializedTagMap::TagMap SerializedShaderState::GetRuntimeTags() const
{
    SerializedTagMap::TagMap tags = m_Tags.tags;
    if (lighting && tags.find(kShaderTagLightMode) == tags.end())
        tags.emplace(kShaderTagLightMode, kShaderTagVertex);
    return tags;
}
