/*
 * Manages the global shader pass context, copies one context into another, and binds a texture
 * into a context.
 */
#include "Runtime/Shaders/ShaderPassContext.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture.h"

ShaderPassContext* gShaderPassContext = nullptr;

void ShaderPassContext::CopyFrom(const ShaderPassContext& source)
{
    // The struct's copy operations are deleted, so each field is copied by hand; a field added to
    // the struct must be added here too.
    keywords = source.keywords;
    properties.CopyFrom(source.properties);
    applyPassStencil = source.applyPassStencil;
    jobifiedRendering = source.jobifiedRendering;
    executingCommandBuffer = source.executingCommandBuffer;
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

void Texture::SetAsShaderTexture(FastPropertyName name, ShaderPassContext& context) const
{
    context.properties.SetTextureWithScaleOffset(name, this, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}
