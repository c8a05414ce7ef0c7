#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Tools/ShaderBaker/ProgramBlobWriter.h"

// The phone GPU API's entries of one variant (program types 23 and 24). Each entry's code is the program blob
// the device reads: the source offset (32-bit, little-endian), the entry name and its zero, then the source: the
// variant's `#define NAME 1` lines followed by the hand-written text (Shaders/NAME.gpu). The entry functions are
// "vprog" and "fprog". The parameter tables are those of the GLSL ES text: its uniforms in the stage's block
// (`#ifdef VERTEX` / `#ifdef FRAGMENT`, with the variant's defines and the text's own `#define A B` names applied)
// in one constant buffer per stage ("VGlobals" at buffer 1, "FGlobals" at buffer 0), laid out as the phone
// shading language lays out a struct of the same members in the same order; samplers are texture bindings
// numbered in order, each with the sampler of its number.
struct MetalStageEntries
{
    BlobSubProgramDesc vertex;
    BlobSubProgramDesc fragment;
};
[[nodiscard]] bool MakeMetalStageEntries(std::string_view glsl, std::string_view gpu,
                                         const std::vector<std::string>& defines,
                                         const std::vector<std::string>& keywords, MetalStageEntries& out,
                                         std::string& error);
