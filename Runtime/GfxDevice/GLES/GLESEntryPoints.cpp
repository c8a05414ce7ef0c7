/*
 * Resolves GL functions by name, through dlsym on the process image or through the driver's
 * extension lookup, and builds one shared table from the first of these alone.
 */
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

#include "Shims/OS/GLContext.h"

namespace
{
void* GLESProcessSymbol(const char* name, void*)
{
    static void* s_Process = nullptr;
    static std::once_flag s_Once;
    // A null path gives a handle for the program itself and the libraries loaded with it. The
    // handle is never closed.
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

const GLESEntryPoints& GetProcessGLESEntryPoints()
{
    // Initialised on the first call, and thread-safe as a function-local static.
    static const GLESEntryPoints table = []
    {
        GLESEntryPoints entries{};
        const GLESSymbolLookup lookup = GetProcessGLESSymbolLookup();
        ForEachGLESEntryPoint(entries,
                              [&lookup](const char* name, auto& entry) {
                                  // Each entry has its own function type, so the cast target is
                                  // deduced from it. A name that is not found leaves null, so
                                  // callers must check optional entries.
                                  entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
                                      lookup.symbol(name, lookup.userData));
                              });
        return entries;
    }();
    return table;
}
