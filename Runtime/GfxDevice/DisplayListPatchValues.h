#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ApplyShaderProperties.h"

class GfxDevice;
class ShaderPropertySheet;
class ThreadedDisplayList;
class ThreadedStreamBuffer;
namespace GfxStream
{
class Reader;
}

// The values a display list refreshes at each replay: the patch records its recording left say where in its
// bytes each value lies and where it came from (the replay's sheet, the device's built-ins, or a default).
// Bytes per element: floats 4, vectors 16, matrices 64; a texture record is a {unit, sampler, texture id}
// binding of 12 bytes, a buffer record a 4-byte handle.

// One record's value(s) from the built-ins of `builtins` and from `properties` (may be null): the record's
// count of elements, missing ones zero (identity for matrices).
void FetchFloatPatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                     const ShaderPropertySheet* properties);
void FetchVectorPatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                      const ShaderPropertySheet* properties);
void FetchMatrixPatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                      const ShaderPropertySheet* properties);
void FetchTexturePatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                       const ShaderPropertySheet* properties);
void FetchBufferPatch(const ParameterPatch& patch, uint8_t* destination, const GfxDevice& builtins,
                      const ShaderPropertySheet* properties);

// Threaded replay: after the call command, one section per kind that has records (floats, vectors, matrices,
// textures, buffers), without headers; the reader sizes them from the list's counters.
void WritePatchValues(const ThreadedDisplayList& list, ThreadedStreamBuffer& stream, const GfxDevice& builtins,
                      const ShaderPropertySheet* properties);
void ReadPatchValues(ThreadedDisplayList& list, GfxStream::Reader& reader);
// Replay on the calling thread: the values go straight into the list's bytes.
void ApplyPatchValues(ThreadedDisplayList& list, const GfxDevice& builtins, const ShaderPropertySheet* properties);
