#include "Runtime/GfxDevice/Metal/TextureMetal.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Shims/GPU/GPUResources.h"

MetalTextureRecord* QueryMetalTextureRecord(TextureID texture)
{
    if (!TextureIdMap::IsCreated())
        return nullptr;
    const TextureIdMap::Iterator found = TextureIdMap::QueryNativeTexture(texture);
    return found == TextureIdMap::End() ? nullptr : static_cast<MetalTextureRecord*>(found->second);
}

GPUTexture* QueryMetalTexture(TextureID texture)
{
    const MetalTextureRecord* record = QueryMetalTextureRecord(texture);
    return record != nullptr ? record->texture : nullptr;
}

void RegisterMetalTexture(TextureID texture, GPUTexture* gpuTexture)
{
    if (!TextureIdMap::IsCreated())
        return;
    GPURetain(gpuTexture);
    if (MetalTextureRecord* record = QueryMetalTextureRecord(texture))
    {
        GPURelease(record->texture);
        record->texture = gpuTexture;
        return;
    }
    MetalTextureRecord* record = VANTO_NEW(MetalTextureRecord, kMemGfxDevice)();
    record->texture = gpuTexture;
    TextureIdMap::Set(texture, record);
}

void UnregisterMetalTexture(TextureID texture)
{
    MetalTextureRecord* record = QueryMetalTextureRecord(texture);
    if (record == nullptr)
        return;
    GPURelease(record->texture);
    VantoDelete(record, kMemGfxDevice);
    TextureIdMap::Erase(texture);
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, void* nativeTexture, int)
{
    RegisterMetalTexture(texture, static_cast<GPUTexture*>(nativeTexture));
}

void GfxDeviceMetal::UnregisterNativeTexture(TextureID texture)
{
    UnregisterMetalTexture(texture);
}

void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    UnregisterMetalTexture(texture);
}
