#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GLES/GLESIncludes.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;
struct DeviceStateGLES;

// The device's record of one GL texture, kept in the texture identifier map under its TextureID.
struct TextureGLES
{
    GLuint name = 0;
    // The name is the shell's, made for whichever context is current when it registers: a context loss leaves it.
    bool shellOwned = false;
    uint64_t writeStamp = 0; // barrier counter + 1 at the last shader write through an image binding
    int32_t dimension = 2;
    int32_t formatIndex = 3;
    int32_t width = 1;
    int32_t height = 1;
    int32_t depth = 1; // layers; 6 for a cube
    int32_t mipCount = 1;
    GLenum imageFormat = 0; // internal format of image bindings
};
static_assert(sizeof(TextureGLES) == 48);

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
// After a context loss: every record keeps its identifier but forgets its dead GL name, which may already
// name an object of the new context; the next upload generates a new one. The shell's records keep theirs.
void ForgetAllTextureNamesGLES();

// Predefined sampler objects by index: 0 point and clamp, 1 bilinear and clamp, 2 point and repeat,
// 3 bilinear and repeat; DeviceStateGLES::kNoSampler binds none.
inline constexpr int kSamplerPointClamp = 0;
inline constexpr int kSamplerBilinearClamp = 1;
inline constexpr int kSamplerPointRepeat = 2;
inline constexpr int kSamplerBilinearRepeat = 3;
// Binds `name` on `unit` with a sampler index, skipping every GL call whose cached value already matches.
// Sampler objects are bound only on devices with compute shaders (elsewhere the texture's own parameters
// sample); they are created on first use.
void BindTextureGLES(DeviceStateGLES& state, GLuint name, int dimension, int unit, int sampler);
// Deletes the predefined sampler objects made so far.
void DeleteSamplersGLES(DeviceStateGLES& state);
// After a context loss: forgets them without deleting; they are made again on first use.
void ForgetSamplersGLES(DeviceStateGLES& state);
