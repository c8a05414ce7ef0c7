/*
 * A static object registers the start and end functions at order 1; start fills the keyword map
 * and the tag table, end empties both and clears the LOD mark and the grab texture list.
 */
#include "Runtime/Shaders/ShaderModule.h"

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
// Order 1: after the property-name table (order 0).
const InitCleanupRegistrar s_ShaderModuleRegistrar([](void*) { InitializeShaderModule(); },
                                                   [](void*) { CleanupShaderModule(); }, 1);
} // namespace

void InitializeShaderModule()
{
    // Indices follow registration order, so the built-in names must come before all others.
    GetShaderKeywordMap().RegisterBuiltinKeywords();
    GetShaderTagTable().RegisterBuiltinTags();
}

void CleanupShaderModule()
{
    GetShaderKeywordMap().Cleanup();
    GetShaderTagTable().Cleanup();
    ShaderLab::ClearGlobalMaximumShaderLODMark();
    ShaderLab::FreeGrabTextureList();
}
