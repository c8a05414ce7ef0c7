#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SerializedShader;

// Bakes an authored shader: a description (Shaders/NAME.json) and one GLSL ES text (Shaders/NAME.glsl, with
// `#ifdef VERTEX` and `#ifdef FRAGMENT` blocks) into a Shader object with entries for platforms 5 and 9 made
// from the one text (and for platform 14 from a second text, below). Every pass variant puts the text in its vertex
// sub-program and an empty text in its fragment sub-program; its defines (the pass's, then the variant's keywords)
// follow the `#version` line. A pass with "instancing": true gets an instanced twin of every variant, under its
// keywords plus INSTANCING_ON, made from the text's second section: everything from a second `#version` line on (a
// `#version 300 es` text that reads its per-instance values from "VantoInstancing..." uniform blocks).
//
// The description (members optional unless marked):
//   { "name": "Unlit" (required), "fallback": "", "lod": 0, "disableNoSubshadersMessage": false,
//     "dependencies": { "name": "shader name" }, "globals": [ "vanto_GUIZTestMode" ],
//     "properties": [ { "name": "_Color", "type": "color"|"vector"|"float"|"range"|"texture",
//                       "default": [1, 1, 1, 1] | 0.5 | "white", "dimension": 2, "description": "" } ],
//     "subShaders": [ { "tags": { "Queue": "Geometry" }, "lod": 100,
//                       "passes": [ { "name": "FORWARD", "tags": { "LightMode": "ForwardBase" },
//                                     "lighting": false, "defines": [ "PASS_BASE" ], "instancing": false,
//                                     "variants": [ [], [ "KEYWORD" ] ], "tier": 3,
//                                     "state": { "zTest": 4, "zWrite": 1, "cull": 2, "colorMask": 15,
//                                                "blend": [ "_SrcBlend", 0 ], "blendAlpha": [ 1, 0 ],
//                                                "blendOp": 0, "blendOpAlpha": 0, "offset": [ 0, 0 ],
//                                                "alphaToMask": 0,
//                                                "stencil": { "ref": 1, "readMask": 255, "writeMask": 255,
//                                                             "comp": 8, "pass": 0, "fail": 0, "zFail": 0 } } },
//                                   { "use": "Other Shader/PASSNAME" }, { "grab": "_GrabTexture" } ] } ] }
// A state value is a number (a constant) or the name of a declared float or range property or of a listed global (a
// binding; a global is a float no material carries, set on the global shader properties). The build reads one more
// member, "glsl": "OTHER", which gives the description the text of Shaders/OTHER.glsl instead of its own.
struct BakedShader
{
    std::string name;
    std::vector<uint8_t> object; // the Shader object's stream form
    // The shaders it names (its dependencies, then its fallback): a baked shader finds them only in its own list.
    std::vector<std::string> namedShaders;
};

// Where a shader baked into the same file lies, by name; 0 when the file holds none of that name.
using BakedShaderLocator = std::function<int64_t(std::string_view name)>;

// False with the reason in `error` (naming the shader) when the description is invalid, a state value is bound to an
// undeclared property, or the text lacks a `#version` line. A non-empty `name` replaces the description's (one
// description baked under two names). A non-empty `gpu` (the text of Shaders/NAME.gpu in the phone GPU API's
// shading language) adds the entries of platform 14 (see MetalProgramEntry.h); a parameter table that cannot be
// read from the GLSL ES text then fails the bake.
// `locate` (when given) finds the named shaders of the file being written: those found enter the object's dependency
// list.
[[nodiscard]] bool BakeShader(std::string_view description, std::string_view glsl, BakedShader& out, std::string& error,
                              std::string_view name = {}, std::string_view gpu = {},
                              const BakedShaderLocator& locate = {});
// As BakeShader, the parsed form and the program blob of platform 9 only (for tests and tools that inspect them).
[[nodiscard]] bool BakeShaderParsedForm(std::string_view description, std::string_view glsl, SerializedShader& parsed,
                                        std::vector<uint8_t>& platform9Blob, std::string& error);
