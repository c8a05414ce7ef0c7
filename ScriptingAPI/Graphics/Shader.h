#pragma once

// VantoEngine.Shader: the handle of a shader asset, plus the global shader state (keywords, float
// properties) and the name-to-identifier conversion every property call of materials goes through.

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"

namespace VantoEngine
{
class Shader final : public Object
{
    SCRIPTRT_MANAGED_CLASS(Shader)
public:
    // Null for a name the engine does not know.
    static Shader* Find(scriptrt::String* name);
    bool get_isSupported();
    void set_maximumLOD(int32_t value);
    // -1 while the global limit applies.
    int32_t get_maximumLOD();

    static void EnableKeyword(scriptrt::String* keyword);
    static void DisableKeyword(scriptrt::String* keyword);
    static bool IsKeywordEnabled(scriptrt::String* keyword);
    static void SetGlobalFloat(int32_t nameID, float value);
    // Equal names give equal identifiers.
    static int32_t PropertyToID(scriptrt::String* name);
};
} // namespace VantoEngine
