/*
 * Builds the channel bindings of a program variant and gives its record pre-sized lists.
 * AddChannelBinding makes a fresh adder for each call, so the target index is rebuilt from the
 * list every time; one adder kept over many calls indexes it once. The adder holds a reference, so
 * the bindings must outlive it.
 */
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
    ChannelBindingAdder(bindings).Add(source, target);
}

ChannelBindingAdder::ChannelBindingAdder(ParserBindChannels& bindings) : m_Bindings(bindings)
{
    for (size_t i = 0; i < bindings.m_Channels.size(); ++i)
        m_SlotByTarget.emplace(bindings.m_Channels[i].target, i);
}

void ChannelBindingAdder::Add(int32_t source, int32_t target)
{
    if (target != -1)
    {
        // The list size before the push is the slot the new row will get, so index and list stay
        // in step.
        const auto [slot, added] = m_SlotByTarget.emplace(target, m_Bindings.m_Channels.size());
        if (added)
            m_Bindings.m_Channels.push_back(ShaderBindChannel{source, target});
        else
            m_Bindings.m_Channels[slot->second].source = source;
    }
    // The bit is set for target -1 too, and wraps at 32: source 33 sets bit 1.
    m_Bindings.m_SourceMap |= uint32_t(1) << (static_cast<uint32_t>(source) % 32);
}
