#pragma once

class Material;
class Shader;

// What the graphics settings give the engine's built-in passes (the type numbers of
// GraphicsSettings::GetBuiltinShaderSettings; any other number is deferred shading). Main thread only.

// The pass's shader: null when the settings switch the pass off (mode 0), name no shader or one that does not
// resolve, and when there are no graphics settings. The depth-normals and motion-vector passes draw with it
// directly.
Shader* GetBuiltinPassShader(int type);

// The one material a pass that draws through a material keeps (deferred shading, deferred reflections, legacy
// deferred lighting, screen-space shadows, light halos, lens flares): made from the pass's shader on first use,
// its shader swapped when the settings name another. A shader with fewer passes than the use needs (two for
// deferred shading and legacy deferred lighting, one for the others) is refused with an error on the shader,
// reported once, and so is a missing shader: the material stays as it was (none before the first use). Null while
// the pass is off or has no material, and for the depth-normals and motion-vector passes.
Material* GetBuiltinPassMaterial(int type);
