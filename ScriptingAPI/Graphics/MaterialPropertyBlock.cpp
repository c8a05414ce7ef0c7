/*
 * Gives scripts a property block whose values are held by the engine, with each operation
 * forwarded to a native internal call. Construct has the native side set the block up, and
 * Finalize has it released, so the native block lives as long as the managed object. Name
 * overloads convert through Shader::PropertyToID and call the identifier overloads, and vectors go
 * on through the colour path. The registration at the end exposes the same methods to the runtime,
 * with Construct as its constructor.
 */
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

const Binding::InternalCall<void(MaterialPropertyBlock*)>
    s_PropertyBlockInit("VantoEngine.MaterialPropertyBlock::InitBlock()");
const Binding::InternalCall<void(MaterialPropertyBlock*)>
    s_PropertyBlockDestroy("VantoEngine.MaterialPropertyBlock::DestroyBlock()");
const Binding::InternalCall<void(MaterialPropertyBlock*, int32_t, float)>
    s_PropertyBlockSetFloat("VantoEngine.MaterialPropertyBlock::SetFloat(System.Int32,System.Single)");
// "Color&" in the name is a by-reference parameter, hence the pointer in the C++ signature; the
// two must be kept in step.
const Binding::InternalCall<void(MaterialPropertyBlock*, int32_t, const Color*)>
    s_PropertyBlockSetColor("VantoEngine.MaterialPropertyBlock::INTERNAL_CALL_SetColor("
                            "VantoEngine.MaterialPropertyBlock,System.Int32,VantoEngine.Color&)");
const Binding::InternalCall<void(MaterialPropertyBlock*, int32_t, Texture*)>
    s_PropertyBlockSetTexture("VantoEngine.MaterialPropertyBlock::SetTexture(System.Int32,VantoEngine.Texture)");
const Binding::InternalCall<void(MaterialPropertyBlock*)>
    s_PropertyBlockClear("VantoEngine.MaterialPropertyBlock::Clear()");

// Runs the base finaliser when it leaves scope, so also when the release raises.
struct PropertyBlockBaseFinalizer
{
    MaterialPropertyBlock* block;
    // The qualified name selects the base finaliser. A plain Finalize() would call
    // MaterialPropertyBlock::Finalize again and recurse.
    ~PropertyBlockBaseFinalizer() { block->ManagedObject::Finalize(); }
};
} // namespace

MaterialPropertyBlock* MaterialPropertyBlock::New()
{
    auto* block = static_cast<MaterialPropertyBlock*>(scriptrt::ObjectNew(StaticClass()));
    // Checked before Construct, which would otherwise hand the native a null block.
    if (block == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a material property block.");
    block->Construct();
    return block;
}

void MaterialPropertyBlock::Construct()
{
    s_PropertyBlockInit(this);
}

void MaterialPropertyBlock::Finalize()
{
    // Must be declared before the release: an exception from the native call then unwinds through
    // this guard and the base finaliser still runs.
    const PropertyBlockBaseFinalizer base{this};
    s_PropertyBlockDestroy(this);
}

void MaterialPropertyBlock::SetFloat(int32_t nameID, float value)
{
    s_PropertyBlockSetFloat(this, nameID, value);
}

void MaterialPropertyBlock::SetColor(String* name, Color value)
{
    SetColor(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetColor(int32_t nameID, Color value)
{
    // The address is that of the by-value parameter, so it is valid only during the call.
    s_PropertyBlockSetColor(this, nameID, &value);
}

void MaterialPropertyBlock::SetVector(String* name, Vector4 value)
{
    SetVector(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetVector(int32_t nameID, Vector4 value)
{
    // A vector is stored as a colour: (1, 2, 3, 4) arrives as r=1, g=2, b=3, a=4.
    SetColor(nameID, Color{value.x, value.y, value.z, value.w});
}

void MaterialPropertyBlock::SetTexture(String* name, Texture* value)
{
    SetTexture(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetTexture(int32_t nameID, Texture* value)
{
    s_PropertyBlockSetTexture(this, nameID, value);
}

void MaterialPropertyBlock::Clear()
{
    s_PropertyBlockClear(this);
}

SCRIPTRT_CLASS(MaterialPropertyBlock, "VantoEngine.dll", "VantoEngine", "MaterialPropertyBlock",
               scriptrt::ManagedObject)
{
    using Self = MaterialPropertyBlock;
    c.Sealed();
    c.Finalizer();
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::SetFloat>("SetFloat");
    // The casts pick one overload each, since the name alone is ambiguous. A new overload needs
    // its own entry to be visible to the runtime.
    c.AddMethod<static_cast<void (Self::*)(String*, Color)>(&Self::SetColor)>("SetColor");
    c.AddMethod<static_cast<void (Self::*)(int32_t, Color)>(&Self::SetColor)>("SetColor");
    c.AddMethod<static_cast<void (Self::*)(String*, Vector4)>(&Self::SetVector)>("SetVector");
    c.AddMethod<static_cast<void (Self::*)(int32_t, Vector4)>(&Self::SetVector)>("SetVector");
    c.AddMethod<static_cast<void (Self::*)(String*, Texture*)>(&Self::SetTexture)>("SetTexture");
    c.AddMethod<static_cast<void (Self::*)(int32_t, Texture*)>(&Self::SetTexture)>("SetTexture");
    c.AddMethod<&Self::Clear>("Clear");
}
} // namespace VantoEngine
