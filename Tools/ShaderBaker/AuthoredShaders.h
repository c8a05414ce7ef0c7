#pragma once

#include <span>

// The shaders written for the engine (Shaders/NAME.json with Shaders/NAME.glsl), by file name.
struct AuthoredShader
{
    const char* fileName;
    const char* description;
    const char* glsl;
};

std::span<const AuthoredShader> GetAuthoredShaders();
