// The readers of shader text and of a sheet's stream form: the conditional-block split and the header
// patching the GLSL code runs over a shader asset's program text (the first line of the input is the
// symbol, the rest the source), and a property sheet viewed in place over the same bytes, then read,
// hashed and grown as a worker would.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/ShaderSourceUtility.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = bytes.find('\n');
    const std::string_view symbol = bytes.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd);
    const std::string_view source = lineEnd == std::string_view::npos ? bytes : bytes.substr(lineEnd + 1);
    EngineString remainder;
    const EngineString body = ExtractIfdefBlocks(symbol, source, &remainder);
    if (body.size() > source.size() || remainder.size() > source.size() ||
        body != ExtractIfdefBlocks(symbol, source, nullptr))
        std::abort();
    // The header split that program patching runs over each stage's source keeps every byte.
    EngineString header;
    EngineString rest;
    SplitShaderHeader(source, header, rest);
    if (header.size() + rest.size() != source.size() || header + rest != source)
        std::abort();
    (void)PatchFragmentShaderSource(source);
    (void)ToUpper(source);
    (void)IsArrayUniformName(source.data(), static_cast<int>(source.size()), 1, nullptr);

    // The stream form is read in place from 4-aligned memory.
    std::vector<uint32_t> aligned((size + 3) / 4);
    if (size != 0)
        std::memcpy(aligned.data(), data, size);
    ShaderPropertySheet sheet(kMemTest);
    if (sheet.ReadSerializedInPlace(aligned.data(), size))
    {
        for (int i = 0; i < sheet.GetPropertyCount(); ++i)
        {
            const FastPropertyName name = FastPropertyName::FromIndex(sheet.GetNameAt(i));
            (void)sheet.HasProperty(name);
            const std::pair<const void*, int> array = sheet.GetArrayAt(i);
            if (array.second != 0 && array.first == nullptr)
                std::abort();
        }
        for (int i = sheet.GetSectionStart(kShaderPropFloat); i < sheet.GetSectionEnd(kShaderPropFloat); ++i)
            (void)sheet.GetFloatAt(i);
        for (int i = sheet.GetSectionStart(kShaderPropVector); i < sheet.GetSectionEnd(kShaderPropVector); ++i)
            (void)sheet.GetVectorAt(i);
        sheet.ComputeHash();
        // The first growth moves the viewed bytes into the sheet's own storage.
        sheet.SetFloat(FastPropertyName("_FuzzGrowth"), 0, 1.0f);
        sheet.SetTextureScaleOffset(FastPropertyName("_FuzzTexture"), 2, 2, 0, 0);
    }
    return 0;
}
