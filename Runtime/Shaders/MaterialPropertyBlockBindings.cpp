// The natives of VantoEngine.MaterialPropertyBlock: the managed block holds one native property sheet
// (made by InitBlock, released by DestroyBlock) that renderers copy when the block is set on them.

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// The setters and Clear reach their sheet through here, so InitBlock must have run on the object
// and DestroyBlock must not have.
ShaderPropertySheet* Sheet(ScriptingObject* self)
{
    return RequireNativeStructure<ShaderPropertySheet>(self);
}

void MaterialPropertyBlock_InitBlock(ScriptingObject* self)
{
    // A second InitBlock keeps the existing sheet. Without the test its values would be lost and
    // the old sheet would have no one left to release it.
    if (GetScriptingWrapperPointer(self) == nullptr)
        SetScriptingWrapperPointer(self, VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader));
}

void MaterialPropertyBlock_DestroyBlock(ScriptingObject* self)
{
    if (auto* sheet = static_cast<ShaderPropertySheet*>(GetScriptingWrapperPointer(self)))
    {
        // The managed pointer is cleared before the reference is dropped, so the object does not
        // point at a freed sheet, and a second DestroyBlock finds null and does nothing.
        SetScriptingWrapperPointer(self, nullptr);
        // Release gives up this object's own reference instead of deleting the sheet outright.
        sheet->Release();
    }
}

void MaterialPropertyBlock_SetFloat(ScriptingObject* self, int32_t nameID, float value)
{
    Sheet(self)->SetFloat(FastPropertyName::FromIndex(nameID), 0, value);
}

void MaterialPropertyBlock_INTERNAL_CALL_SetColor(ScriptingObject* self, int32_t nameID, const ColorRGBAf* color)
{
    // The sheet keeps a colour as a vector, with r, g, b, a in x, y, z, w and no conversion on the
    // way.
    Sheet(self)->SetVector(FastPropertyName::FromIndex(nameID), Vector4f(color->r, color->g, color->b, color->a), 0);
}

void MaterialPropertyBlock_SetTexture(ScriptingObject* self, int32_t nameID, ScriptingObject* texture)
{
    Sheet(self)->SetTexture(FastPropertyName::FromIndex(nameID),
                            NativeArgumentOfType<Texture>(texture, &TypeOf::Texture));
}

void MaterialPropertyBlock_Clear(ScriptingObject* self)
{
    Sheet(self)->Clear(true);
}

const InternalCallEntry kPropertyBlockCalls[] = {
    {"InitBlock", reinterpret_cast<const void*>(&MaterialPropertyBlock_InitBlock)},
    {"DestroyBlock", reinterpret_cast<const void*>(&MaterialPropertyBlock_DestroyBlock)},
    {"SetFloat", reinterpret_cast<const void*>(&MaterialPropertyBlock_SetFloat)},
    {"INTERNAL_CALL_SetColor", reinterpret_cast<const void*>(&MaterialPropertyBlock_INTERNAL_CALL_SetColor)},
    {"SetTexture", reinterpret_cast<const void*>(&MaterialPropertyBlock_SetTexture)},
    {"Clear", reinterpret_cast<const void*>(&MaterialPropertyBlock_Clear)},
};
const InternalCallRegistrar s_PropertyBlockCalls("VantoEngine.MaterialPropertyBlock", kPropertyBlockCalls);
} // namespace
