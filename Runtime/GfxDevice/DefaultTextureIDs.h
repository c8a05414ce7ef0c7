#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The texture a program samples when nothing supplies one, per texture dimension (ShaderTextureDimension).
// The texture code registers them once the default textures exist; until then the id is 0.
TextureID GetDefaultTextureID(int dimension);
void SetDefaultTextureID(int dimension, TextureID texture);
