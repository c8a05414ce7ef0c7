/*
 * Holds two process-wide tables: the list of loaded images and, per runtime type index, the
 * managed class registered for it. Lookups from a class back to its type go through a small cache
 * in front of a linear scan of the class table, so each function that writes that table also
 * empties the cache. Replacing or clearing the image list moves a generation counter, by which
 * holders of looked-up classes can tell that their results are stale.
 */
#include "Runtime/Scripting/ScriptingAssemblies.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Objects/TypeRegistry.h"

namespace
{
// Images and classes are runtime records that are never freed, so plain pointers suffice.
struct LoadedImageList
{
    dynamic_array<ScriptingImage*> images{kMemDefault};
};
RuntimeStatic<LoadedImageList> s_LoadedImages("Scripting", "LoadedImages", kRuntimeStaticCreateOnFirstUse, 0,
                                              kMemDefault);

dynamic_array<ScriptingImage*>& LoadedImages()
{
    return s_LoadedImages.GetOrCreate().images;
}
ScriptingClass* s_ClassTable[TypeRegistry::kMaxRuntimeTypeCount];

// The reverse lookup runs on every component search by type, so its answers (misses included) are
// remembered until the table changes.
struct ReverseEntry
{
    // Null marks an empty slot. It cannot match a lookup, because a null class is turned away
    // before the cache is read.
    const ScriptingClass* klass = nullptr;
    // Null beside a non-null klass is a remembered miss.
    const TypeRecord* type = nullptr;
};
constexpr size_t kReverseCacheSize = 32;
ReverseEntry s_ReverseCache[kReverseCacheSize];

void ClearReverseCache()
{
    for (ReverseEntry& entry : s_ReverseCache)
        entry = ReverseEntry();
}
uint32_t s_ImagesGeneration = 0;
} // namespace

uint32_t GetLoadedScriptingImagesGeneration()
{
    return s_ImagesGeneration;
}

void SetLoadedScriptingImages(ScriptingImage* const* images, size_t count)
{
    dynamic_array<ScriptingImage*>& loaded = LoadedImages();
    loaded.clear();
    ++s_ImagesGeneration;
    for (size_t i = 0; i < count; ++i)
        loaded.push_back(images[i]);
}

size_t GetLoadedScriptingImageCount()
{
    return LoadedImages().size();
}

ScriptingImage* GetLoadedScriptingImage(size_t index)
{
    const dynamic_array<ScriptingImage*>& loaded = LoadedImages();
    return index < loaded.size() ? loaded[index] : nullptr;
}

ScriptingImage* GetEngineScriptingImage()
{
    return GetLoadedScriptingImage(0);
}

void SetScriptingClassForNativeType(const TypeRecord& type, ScriptingClass* klass)
{
    VANTO_ASSERT(type.runtimeTypeIndex < TypeRegistry::kMaxRuntimeTypeCount);
    s_ClassTable[type.runtimeTypeIndex] = klass;
    ClearReverseCache();
}

ScriptingClass* GetScriptingClassForNativeType(const TypeRecord& type)
{
    if (type.runtimeTypeIndex >= TypeRegistry::kMaxRuntimeTypeCount)
        return nullptr;
    return s_ClassTable[type.runtimeTypeIndex];
}

void ClearLoadedScriptingAssemblies()
{
    LoadedImages().clear();
    ++s_ImagesGeneration;
    for (ScriptingClass*& klass : s_ClassTable)
        klass = nullptr;
    ClearReverseCache();
}

const TypeRecord* FindNativeTypeOfScriptingClass(const ScriptingClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    // Each class has one possible slot: address 0x1230 shifted by four is 0x123 = 291, and 291 %
    // 32 = 3. Classes sharing a slot evict each other, which costs a new scan but no wrong answer,
    // since the stored klass is compared.
    ReverseEntry& entry = s_ReverseCache[(reinterpret_cast<uintptr_t>(klass) >> 4) % kReverseCacheSize];
    if (entry.klass == klass)
        return entry.type;
    const TypeRegistry& registry = GetTypeRegistry();
    const TypeRecord* found = nullptr;
    for (uint32_t i = 0; i < registry.GetRuntimeTypeCount() && i < TypeRegistry::kMaxRuntimeTypeCount; ++i)
    {
        if (s_ClassTable[i] == klass)
        {
            found = registry.GetTypeByRuntimeTypeIndex(i);
            break;
        }
    }
    entry = ReverseEntry{klass, found};
    return found;
}
