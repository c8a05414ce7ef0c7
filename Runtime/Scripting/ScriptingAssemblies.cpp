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
}
