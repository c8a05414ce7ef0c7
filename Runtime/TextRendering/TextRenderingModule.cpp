#include "Runtime/TextRendering/TextRenderingModule.h"

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
namespace
{
GeneratorCacheFlush s_GeneratorCacheFlush = nullptr;

void FlushGenerators()
{
    if (s_GeneratorCacheFlush != nullptr)
        s_GeneratorCacheFlush();
}

void ResetFontsAfterDeviceReload()
{
    ResetAllDynamicFonts();
}

void NoOp() {}

const StaticModuleRegistrar s_TextRenderingModule(&TextRenderingModule::RegisterModuleCallbacks, 0);
} // namespace

void SetGeneratorCacheFlush(GeneratorCacheFlush flush)
{
    s_GeneratorCacheFlush = flush;
}

void TextRenderingModule::FlushGeneratorCache()
{
    FlushGenerators();
}

int32_t TextRenderingModule::GetCharacterCountFitting(Font& font, const char16_t* text, int32_t count, int32_t size,
                                                      int32_t style, int32_t width)
{
    return font.GetImpl().GetCharacterCountFitting(text, count, size, style, width);
}

void TextRenderingModule::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&TextRenderingModule::Initialize);
    callbacks.cleanup.Register(&TextRenderingModule::Cleanup);
    callbacks.registered.Register(&NoOp);
}

void TextRenderingModule::Initialize()
{
    if (GetITextRendering() != nullptr)
        return;
    SetITextRendering(VANTO_NEW(TextRenderingModule, kMemFont)());
    // A lost device drops generated meshes; a re-created one has lost the glyphs of every font texture.
    GetGfxDeviceDestroyedCallbacks().Register(&FlushGenerators);
    GetGfxDeviceRenderTargetsReloadCallbacks().Register(&ResetFontsAfterDeviceReload);
    GetEngineCallbacks().beforeObjectsDestroyed.Register(&FlushGenerators);
}

void TextRenderingModule::Cleanup()
{
    auto* module = static_cast<TextRenderingModule*>(GetITextRendering());
    if (module == nullptr)
        return;
    GetGfxDeviceDestroyedCallbacks().Unregister(&FlushGenerators);
    GetGfxDeviceRenderTargetsReloadCallbacks().Unregister(&ResetFontsAfterDeviceReload);
    GetEngineCallbacks().beforeObjectsDestroyed.Unregister(&FlushGenerators);
    VantoDelete(module, kMemFont);
    SetITextRendering(nullptr);
    FlushGenerators();
}
} // namespace TextRendering
