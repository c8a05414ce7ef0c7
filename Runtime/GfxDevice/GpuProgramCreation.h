#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GpuProgram;
struct GpuProgramParameters;
struct GraphicsCaps;

// A program's stored text, as the shader code hands it to the back-end.
struct GpuProgramSource
{
    const char* text = nullptr;
    size_t length = 0;
};

// What the caller of program creation hands to the back-end: parameters and the vertex input mask
// are created when the back-end first asks for them; the name list and the name are the caller's.
struct CreateGpuProgramOutput
{
    GpuProgramParameters* params = nullptr;
    int32_t* inputMask = nullptr;
    std::vector<int32_t>* names = nullptr; // sorted name ids the parameters add to
    const char* programName = nullptr;

    GpuProgramParameters& GetOrCreateParams();
    int32_t& GetOrCreateInputMask();
};

// Destroys the parameters and the input mask; the caller's name list and name are left alone.
void ReleaseCreateGpuProgramOutput(CreateGpuProgramOutput& output);

// Program type codes: 2-8 GLSL programs (4 and 5 the OpenGL ES ones), 23/24 the phone GPU API's
// vertex and fragment programs, 25 a type no back-end builds; 1 and 9-22 belong to back-ends this
// engine does not have.
enum GpuProgramTypeSupport : int
{
    kGpuProgramTypeSupported = 0,
    kGpuProgramTypeUnsupported = 1,
};

// 0 when a program of this type can be created on a device of this kind; unknown types count as
// supported so that their creation reports them.
int CheckGpuProgramTypeSupport(int type, GfxDeviceRenderer deviceKind, const GraphicsCaps& caps);
// The same for the real device (every type counts as supported while there is none, as on the null device).
int CheckGpuProgramTypeSupport(int type);

// The body of a back-end device's CreateGpuProgram slot. Null for a type this device cannot run;
// an unknown type is also reported. The program may come back unsupported (IsSupported false).
GpuProgram* CreateGpuProgramOfType(GfxDeviceRenderer deviceKind, const GraphicsCaps& caps, int type,
                                   const GpuProgramSource* source, CreateGpuProgramOutput* output);

// The back-ends register their program factories (a GLSL program builder for the GL kinds, the phone
// GPU API's for its kind); without one, creation for that back-end yields null. Each returns the
// previous factory.
using GpuProgramFactory = GpuProgram* (*)(int type, const GpuProgramSource* source, CreateGpuProgramOutput* output);
GpuProgramFactory SetGlslGpuProgramFactory(GpuProgramFactory factory);
GpuProgramFactory SetMetalGpuProgramFactory(GpuProgramFactory factory);
