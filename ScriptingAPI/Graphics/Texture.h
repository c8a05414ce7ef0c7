#pragma once

// VantoEngine.Texture: the handle of a native texture, base of Texture2D, Texture3D and RenderTexture.
// All pixel work is native; the scripting side fills in defaults and forwards. The size accessors are
// virtual so that RenderTexture's (which can resize) are the ones every caller of Texture reaches.

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
// The texture subsystem numbers these; they pass through as integers.
enum class TextureFormat : int32_t
{
};
enum class FilterMode : int32_t
{
};
enum class TextureWrapMode : int32_t
{
};

class Texture : public Object
{
    SCRIPTRT_MANAGED_CLASS(Texture)
public:
    virtual int32_t get_width();
    // A texture's size is fixed once made: both setters raise System.Exception with
    // kTextureSizeIsReadOnly, every time.
    virtual void set_width(int32_t value);
    virtual int32_t get_height();
    virtual void set_height(int32_t value);

    void set_filterMode(FilterMode value);
    void set_anisoLevel(int32_t value);
    TextureWrapMode get_wrapMode();
    void set_wrapMode(TextureWrapMode value);
    // The size of one texel in texture coordinates.
    Vector2 get_texelSize();
};

constexpr const char* kTextureSizeIsReadOnly = "The size of a texture cannot be changed from scripts.";
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::TextureFormat)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::FilterMode)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::TextureWrapMode)
