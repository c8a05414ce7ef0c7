/*
 * Passes a terrain's detail density from scripts to the engine's native and registers the setter.
 * The value goes through unchanged, because the engine does the clamping to 0..1.
 */
#include "ScriptingAPI/Core/Terrain.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(Terrain*, float)>
    s_TerrainSetDetailObjectDensity("VantoEngine.Terrain::set_detailObjectDensity(System.Single)");
} // namespace

void Terrain::set_detailObjectDensity(float value)
{
    s_TerrainSetDetailObjectDensity(this, value);
}

SCRIPTRT_CLASS(Terrain, "VantoEngine.dll", "VantoEngine", "Terrain", Component)
{
    c.Sealed();
    c.AddMethod<&Terrain::set_detailObjectDensity>("set_detailObjectDensity");
}
} // namespace VantoEngine
