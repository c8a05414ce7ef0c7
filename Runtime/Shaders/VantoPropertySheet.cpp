/*
 * Moves property values between a material's saved record and its live sheet. AddMissingProperties
 * and MergeMissingFrom fill gaps and leave existing entries alone, while AssignToSheet overwrites
 * the sheet's values. The sheet keeps a texture's scale and offset in a separate vector, so the
 * two are joined with the texture entry when read and handed back together when written.
 */
#include "Runtime/Shaders/VantoPropertySheet.h"

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
// A reference that names no loaded texture binds none.
const Texture* ResolveSavedTexture(const SavedTextureReference& reference)
{
    Object* object = ResolvePPtr(reference.GetInstanceID());
    // The type test guards the cast, since the identifier may resolve to an object that is no
    // texture.
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Texture) ? static_cast<Texture*>(object) : nullptr;
}
} // namespace

void VantoPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}

bool VantoPropertySheet::AddMissingProperties(const ShaderPropertySheet& sheet)
{
    // Each emplace reports true just for a new entry, and `|=` does not short-circuit, so later
    // properties are still tried after one was added.
    bool added = false;
    for (int i = sheet.GetSectionStart(kShaderPropFloat); i < sheet.GetSectionEnd(kShaderPropFloat); ++i)
        added |= m_Floats.emplace(FastPropertyName::FromIndex(sheet.GetNameAt(i)), sheet.GetFloatAt(i)).second;

    const int vectorStart = sheet.GetSectionStart(kShaderPropVector);
    const int vectorEnd = sheet.GetSectionEnd(kShaderPropVector);
    for (int i = vectorStart; i < vectorEnd; ++i)
    {
        // These vectors belong to a texture and must not be saved as colours.
        if ((sheet.GetDescriptorAt(i) & kShaderPropDescTextureAux) != 0)
            continue;
        const Vector4f value = sheet.GetVectorAt(i);
        added |= m_Colors
                     .emplace(FastPropertyName::FromIndex(sheet.GetNameAt(i)),
                              ColorRGBAf(value.x, value.y, value.z, value.w))
                     .second;
    }

    for (int i = sheet.GetSectionStart(kShaderPropTexture); i < sheet.GetSectionEnd(kShaderPropTexture); ++i)
    {
        const FastPropertyName name = FastPropertyName::FromIndex(sheet.GetNameAt(i));
        // An existing entry is kept whole, its scale and offset included.
        if (m_TexEnvs.find(name) != m_TexEnvs.end())
            continue;
        VantoTexEnv texEnv;
        const ShaderTextureValue& texture =
            sheet.GetTextureValueAt(static_cast<int>(ShaderPropOffset(sheet.GetDescriptorAt(i))));
        // `stIndex` counts from the start of the vector section and is negative when there is no
        // such vector. With a start of 10, index 2 reads sheet entry 12, provided the section
        // reaches that far.
        if (texture.stIndex >= 0 && vectorStart + texture.stIndex < vectorEnd)
        {
            const Vector4f scaleOffset = sheet.GetVectorAt(vectorStart + texture.stIndex);
            // A vector (2, 3, 0.5, 0) becomes scale (2, 3) and offset (0.5, 0).
            texEnv.m_Scale = Vector2f(scaleOffset.x, scaleOffset.y);
            texEnv.m_Offset = Vector2f(scaleOffset.z, scaleOffset.w);
        }
        // The entry's texture reference is left unset; just the scale and offset come from the
        // sheet.
        m_TexEnvs.emplace(name, texEnv);
        added = true;
    }
    return added;
}

void VantoPropertySheet::AssignToSheet(ShaderPropertySheet& sheet) const
{
    for (const auto& [name, value] : m_Floats)
    {
        if (sheet.FindPropertyIndex(name, kShaderPropFloat) >= 0)
            sheet.SetFloat(name, 0, value);
    }
    for (const auto& [name, color] : m_Colors)
    {
        const int index = sheet.FindPropertyIndex(name, kShaderPropVector);
        if (index < 0)
            continue;
        // A colour the sheet holds as gamma-space stays so, converted as the sheet's own setters do.
        const uint32_t flags =
            (sheet.GetDescriptorAt(index) & kShaderPropDescSRGB) != 0 ? uint32_t(kShaderPropFlagSRGB) : 0u;
        sheet.SetVector(name, Vector4f(color.r, color.g, color.b, color.a), flags);
    }
    for (const auto& [name, texEnv] : m_TexEnvs)
    {
        // A reference that resolves to nothing is still written, as null with its scale and
        // offset.
        if (sheet.FindPropertyIndex(name, kShaderPropTexture) >= 0)
            sheet.SetTextureWithScaleOffset(name, ResolveSavedTexture(texEnv.m_Texture), texEnv.m_Scale,
                                            texEnv.m_Offset);
    }
}

void VantoPropertySheet::MergeMissingFrom(const VantoPropertySheet& other)
{
    // A map's insert passes over keys already present, so this record's values win.
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
}
