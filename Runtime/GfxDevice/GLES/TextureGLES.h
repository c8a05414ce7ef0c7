#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GLES/GLESIncludes.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;

// The device's record of one GL texture, kept in the texture identifier map under its TextureID.
struct TextureGLES
{
    GLuint name = 0;
    int32_t dimension = 2;
    int32_t formatIndex = 3;
    int32_t width = 1;
    int32_t height = 1;
    int32_t depth = 1;
    int32_t mipCount = 1;
};

// Null when the identifier has no record.
TextureGLES* QueryTextureGLES(TextureID texture);
// The record of the identifier, created (without a GL name) with `dimension` when missing.
TextureGLES* GetOrCreateTextureGLES(TextureID texture, int dimension);
// Same, and generates the GL name when the record has none.
TextureGLES* GetOrCreateTextureWithNameGLES(ApiGLES& api, TextureID texture, int dimension);
// Registers a copy of `record` under `texture` (replacing and freeing any record there).
void SetTextureRecordGLES(TextureID texture, const TextureGLES& record);
// Frees the record and forgets the identifier; the GL texture stays.
void ForgetTextureGLES(TextureID texture);
// Deletes the GL texture and forgets the identifier.
void DeleteTextureGLES(ApiGLES& api, TextureID texture);
// Deletes every texture the map still holds (the device's, when it goes).
void DeleteAllTexturesGLES(ApiGLES& api);
