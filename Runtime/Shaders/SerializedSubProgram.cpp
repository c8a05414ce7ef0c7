#include "Runtime/Shaders/SerializedSubProgram.h"

namespace
{
// Reading fills these without regrowing for usual programs.
constexpr size_t kSubProgramReservedVectors = 8;
constexpr size_t kSubProgramReservedMatrices = 4;
constexpr size_t kSubProgramReservedTextures = 4;
} // namespace

SerializedSubProgram::SerializedSubProgram()
{
    m_VectorParams.reserve(kSubProgramReservedVectors);
    m_MatrixParams.reserve(kSubProgramReservedMatrices);
    m_TextureParams.reserve(kSubProgramReservedTextures);
}

SerializedSubProgram::SerializedSubProgram(const SerializedSubProgram&) = default;
SerializedSubProgram::SerializedSubProgram(SerializedSubProgram&&) noexcept = default;
SerializedSubProgram& SerializedSubProgram::operator=(const SerializedSubProgram&) = default;
SerializedSubProgram& SerializedSubProgram::operator=(SerializedSubProgram&&) noexcept = default;
SerializedSubProgram::~SerializedSubProgram() = default;

void AddChannelBinding(ParserBindChannels& bindings, int32_t source, int32_t target)
{
    if (target != -1)
    {
        bool found = false;
        for (ShaderBindChannel& channel : bindings.m_Channels)
        {
            if (channel.target == target)
            {
                channel.source = source;
                found = true;
                break;
            }
        }
        if (!found)
            bindings.m_Channels.push_back(ShaderBindChannel{source, target});
    }
    bindings.m_SourceMap |= uint32_t(1) << (static_cast<uint32_t>(source) % 32);
}
