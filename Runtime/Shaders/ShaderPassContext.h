#pragma once

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

// The keywords switched on and the property values a pass falls back on for what its material does not
// set. The global instance carries the scripting API's global keywords and properties; render loops
// take copies of it and change those for one piece of work.
struct ShaderPassContext
{
    ShaderKeywordSet keywords;
    ShaderPropertySheet properties{kMemShader};
    // When false a pass sends only its stencil reference value, not its stencil state.
    bool applyPassStencil = true;
    bool jobifiedRendering = false;
    // On while a rendering command buffer replays its commands on the device.
    bool executingCommandBuffer = false;

    ShaderPassContext() = default;
    ShaderPassContext(const ShaderPassContext&) = delete;
    ShaderPassContext& operator=(const ShaderPassContext&) = delete;

    void CopyFrom(const ShaderPassContext& source);

    static void CreateGlobal();
    // Leaves the pointer null; does nothing when there is no global instance.
    static void DestroyGlobal();
};

// Null before CreateGlobal and after DestroyGlobal. Main thread.
extern ShaderPassContext* gShaderPassContext;
