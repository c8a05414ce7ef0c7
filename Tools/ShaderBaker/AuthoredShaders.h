#pragma once

#include <span>

// The shaders written for the engine (Shaders/NAME.json with Shaders/NAME.glsl and NAME.gpu), by file name.
struct AuthoredShader
{
    const char* fileName;
    const char* description;
    const char* glsl;
    const char* gpu; // the phone GPU API's text (Shaders/NAME.gpu)
};

std::span<const AuthoredShader> GetAuthoredShaders();
