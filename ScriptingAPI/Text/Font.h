#pragma once

// VantoEngine.Font: the handle of a font asset. A dynamic font rasterises characters into its texture
// on request; after the engine rebuilt that texture it calls InvokeTextureRebuilt_Internal, which tells
// the class-wide textureRebuilt subscribers first and then the font's own callback, so text meshes are
// built again against the new texture.

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Text/CharacterInfo.h"
#include "ScriptingAPI/Text/FontStyle.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class Font final : public Object
{
    SCRIPTRT_MANAGED_CLASS(Font)
public:
    // Font.FontTextureRebuildCallback: the font's own notification, no parameters, no result.
    class FontTextureRebuildCallback final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(FontTextureRebuildCallback)
    };
    // The class-wide textureRebuilt event's delegate: one Font parameter, no result.
    class TextureRebuiltHandler final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(TextureRebuiltHandler)
    };

    // Safe from any thread: concurrent subscriptions are never lost.
    static void add_textureRebuilt(TextureRebuiltHandler* value);
    static void remove_textureRebuilt(TextureRebuiltHandler* value);
    // The engine's entry after it rebuilt `font`'s texture. NullReferenceException for a null font,
    // after the class-wide subscribers ran.
    static void InvokeTextureRebuilt_Internal(Font* font);

    Material* get_material();
    bool HasCharacter(char16_t c);
    scriptrt::TypedArray<scriptrt::String*>* get_fontNames();
    void RequestCharactersInTexture(scriptrt::String* characters, int32_t size, FontStyle style);
    // `info` is zeroed before the engine fills it.
    bool GetCharacterInfo(char16_t ch, CharacterInfo* info, int32_t size, FontStyle style);
    bool get_dynamic();
    int32_t get_fontSize();

    FontTextureRebuildCallback* m_FontTextureRebuildCallback = nullptr;
};
} // namespace VantoEngine
