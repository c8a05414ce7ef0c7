/*
 * Decides whether a pass may draw at the current quality level: just a pass flagged for soft
 * vegetation can be refused, and only while that setting is off.
 */
#include "Runtime/Shaders/SoftVegetation.h"

#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"

bool GetSoftVegetation()
{
    // Without quality settings the answer is off, so flagged passes are refused.
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

bool IsPassAllowedBySoftVegetation(int passIndex, const Material& material)
{
    const Shader* shader = material.GetShader();
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (form == nullptr || form->activeSubShader < 0 ||
        static_cast<size_t>(form->activeSubShader) >= form->subShaders.size())
        return true;
    const ShaderLab::SubShader& subShader = *form->subShaders[static_cast<size_t>(form->activeSubShader)];
    // An index outside the sub-shader is allowed, which also keeps GetPass below in range.
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return true;
    const bool softOnly = (subShader.GetPass(passIndex)->passFlags & ShaderLab::kPassFlagSoftVegetation) != 0;
    return !softOnly || GetSoftVegetation();
}
