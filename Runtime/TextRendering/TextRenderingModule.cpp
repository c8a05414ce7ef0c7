/*
 * Publishes the text-rendering interface for the engine and keeps the text mesh cache in step with
 * device and object lifetime. A static registrar takes RegisterModuleCallbacks, which in turn
 * registers Initialize and Cleanup; Initialize fills the interface slot and installs the hooks,
 * and Cleanup takes the same ones out again. The interface methods hold no state of their own and
 * forward to TextMeshGenerator or to the font's implementation.
 */
#include "Runtime/TextRendering/TextRenderingModule.h"

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace TextRendering
{
namespace
{
void ResetFontsAfterDeviceReload()
{
    ResetAllDynamicFonts();
}

void NoOp() {}

const StaticModuleRegistrar s_TextRenderingModule(&TextRenderingModule::RegisterModuleCallbacks, 0);
} // namespace

TextMeshGenerator* TextRenderingModule::GetTextMeshGenerator(const char16_t* text, int32_t length, FontImpl* font,
                                                             const TextMeshSettings& settings)
{
    return TextMeshGenerator::Get(text, length, font, settings);
}

Vector2f TextRenderingModule::GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index)
{
    return TextMeshGenerator::GetCursorPosition(generator, rect, index);
}

int32_t TextRenderingModule::GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect, Vector2f point)
{
    return TextMeshGenerator::GetCursorIndex(generator, rect, point);
}

void TextRenderingModule::FlushGeneratorCache()
{
    TextMeshGenerator::Flush();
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
    // A filled slot means the module is already running. Going on would lose the first instance
    // and register the three callbacks a second time.
    if (GetITextRendering() != nullptr)
        return;
    SetITextRendering(VANTO_NEW(TextRenderingModule, kMemFont)());
    GetPlayerLoopSlots().textRenderingFrameHook = &TextMeshGenerator::GarbageCollect;
    // A lost device drops generated meshes; a re-created one has lost the glyphs of every font texture.
    GetGfxDeviceDestroyedCallbacks().Register(&TextMeshGenerator::Flush);
    GetGfxDeviceRenderTargetsReloadCallbacks().Register(&ResetFontsAfterDeviceReload);
    GetEngineCallbacks().beforeObjectsDestroyed.Register(&TextMeshGenerator::Flush);
}

void TextRenderingModule::Cleanup()
{
    // The slot is taken to hold the instance that Initialize made, and the cast checks nothing. An
    // empty slot makes a second call do nothing.
    auto* module = static_cast<TextRenderingModule*>(GetITextRendering());
    if (module == nullptr)
        return;
    GetGfxDeviceDestroyedCallbacks().Unregister(&TextMeshGenerator::Flush);
    GetGfxDeviceRenderTargetsReloadCallbacks().Unregister(&ResetFontsAfterDeviceReload);
    GetEngineCallbacks().beforeObjectsDestroyed.Unregister(&TextMeshGenerator::Flush);
    // The hook goes only if it is still the collector set by Initialize, so a function that took
    // the slot since then stays.
    if (GetPlayerLoopSlots().textRenderingFrameHook == &TextMeshGenerator::GarbageCollect)
        GetPlayerLoopSlots().textRenderingFrameHook = nullptr;
    VantoDelete(module, kMemFont);
    SetITextRendering(nullptr);
    // The callbacks that would have flushed are gone by now, so the cache is emptied here; Flush
    // is static and needs no module instance.
    TextMeshGenerator::Flush();
}
} // namespace TextRendering
