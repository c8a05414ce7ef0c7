/*
 * Keeps the record of each GL texture in the identifier map and binds textures together with a
 * small set of shared sampler objects. The map holds untyped pointers to records allocated here,
 * and ForgetTextureGLES is where they are freed. A GL name of 0 means that no GL object exists
 * yet, which is how new records and records that survived a context loss both get a name at the
 * next request. Samplers follow the same scheme: 0 in the state's table means not made yet.
 */
#include "Runtime/GfxDevice/GLES/TextureGLES.h"

#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

TextureGLES* QueryTextureGLES(TextureID texture)
{
    if (!TextureIdMap::IsCreated() || texture == 0)
        return nullptr;
    const TextureIdMap::Iterator found = TextureIdMap::QueryNativeTexture(texture);
    return found == TextureIdMap::End() ? nullptr : static_cast<TextureGLES*>(found->second);
}

TextureGLES* GetOrCreateTextureGLES(TextureID texture, int dimension)
{
    TextureGLES* record = QueryTextureGLES(texture);
    // An existing record is returned as it is, and `dimension` is ignored for it. Null comes back
    // for identifier 0 or without a map.
    if (record != nullptr || texture == 0 || !TextureIdMap::IsCreated())
        return record;
    record = VANTO_NEW(TextureGLES, kMemGfxDevice)();
    record->dimension = dimension;
    TextureIdMap::Set(texture, record);
    return record;
}

TextureGLES* GetOrCreateTextureWithNameGLES(ApiGLES& api, TextureID texture, int dimension)
{
    TextureGLES* record = GetOrCreateTextureGLES(texture, dimension);
    if (record != nullptr && record->name == 0)
    {
        // A GL name takes its target from its first bind, so a fresh name may take the dimension
        // now asked for, even on an old record.
        record->name = api.GenTexture();
        record->dimension = dimension;
    }
    return record;
}

void SetTextureRecordGLES(TextureID texture, const TextureGLES& record)
{
    if (!TextureIdMap::IsCreated() || texture == 0)
        return;
    // This frees the previous record but does not delete the GL texture it named.
    ForgetTextureGLES(texture);
    TextureIdMap::Set(texture, VANTO_NEW(TextureGLES, kMemGfxDevice)(record));
}

void ForgetTextureGLES(TextureID texture)
{
    // The pointer has to be fetched before the erase, which drops the map's only link to the
    // record.
    TextureGLES* record = QueryTextureGLES(texture);
    if (TextureIdMap::IsCreated())
        TextureIdMap::Erase(texture);
    VantoDelete(record, kMemGfxDevice);
}

void DeleteTextureGLES(ApiGLES& api, TextureID texture)
{
    TextureGLES* record = QueryTextureGLES(texture);
    if (record != nullptr && record->name != 0)
        api.DeleteTexture(record->name);
    ForgetTextureGLES(texture);
}

void DeleteAllTexturesGLES(ApiGLES& api)
{
    if (!TextureIdMap::IsCreated())
        return;
    // DeleteTextureGLES erases from the map, which would invalidate an iterator walking it, so the
    // identifiers are collected first.
    std::vector<TextureID> textures;
    for (TextureIdMap::Iterator it = TextureIdMap::Begin(); it != TextureIdMap::End(); ++it)
        textures.push_back(it->first);
    for (TextureID texture : textures)
        DeleteTextureGLES(api, texture);
}

void ForgetAllTextureNamesGLES()
{
    if (!TextureIdMap::IsCreated())
        return;
    for (TextureIdMap::Iterator it = TextureIdMap::Begin(); it != TextureIdMap::End(); ++it)
        if (auto* record = static_cast<TextureGLES*>(it->second); !record->shellOwned)
            record->name = 0;
}

void BindTextureGLES(DeviceStateGLES& state, GLuint name, int dimension, int unit, int sampler)
{
    // The upload code and the blitter bind through the wrapper too: its per-unit record, not this cache, knows
    // what GL holds, and it skips every call whose value is already there.
    ApiGLES& api = *state.api;
    // The unit must be selected before BindTexture, which acts on the active unit.
    api.ActiveTexture(unit);
    state.activeUnit = unit;
    DeviceStateGLES::TextureUnitGLES& cached = state.units[unit];
    if (GetGraphicsCaps().supportsComputeShaders)
    {
        // Sampler 0 unbinds any sampler object, so an index outside 0 to 3 leaves the texture's
        // own parameters in force.
        GLuint object = 0;
        if (sampler >= kSamplerPointClamp && sampler <= kSamplerBilinearRepeat)
        {
            uint32_t& made = state.samplers[sampler];
            if (made == 0)
            {
                // Bit 0 of the index selects bilinear and indices from 2 up repeat: index 2 gives
                // point and repeat, index 3 bilinear and repeat.
                constexpr int kWrapRepeat = 0, kWrapClamp = 1;
                made =
                    CreateSamplerGLES(api, sampler & 1, sampler >= kSamplerPointRepeat ? kWrapRepeat : kWrapClamp, 0);
            }
            object = made;
        }
        api.BindSampler(unit, object);
        cached.sampler = sampler;
    }
    // A high-water mark: binding unit 5 raises it to 6, and binding a lower unit later leaves it
    // there.
    if (unit >= state.unitsInUse)
        state.unitsInUse = unit + 1;
    api.BindTexture(name, dimension);
    cached.texture = name;
    cached.dimension = dimension;
}

void DeleteSamplersGLES(DeviceStateGLES& state)
{
    for (uint32_t& sampler : state.samplers)
        if (sampler != 0)
        {
            // DeleteSamplerGLES overwrites its argument with kGLESInvalidName. The copy keeps that
            // out of the table, where only 0 makes BindTextureGLES create the sampler again.
            GLuint name = sampler;
            DeleteSamplerGLES(*state.api, name);
            sampler = 0;
        }
}

void ForgetSamplersGLES(DeviceStateGLES& state)
{
    for (uint32_t& sampler : state.samplers)
        sampler = 0;
}
