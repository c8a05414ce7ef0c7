#pragma once

class Material;

// The current quality level's soft-vegetation setting.
bool GetSoftVegetation();
// False exactly when the pass of the material's shader's active sub-shader is for soft vegetation while the
// quality level has it off.
bool IsPassAllowedBySoftVegetation(int passIndex, const Material& material);
