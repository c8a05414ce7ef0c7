#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"
#include "Tools/ShaderBaker/ShaderBaker.h"

// A shader baked from its description and GLSL, read into a new object and awoken on the current device; null with
// `error` set when it does not bake or its record does not read back.
inline Shader* LoadBakedShader(std::string_view description, std::string_view glsl, std::string& error)
{
    EnsureAllTypesInitialized();
    BakedShader baked;
    if (!BakeShader(description, glsl, baked, error))
        return nullptr;
    auto* shader = static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
    struct Reading
    {
        Shader& target;
        void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
    } reading{*shader};
    if (!ReadShaderRecord<StreamReader>(baked.object, reading))
    {
        error = "the baked record does not read back";
        DestroyAndFreeObject(shader);
        return nullptr;
    }
    shader->AfterDataRead();
    shader->AwakeFromLoad(0);
    return shader;
}

// The authored shader of the given file name, loaded as above; null with `error` set when there is none.
inline Shader* LoadAuthoredShader(const char* fileName, std::string& error)
{
    for (const AuthoredShader& authored : GetAuthoredShaders())
        if (std::strcmp(authored.fileName, fileName) == 0)
            return LoadBakedShader(authored.description, authored.glsl, error);
    error = std::string("no authored shader ") + fileName;
    return nullptr;
}
