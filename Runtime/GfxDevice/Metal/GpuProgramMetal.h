#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

class GPUFunction;
class GPULibrary;
struct CreateGpuProgramOutput;
struct GpuProgramSource;

// A program of the phone GPU API: the entry function of its library (the function keeps the library
// alive) and a name that labels pipelines built with it as fragment program.
class GpuProgramMetal : public GpuProgram
{
public:
    static constexpr int kVertexProgramType = 23;

    GpuProgramMetal();
    ~GpuProgramMetal() override;

    // Type 23 gives a vertex program, any other a fragment program. Sets notSupported when compiling or
    // taking the entry fails.
    void CreateFromSource(int type, const char* entryName, const char* source, size_t length);
    // Sets the stage and compiles; built-in programs come this way.
    void LoadProgram(int stage, const char* source, size_t length, const char* entryName);
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    void MarkNotSupported() { m_NotSupported = true; }

    const std::string& GetName() const { return m_Name; }
    GPUFunction* GetFunction() const { return m_Function; }

private:
    void TakeFunction(GPULibrary* library, const char* entryName);

    std::string m_Name;
    GPUFunction* m_Function = nullptr;
};

// Compiles source text on the shell's device with fast math; errors and warnings are printed with the
// whole source. Null on failure.
GPULibrary* CompileMetalLibrary(const char* source, size_t length);

// Where a blob's parts lie: the source offset (32-bit, little-endian) at byte 0, the entry name from
// byte 4 up to its zero, the source from the offset to the end. Refuses a blob under 5 bytes, an
// offset outside [5, size], and a name without a zero before the offset.
struct MetalProgramBlob
{
    const char* entryName = nullptr;
    const char* source = nullptr;
    size_t sourceLength = 0;
};
[[nodiscard]] bool ReadMetalProgramBlob(const uint8_t* bytes, size_t size, MetalProgramBlob& blob);

// The factory for program types 23 and 24: never null; a blob that cannot be read gives a program
// with notSupported set, so that the variant code skips it.
GpuProgram* CreateGpuProgramMetal(int type, const GpuProgramSource* source, CreateGpuProgramOutput* output);

struct VertexDeclarationMetal : VertexDeclaration
{
    ChannelInfoArray channels;
};

class VertexDeclarationCacheMetal : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheMetal() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const ChannelInfoArray& key) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
