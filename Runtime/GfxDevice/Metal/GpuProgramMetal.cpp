/*
 * Turns shader source text into program objects of the Metal device. The factory creates a
 * program, splits its blob into entry name and source, and hands both to CreateFromSource, which
 * compiles a library, takes one function from it and lets the library go. Failures do not travel
 * as return codes: they end as a not-supported mark on a program that still exists and still has
 * to be destroyed. The vertex declaration cache at the end allocates and frees its entries under
 * the same memory label as the programs.
 */
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"

#include <cstring>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
constexpr size_t kMetalBlobNameOffset = 4;
}

GpuProgramMetal::GpuProgramMetal()
{
    m_Implementation = 2;
}

GpuProgramMetal::~GpuProgramMetal()
{
    GPURelease(m_Function);
}

// The caller owns the returned library and releases it once its functions are taken.
GPULibrary* CompileMetalLibrary(const char* source, size_t length)
{
    const MetalShellServices& shell = GetMetalShellServices();
    GPUDevice* device = shell.GetMetalDevice != nullptr ? shell.GetMetalDevice() : nullptr;
    if (device == nullptr)
        return nullptr;
    // The error object is not released here, so the pool has to stay open until its texts are
    // printed.
    GPUAutoreleasePool pool;
    GPUCompileOptions* options = new GPUCompileOptions();
    options->setFastMathEnabled(true);
    // The text is taken as bytes up to the given length; a terminating zero counted in it is not text.
    std::string text(source, length);
    // Callers may pass sizeof of a literal, which counts the terminator. One zero at most is
    // dropped.
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    GPUError* error = nullptr;
    GPULibrary* library = device->newLibraryWithSource(text, options, &error);
    options->release();
    // An error can come together with a valid library, when the compiler only warns. So the error
    // decides what is printed, and the library alone tells whether compiling worked.
    if (error != nullptr)
    {
        const std::string& description = error->localizedDescription();
        PrintConsoleLog("%s\n%s\n\n", description.empty() ? "<unknown>" : description.c_str(),
                        error->localizedFailureReason().c_str());
        PrintConsoleLines(text.c_str(), 1023);
    }
    return library;
}

void GpuProgramMetal::TakeFunction(GPULibrary* library, const char* entryName)
{
    GPUFunction* function = library->newFunctionWithName(entryName != nullptr ? entryName : "");
    if (function == nullptr)
        PrintConsoleLog("Metal: Failed to get shader entry point '%s'\n", entryName != nullptr ? entryName : "");
    // The member is overwritten even when the lookup gave null, so a missing entry point leaves no
    // older function behind and CreateFromSource sees the failure.
    GPURelease(m_Function);
    m_Function = function;
}

void GpuProgramMetal::CreateFromSource(int type, const char* entryName, const char* source, size_t length)
{
    m_Stage = type == kVertexProgramType ? 1 : 2;
    GPULibrary* library = CompileMetalLibrary(source, length);
    if (library != nullptr)
    {
        TakeFunction(library, entryName);
        library->release(); // only the function is kept; it holds the library
    }
    // The library is tested as well because a failed compile never reaches TakeFunction, and a
    // function from an earlier call would still be set. After the release above the pointer is
    // only compared, not used.
    if (library == nullptr || m_Function == nullptr)
        m_NotSupported = true;
}

void GpuProgramMetal::LoadProgram(int stage, const char* source, size_t length, const char* entryName)
{
    // Stage 1 becomes type 23 and any other stage type 24, which CreateFromSource maps back to
    // stages 1 and 2.
    CreateFromSource(stage == 1 ? kVertexProgramType : kVertexProgramType + 1, entryName, source, length);
}

// The parts point into the caller's bytes, so they are valid only as long as those are. The output
// is written only on success.
bool ReadMetalProgramBlob(const uint8_t* bytes, size_t size, MetalProgramBlob& blob)
{
    if (bytes == nullptr || size <= kMetalBlobNameOffset)
        return false;
    // Each byte is widened before its shift, as a high byte of 0x80 or more shifted by 24 would
    // overflow an int. Bytes 10, 0, 0, 0 give 10.
    const uint32_t offset =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    // An offset equal to the size passes and means an empty source. The upper limit also keeps
    // size - offset from wrapping.
    if (offset <= kMetalBlobNameOffset || offset > size)
        return false;
    // The search stops at the source, so a zero inside the source cannot end the name. With offset
    // 10 it covers bytes 4 to 9, enough for "vmain" and its zero.
    const void* terminator = std::memchr(bytes + kMetalBlobNameOffset, 0, offset - kMetalBlobNameOffset);
    if (terminator == nullptr)
        return false;
    blob.entryName = reinterpret_cast<const char*>(bytes + kMetalBlobNameOffset);
    blob.source = reinterpret_cast<const char*>(bytes + offset);
    blob.sourceLength = size - offset;
    return true;
}

GpuProgram* CreateGpuProgramMetal(int type, const GpuProgramSource* source, CreateGpuProgramOutput*)
{
    GpuProgramMetal* program = VANTO_NEW(GpuProgramMetal, kMemGfxDevice)();
    MetalProgramBlob blob;
    if (source == nullptr ||
        !ReadMetalProgramBlob(reinterpret_cast<const uint8_t*>(source->text), source->length, blob))
    {
        // A blob that does not hold its parts is no program: the variant code skips it.
        program->MarkNotSupported();
        return program;
    }
    program->CreateFromSource(type, blob.entryName, blob.source, blob.sourceLength);
    return program;
}

VertexDeclaration* VertexDeclarationCacheMetal::CreateVertexDeclaration(const ChannelInfoArray& key)
{
    VertexDeclarationMetal* declaration = VANTO_NEW(VertexDeclarationMetal, kMemGfxDevice)();
    declaration->channels = key;
    return declaration;
}

void VertexDeclarationCacheMetal::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    // The cast restores the type that CreateVertexDeclaration allocated, and the label must match
    // the one used there.
    VantoDelete(static_cast<VertexDeclarationMetal*>(declaration), kMemGfxDevice);
}
