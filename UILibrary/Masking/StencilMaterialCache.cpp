/*
 * Hands out copies of materials with stencil settings applied, sharing one copy among all requests
 * with equal values. Add looks for a matching entry in a static list and raises its count, or
 * makes a new copy; Remove lowers the count and destroys the copy at zero. Each Add therefore
 * needs one Remove with the material it returned. Where Add hands back the base material
 * unchanged, that Remove finds no entry and does nothing, so callers need not tell the cases
 * apart. ClearAll drops everything whatever the counts.
 */
#include "UILibrary/Masking/StencilMaterialCache.h"

#include <string>

#include "ScriptingAPI/Core/HideFlags.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/DestroyHelpers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
scriptrt::String* StencilPropertyName(const char* name)
{
    return scriptrt::StringNew(name);
}

// The first stencil property the material lacks, or null.
const char* MissingStencilProperty(Material* material)
{
    // The alpha clip property is not among these because Add treats it as optional; a shader
    // without it can still be masked.
    for (const char* name : {kStencilIdProperty, kStencilOperationProperty, kStencilComparisonProperty,
                             kStencilReadMaskProperty, kStencilWriteMaskProperty, kColorMaskProperty})
        if (!material->HasProperty(StencilPropertyName(name)))
            return name;
    return nullptr;
}

// Puts the whole state into the name, so copies of one base can be told apart. A second-level mask
// gives the base's name followed by "(stencil ref 3, pass 2, compare 3, write 3, read 1, colour
// 15, alpha clip on)".
std::string StencilMaterialName(const StencilMaterialEntry& e, Material* base)
{
    return scriptrt::StringToUTF8(base->get_name()) + " (stencil ref " + std::to_string(e.stencilId) + ", pass " +
           std::to_string(static_cast<int32_t>(e.operation)) + ", compare " +
           std::to_string(static_cast<int32_t>(e.comparison)) + ", write " + std::to_string(e.writeMask) + ", read " +
           std::to_string(e.readMask) + ", colour " + std::to_string(static_cast<int32_t>(e.colorMask)) +
           ", alpha clip " + (e.useAlphaClip ? "on" : "off") + ")";
}
} // namespace

scriptrt::List<StencilMaterialEntry*>* StencilMaterialCache::s_List = nullptr;

// The list is made on first use and stays the same object from then on; ClearAll empties it but
// does not replace it.
scriptrt::List<StencilMaterialEntry*>* StencilMaterialCache::Entries()
{
    if (s_List == nullptr)
        s_List = scriptrt::List<StencilMaterialEntry*>::New();
    return s_List;
}

Material* StencilMaterialCache::Add(Material* baseMaterial, int32_t stencilId, StencilOperation operation,
                                    StencilComparison comparison, ColorWriteMask colorMask)
{
    // With both masks at 255 all eight stencil bits are compared and may be written.
    return Add(baseMaterial, stencilId, operation, comparison, colorMask, 255, 255);
}

Material* StencilMaterialCache::Add(Material*, int32_t)
{
    // Creates no entry and takes no reference, so a caller of this form has nothing to release.
    return nullptr;
}

