// The natives of VantoEngine.MaterialPropertyBlock: the life of its native property sheet and the
// values scripts put into it, which Renderer.SetPropertyBlock copies onto a renderer.
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"

namespace
{
ShaderPropertySheet* RequireSheet(ScriptingObject* self)
{
    return RequireNativeStructure<ShaderPropertySheet>(self);
}

void MaterialPropertyBlock_InitBlock(ScriptingObject* self)
{
    SetScriptingWrapperPointer(self, VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader));
}

// Drops the block's reference (a renderer's copy is its own) and clears the pointer, so that a second
// destroy (the finaliser's after an explicit one) releases nothing.
void MaterialPropertyBlock_DestroyBlock(ScriptingObject* self)
{
    if (self == nullptr)
        return;
    if (auto* sheet = static_cast<ShaderPropertySheet*>(GetScriptingWrapperPointer(self)))
    {
        SetScriptingWrapperPointer(self, nullptr);
        sheet->Release();
    }
}

void MaterialPropertyBlock_SetFloat(ScriptingObject* self, int32_t nameID, float value)
{
    RequireSheet(self)->SetFloat(FastPropertyName::FromIndex(nameID), 0, value);
}

void MaterialPropertyBlock_INTERNAL_CALL_SetColor(ScriptingObject* self, int32_t nameID, const ColorRGBAf* colour)
{
    // A script's colour is a gamma-space colour: the sheet converts it when the project renders in linear space.
    RequireSheet(self)->SetVector(FastPropertyName::FromIndex(nameID),
                                  Vector4f(colour->r, colour->g, colour->b, colour->a), kShaderPropFlagSRGB);
}

// The texture is checked before the block. A block's texture has no scale and offset of its own.
void MaterialPropertyBlock_SetTexture(ScriptingObject* self, int32_t nameID, ScriptingObject* texture)
{
    const Texture* native = NativeArgumentOfType<Texture>(texture, &TypeOf::Texture);
    if (native == nullptr)
        RaiseArgumentException("texture is null");
    RequireSheet(self)->SetTextureWithoutScaleOffset(FastPropertyName::FromIndex(nameID), native);
}

void MaterialPropertyBlock_Clear(ScriptingObject* self)
{
    RequireSheet(self)->Clear(true);
}

const InternalCallEntry kMaterialPropertyBlockCalls[] = {
    {"InitBlock", reinterpret_cast<const void*>(&MaterialPropertyBlock_InitBlock)},
    {"DestroyBlock", reinterpret_cast<const void*>(&MaterialPropertyBlock_DestroyBlock)},
    {"SetFloat", reinterpret_cast<const void*>(&MaterialPropertyBlock_SetFloat)},
    {"INTERNAL_CALL_SetColor", reinterpret_cast<const void*>(&MaterialPropertyBlock_INTERNAL_CALL_SetColor)},
    {"SetTexture", reinterpret_cast<const void*>(&MaterialPropertyBlock_SetTexture)},
    {"Clear", reinterpret_cast<const void*>(&MaterialPropertyBlock_Clear)},
};
const InternalCallRegistrar s_MaterialPropertyBlockCalls("VantoEngine.MaterialPropertyBlock",
                                                         kMaterialPropertyBlockCalls);
} // namespace
