#include "Packages/TextMesh/MeshText3D.h"

#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/TextMeshAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/TextMesh.h"

namespace Packages::TextMesh
{
VantoEngine::TextMesh* MeshText3D::GetTextMesh()
{
    if (!VantoEngine::IsAlive(m_TextMesh))
        m_TextMesh = GetComponent<VantoEngine::TextMesh>();
    return m_TextMesh;
}

VantoEngine::Renderer* MeshText3D::GetRenderer()
{
    if (!VantoEngine::IsAlive(m_Renderer))
        m_Renderer = GetComponent<VantoEngine::Renderer>();
    return m_Renderer;
}

void MeshText3D::ApplyText(scriptrt::String* value)
{
    if (VantoEngine::TextMesh* textMesh = GetTextMesh(); VantoEngine::IsAlive(textMesh))
        textMesh->set_text(value != nullptr ? value : scriptrt::StringNew(""));
}

void MeshText3D::ApplyFont()
{
    VantoEngine::TextMesh* textMesh = GetTextMesh();
    if (!VantoEngine::IsAlive(textMesh))
        return;
    textMesh->set_fontSize(GetScaledFontSize());
    if (!VantoEngine::IsAlive(fontAsset) || !VantoEngine::IsAlive(fontAsset->font))
        return;
    textMesh->set_font(fontAsset->font);
    if (VantoEngine::Renderer* renderer = GetRenderer(); VantoEngine::IsAlive(renderer))
        renderer->set_sharedMaterial(VantoEngine::IsAlive(fontAsset->material) ? fontAsset->material
                                                                               : fontAsset->font->get_material());
}

VantoEngine::Bounds MeshText3D::MeasureBounds()
{
    VantoEngine::Renderer* renderer = GetRenderer();
    return VantoEngine::IsAlive(renderer) ? renderer->get_bounds() : VantoEngine::Bounds{};
}

SCRIPTRT_CLASS(MeshText3D, kTextMeshAssembly, kTextMeshNamespace, "MeshText3D", MeshText) {}
} // namespace Packages::TextMesh
