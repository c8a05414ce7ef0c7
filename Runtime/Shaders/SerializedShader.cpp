/*
 * Defines the defaulted special members of the pass and shader records, and the split of a
 * use-pass's joined name.
 */
#include "Runtime/Shaders/SerializedShader.h"

SerializedPass::SerializedPass() = default;
SerializedPass::SerializedPass(const SerializedPass&) = default;
SerializedPass::SerializedPass(SerializedPass&&) noexcept = default;
SerializedPass& SerializedPass::operator=(const SerializedPass&) = default;
SerializedPass& SerializedPass::operator=(SerializedPass&&) noexcept = default;
SerializedPass::~SerializedPass() = default;

bool SerializedPass::SplitUseName(EngineString& shaderName, EngineString& passName) const
{
    shaderName.clear();
    passName.clear();
    // Shader names may contain "/" themselves, so the last one divides: "Legacy
    // Shaders/Diffuse/BASE" gives "Legacy Shaders/Diffuse" and "BASE". A name ending in "/" still
    // succeeds, with an empty pass name.
    const size_t slash = m_UseName.rfind('/');
    if (slash == EngineString::npos || slash == 0)
        return false;
    shaderName.assign(m_UseName, 0, slash);
    passName.assign(m_UseName, slash + 1, EngineString::npos);
    return true;
}

SerializedShader::SerializedShader() = default;
SerializedShader::SerializedShader(const SerializedShader&) = default;
SerializedShader& SerializedShader::operator=(const SerializedShader&) = default;
SerializedShader::~SerializedShader() = default;
