#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/SerializedShader.h"

// A shader asset: its parsed form, the decompressed program blob of the running device's platform, the
// shaders it names and whether its names are looked up among those only. The compressed per-platform
// blobs are read, one entry decompressed, and dropped; a written shader carries no program data.
class Shader : public NamedObject
{
public:
    using Dependencies = std::vector<PPtr<Shader>, stl_allocator<PPtr<Shader>, kMemShader>>;

    explicit Shader(MemLabelIdentifier label);
    ~Shader() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Shader"; }

    // Null once released.
    SerializedShader* GetParsedForm() { return m_ParsedForm.get(); }
    const dynamic_array<uint8_t>& GetProgramBlob() const { return m_ProgramBlob; }
    // Frees the parsed form and empties the program blob once the runtime shader is built from them.
    void ReleaseParsedForm();

    Dependencies& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }

    VANTO_DECLARE_TRANSFERS;

private:
    std::unique_ptr<SerializedShader> m_ParsedForm;
    dynamic_array<uint8_t> m_ProgramBlob{kMemShader};
    Dependencies m_Dependencies;
    bool m_ShaderIsBaked = false;
};

// The renderer kind whose blob entry a shader read decompresses: the real device's, the null device's
// without one.
int GetShaderBlobRendererKind();
