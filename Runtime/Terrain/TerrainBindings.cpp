// The native of VantoEngine.Terrain: scripts set only the detail density.
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Terrain/Terrain.h"

namespace
{
void Terrain_set_detailObjectDensity(ScriptingObject* self, float value)
{
    RequireNativeObject<Terrain>(self)->SetDetailObjectDensity(value);
}

const InternalCallEntry kTerrainCalls[] = {
    {"set_detailObjectDensity", reinterpret_cast<const void*>(&Terrain_set_detailObjectDensity)},
};
const InternalCallRegistrar s_TerrainCalls("VantoEngine.Terrain", kTerrainCalls);
} // namespace
