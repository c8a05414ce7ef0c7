/*
 * Draws a mesh text through the UI text on the same object. The hooks that MeshText calls reach
 * that component through GetUiText, which keeps it and looks again once it is no longer alive;
 * without one they draw nothing and give empty bounds.
 */
#include "Packages/TextMesh/MeshTextUI.h"

#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/TextMeshAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "UILibrary/Graphics/Text.h"

namespace Packages::TextMesh
{
VantoEngine::UI::Text* MeshTextUI::GetUiText()
{
    if (!VantoEngine::IsAlive(m_Text))
        m_Text = GetComponent<VantoEngine::UI::Text>();
    return m_Text;
}

void MeshTextUI::ApplyText(scriptrt::String* value)
{
    if (VantoEngine::UI::Text* uiText = GetUiText(); VantoEngine::IsAlive(uiText))
        uiText->set_text(value);
}

void MeshTextUI::ApplyFont()
{
    VantoEngine::UI::Text* uiText = GetUiText();
    if (!VantoEngine::IsAlive(uiText))
        return;
    // Set before the font check, so a text without a font asset still gets its size, at factor 1.
    uiText->set_fontSize(GetScaledFontSize());
    if (!VantoEngine::IsAlive(fontAsset) || !VantoEngine::IsAlive(fontAsset->font))
        return;
    uiText->set_font(fontAsset->font);
    if (VantoEngine::IsAlive(fontAsset->material))
        uiText->set_material(fontAsset->material);
}

VantoEngine::Bounds MeshTextUI::MeasureBounds()
{
    VantoEngine::UI::Text* uiText = GetUiText();
    if (!VantoEngine::IsAlive(uiText))
        return {};
    VantoEngine::Transform* transform = get_transform();
    const VantoEngine::Vector3 scale = transform->get_lossyScale();
    // The lossy scale takes the preferred size to world units: a width of 200 at scale 0.5
    // measures 100. Rotation is not applied.
    const VantoEngine::Vector3 size{uiText->get_preferredWidth() * scale.x, uiText->get_preferredHeight() * scale.y,
                                    0.0f};
    return VantoEngine::Bounds::FromCenterSize(transform->get_position(), size);
}

SCRIPTRT_CLASS(MeshTextUI, kTextMeshAssembly, kTextMeshNamespace, "MeshTextUI", MeshText) {}
} // namespace Packages::TextMesh
