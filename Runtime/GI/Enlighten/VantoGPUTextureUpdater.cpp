/*
 * Creates and destroys the updater and texture pair in the kit's memory, where releasing the
 * texture also releases its updater.
 */
#include "Runtime/GI/Enlighten/VantoGPUTextureUpdater.h"

#include "Shims/GIKit/Allocator.h"

void VantoGPUTextureUpdater::Release()
{
    gikit::Delete(this);
}

void VantoGPUTexture::Release()
{
    if (m_Updater != nullptr)
        m_Updater->Release();
    m_Updater = nullptr;
    gikit::Delete(this);
}

VantoGPUTexture* CreateVantoGPUTexture(const VantoGPUTextureUpdater::Desc& desc)
{
    auto* updater = gikit::New<VantoGPUTextureUpdater>("VantoGPUTextureUpdater", desc);
    if (updater == nullptr)
        return nullptr;
    auto* texture = gikit::New<VantoGPUTexture>("VantoGPUTexture", updater);
    // No texture took ownership of the updater, so it has to be released here.
    if (texture == nullptr)
        updater->Release();
    return texture;
}
