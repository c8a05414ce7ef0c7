#pragma once

#include <cstdint>

class Material;
class Shader;

// What the graphics settings give the engine's built-in passes (the type numbers of
// GraphicsSettings::GetBuiltinShaderSettings; any other number is deferred shading). Main thread only.

// The pass's shader: null when the settings switch the pass off (mode 0), name no shader or one that does not
// resolve, and when there are no graphics settings. The depth-normals pass draws with it directly.
Shader* GetBuiltinPassShader(int type);

// The one material a pass that draws through a material keeps (deferred shading, deferred reflections, legacy
// deferred lighting, motion vectors, screen-space shadows, light halos, lens flares): made from the pass's shader on
// first use, its shader swapped when the settings name another. A shader with fewer passes than the use needs (two
// for deferred shading and legacy deferred lighting, three for motion vectors, one for the others) is refused with an
// error on the shader, reported once, and so is a missing shader: the material stays as it was (none before the first
// use). Null while the pass is off or has no material, and for the depth-normals pass.
Material* GetBuiltinPassMaterial(int type);

// Keeps the material whose instance identifier the slot holds in step with a pass's shader: none changes nothing; a
// shader whose active sub-shader has fewer passes than asked is refused with an error on the shader (each call
// reports); an empty slot gets a new internal material of the shader, a material of another shader takes this one.
// Answers the slot's material afterwards (null while it has none).
Material* UpdateBuiltinPassMaterial(Shader* shader, int32_t& materialSlot, int minimumPassCount);
