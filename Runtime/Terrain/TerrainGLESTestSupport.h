#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"

// What a terrain drawing test on a real device sets up around its scene: the built-in textures, the global shader
// pass context when none exists yet, and the objects it makes (`ids`), destroyed newest first as the test ends,
// on an early failure too.
struct TerrainGLESScene
{
    TerrainGLESScene()
    {
        builtins.Create();
        if (ownsContext)
            ShaderPassContext::CreateGlobal();
    }

    ~TerrainGLESScene()
    {
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (Object* object = FindObjectInRegistry(*it))
                DestroyAndFreeObject(object);
        if (ownsContext)
            ShaderPassContext::DestroyGlobal();
    }

    TerrainGLESScene(const TerrainGLESScene&) = delete;
    TerrainGLESScene& operator=(const TerrainGLESScene&) = delete;

    BuiltinTextures builtins;
    const bool ownsContext = gShaderPassContext == nullptr;
    std::vector<int32_t> ids;
};
