#include "Packages/TextMesh/MeshText3D.h"

#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/TextMeshAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/TextMesh.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace Packages::TextMesh
{
namespace
{
// Below this the text's two axes reach along the world axes alike and cannot be separated.
constexpr float kSeparableAxes = 1e-4f;

VantoEngine::Vector3 Abs(VantoEngine::Vector3 v)
{
    return {VantoEngine::Mathf::Abs(v.x), VantoEngine::Mathf::Abs(v.y), VantoEngine::Mathf::Abs(v.z)};
}
} // namespace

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
    if (!VantoEngine::IsAlive(renderer))
        return {};
    const VantoEngine::Bounds box = renderer->get_bounds();
    // The glyphs lie flat in the text's own x-y plane: each world half extent is the text's half width
    // and half height weighted by how far its two axes reach along that world axis. Solved for those
    // two (least squares over the three axes), so that a text lying in the map measures its own width
    // and height, not the box around its slant. Turned so that its axes cannot be told apart (45
    // degrees in its plane), the box itself is the answer.
    const VantoEngine::Quaternion rotation = get_transform()->get_rotation();
    const VantoEngine::Vector3 across = Abs(rotation * VantoEngine::Vector3{1.0f, 0.0f, 0.0f});
    const VantoEngine::Vector3 up = Abs(rotation * VantoEngine::Vector3{0.0f, 1.0f, 0.0f});
    const VantoEngine::Vector3 half = box.get_extents();
    const float aa = VantoEngine::Vector3::Dot(across, across);
    const float ab = VantoEngine::Vector3::Dot(across, up);
    const float bb = VantoEngine::Vector3::Dot(up, up);
    const float determinant = aa * bb - ab * ab;
    if (determinant < kSeparableAxes)
        return box;
    const float da = VantoEngine::Vector3::Dot(across, half);
    const float db = VantoEngine::Vector3::Dot(up, half);
    const float width = VantoEngine::Mathf::Max(0.0f, (bb * da - ab * db) / determinant);
    const float height = VantoEngine::Mathf::Max(0.0f, (aa * db - ab * da) / determinant);
    return VantoEngine::Bounds::FromCenterSize(box.get_center(), {width * 2.0f, height * 2.0f, 0.0f});
}

SCRIPTRT_CLASS(MeshText3D, kTextMeshAssembly, kTextMeshNamespace, "MeshText3D", MeshText) {}
} // namespace Packages::TextMesh
