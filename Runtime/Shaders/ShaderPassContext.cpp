#include "Runtime/Shaders/ShaderPassContext.h"

#include "Runtime/Core/Memory/MemoryManager.h"

ShaderPassContext* gShaderPassContext = nullptr;

void ShaderPassContext::CopyFrom(const ShaderPassContext& source)
{
    keywords = source.keywords;
    properties.CopyFrom(source.properties);
    applyPassStencil = source.applyPassStencil;
    jobifiedRendering = source.jobifiedRendering;
}

void ShaderPassContext::CreateGlobal()
{
    gShaderPassContext = VANTO_NEW(ShaderPassContext, kMemShader)();
}

void ShaderPassContext::DestroyGlobal()
{
    if (gShaderPassContext == nullptr)
        return;
    VantoDelete(gShaderPassContext, kMemShader);
    gShaderPassContext = nullptr;
}
