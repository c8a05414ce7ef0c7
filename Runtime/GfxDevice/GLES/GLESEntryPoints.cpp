#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"

#include <dlfcn.h>

#include <mutex>

#include "Shims/OS/GLContext.h"

namespace
{
void* GLESProcessSymbol(const char* name, void*)
{
    static void* s_Process = nullptr;
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { s_Process = dlopen(nullptr, RTLD_LOCAL | RTLD_LAZY); });
    return s_Process != nullptr ? dlsym(s_Process, name) : nullptr;
}

void* GLESDriverExtension(const char* name, void*)
{
    return osshim::GetGLExtensionProcAddress(name);
}
} // namespace

GLESSymbolLookup GetProcessGLESSymbolLookup()
{
    GLESSymbolLookup lookup;
    lookup.symbol = &GLESProcessSymbol;
    lookup.extension = &GLESDriverExtension;
    return lookup;
}