Material* StencilMaterialCache::Add(Material* baseMaterial, int32_t stencilId, StencilOperation operation,
                                    StencilComparison comparison, ColorWriteMask colorMask, int32_t readMask,
                                    int32_t writeMask)
{
    // An id of 0 alone is not enough to skip the copy: with a colour mask of None the material
    // still has to be changed so that it stops writing colour.
    if ((stencilId <= 0 && colorMask == ColorWriteMask::All) || !IsAlive(baseMaterial))
        return baseMaterial;
    // Setting the values on such a shader would have no effect, so the base is returned and drawn
    // unmasked. Nothing is remembered, so each further request with this material warns again.
    if (const char* missing = MissingStencilProperty(baseMaterial))
    {
        const std::string message = "Material " + scriptrt::StringToUTF8(baseMaterial->get_name()) +
                                    " cannot be masked: its shader has no " + missing + " property.";
        Debug::LogWarning(scriptrt::StringNew(message.c_str()), baseMaterial);
        return baseMaterial;
    }
    scriptrt::List<StencilMaterialEntry*>* entries = Entries();
    for (int32_t i = 0; i < entries->Count(); ++i)
    {
        StencilMaterialEntry* e = (*entries)[i];
        // useAlphaClip is not compared because it follows from the write mask and the operation.
        // Any other setting added to the entry must be compared here too, or requests that differ
        // would share a copy.
        if (Object::op_Equality(e->baseMaterial, baseMaterial) && e->stencilId == stencilId &&
            e->operation == operation && e->comparison == comparison && e->readMask == readMask &&
            e->writeMask == writeMask && e->colorMask == colorMask)
        {
            ++e->count;
            return e->stencilMaterial;
        }
    }

    auto* entry = static_cast<StencilMaterialEntry*>(scriptrt::ObjectNew(StencilMaterialEntry::StaticClass()));
    if (entry == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a stencil material entry.");
    entry->count = 1;
    entry->baseMaterial = baseMaterial;
    entry->stencilMaterial = Material::New(baseMaterial);
    // The copy belongs to the cache and not to a scene. With these flags it is neither saved nor
    // unloaded with a scene, so it lives until Remove or ClearAll destroys it.
    entry->stencilMaterial->set_hideFlags(HideFlags::HideAndDontSave);
    entry->stencilId = stencilId;
    entry->operation = operation;
    entry->comparison = comparison;
    entry->readMask = readMask;
    entry->writeMask = writeMask;
    entry->colorMask = colorMask;
    // A material that writes the stencil has to discard its transparent pixels, or the whole quad
    // would become the mask shape and not just the visible image. A masked graphic uses Keep with
    // write mask 0 and gets false; a mask with Replace and write mask 3 gets true.
    entry->useAlphaClip = writeMask > 0 && operation != StencilOperation::Keep;

    Material* material = entry->stencilMaterial;
    material->set_name(scriptrt::StringNew(StencilMaterialName(*entry, baseMaterial).c_str()));
    material->SetInt(StencilPropertyName(kStencilIdProperty), stencilId);
    material->SetInt(StencilPropertyName(kStencilOperationProperty), static_cast<int32_t>(operation));
    material->SetInt(StencilPropertyName(kStencilComparisonProperty), static_cast<int32_t>(comparison));
    material->SetInt(StencilPropertyName(kStencilReadMaskProperty), readMask);
    material->SetInt(StencilPropertyName(kStencilWriteMaskProperty), writeMask);
    material->SetInt(StencilPropertyName(kColorMaskProperty), static_cast<int32_t>(colorMask));
    if (material->HasProperty(StencilPropertyName(kAlphaClipProperty)))
        material->SetInt(StencilPropertyName(kAlphaClipProperty), entry->useAlphaClip ? 1 : 0);
    // The copy starts out with the keywords of its base, so the off case has to be set explicitly
    // as well.
    if (entry->useAlphaClip)
        material->EnableKeyword(StencilPropertyName(kAlphaClipKeyword));
    else
        material->DisableKeyword(StencilPropertyName(kAlphaClipKeyword));
    // The entry joins the list once it is fully filled in, so a search never meets a half-made
    // one.
    entries->Add(entry);
    return material;
}

void StencilMaterialCache::Remove(Material* customMaterial)
{
    // A null or already destroyed material is ignored, which lets callers release what they hold
    // without checking it first.
    if (!IsAlive(customMaterial))
        return;
    scriptrt::List<StencilMaterialEntry*>* entries = Entries();
    for (int32_t i = 0; i < entries->Count(); ++i)
    {
        StencilMaterialEntry* e = (*entries)[i];
        if (e->stencilMaterial != customMaterial)
            continue;
        // With two users the first Remove takes the count from 2 to 1 and leaves the copy in use;
        // the second reaches 0 and destroys it.
        if (--e->count == 0)
        {
            DestroyHelpers::DestroyImmediate(e->stencilMaterial);
            e->baseMaterial = nullptr;
            // Removing shifts the later entries down by one, which does no harm here because the
            // method returns without continuing the loop.
            entries->RemoveAt(i);
        }
        return;
    }
}

// Ignores the counts, so graphics still drawing with a copy lose it. A Remove that arrives later
// for such a material finds no entry.
void StencilMaterialCache::ClearAll()
{
    scriptrt::List<StencilMaterialEntry*>* entries = Entries();
    for (int32_t i = 0; i < entries->Count(); ++i)
    {
        StencilMaterialEntry* e = (*entries)[i];
        DestroyHelpers::DestroyImmediate(e->stencilMaterial);
        e->baseMaterial = nullptr;
    }
    entries->Clear();
}

SCRIPTRT_CLASS(StencilMaterialEntry, kUIAssembly, kUINamespace, "StencilMaterialEntry", scriptrt::ManagedObject)
{
    using Self = StencilMaterialEntry;
    c.Sealed();
    c.AddField("baseMaterial", &Self::baseMaterial);
    c.AddField("stencilMaterial", &Self::stencilMaterial);
    c.AddField("count", &Self::count);
    c.AddField("stencilId", &Self::stencilId);
    c.AddField("operation", &Self::operation);
    c.AddField("comparison", &Self::comparison);
    c.AddField("readMask", &Self::readMask);
    c.AddField("writeMask", &Self::writeMask);
    c.AddField("useAlphaClip", &Self::useAlphaClip);
    c.AddField("colorMask", &Self::colorMask);
}

SCRIPTRT_CLASS(StencilMaterialCache, kUIAssembly, kUINamespace, "StencilMaterialCache", scriptrt::ManagedObject)
{
    using Self = StencilMaterialCache;
    // Abstract and sealed together make a static class for script code: it can be neither
    // instantiated nor derived from.
    c.Abstract().Sealed();
    c.AddStaticField("s_List", &Self::s_List, scriptrt::kFieldPrivate);
    // Add has three overloads, so each registration needs a cast to pick the one it means.
    c.AddMethod<static_cast<Material* (*)(Material*, int32_t, StencilOperation, StencilComparison, ColorWriteMask)>(
        &Self::Add)>("Add");
    c.AddMethod<static_cast<Material* (*)(Material*, int32_t, StencilOperation, StencilComparison, ColorWriteMask,
                                          int32_t, int32_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<Material* (*)(Material*, int32_t)>(&Self::Add)>("Add").attributes.push_back(
        {scriptrt::ObsoleteAttribute::StaticClass(),
         []() -> scriptrt::ManagedObject* { return scriptrt::ObsoleteAttribute::New(kStencilObsoleteAdd); }});
    c.AddMethod<&Self::Remove>("Remove");
    c.AddMethod<&Self::ClearAll>("ClearAll");
}
} // namespace VantoEngine::UI

// The engine's stencil and colour-mask enumerations as far as masks use them, kept with the cache.
SCRIPTRT_ENUM(VantoEngine::UI::StencilOperation, StencilOperation, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "StencilOperation")
{
    // Add passes the C++ values to the shader as integers, while script code sees the numbers
    // listed here. The two have to be changed together.
    c.EnumValue("Keep", 0);
    c.EnumValue("Zero", 1);
    c.EnumValue("Replace", 2);
}

SCRIPTRT_ENUM(VantoEngine::UI::StencilComparison, StencilComparison, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "StencilComparison")
{
    c.EnumValue("Equal", 3);
    c.EnumValue("Always", 8);
}

SCRIPTRT_ENUM(VantoEngine::UI::ColorWriteMask, ColorWriteMask, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "ColorWriteMask")
{
    c.EnumValue("None", 0);
    c.EnumValue("All", 15);
}
