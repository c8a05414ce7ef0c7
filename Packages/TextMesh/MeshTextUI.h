#pragma once

// A mesh text on a canvas: drawn by the UI library's text on the same object; its bounds are centred on
// the object with the text's preferred size in world units.

#include "Packages/TextMesh/MeshText.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Packages::TextMesh
{
class MeshTextUI : public MeshText
{
    SCRIPTRT_MANAGED_CLASS(MeshTextUI)
public:
    VantoEngine::UI::Text* GetUiText();

protected:
    void ApplyText(scriptrt::String* value) override;
    void ApplyFont() override;
    VantoEngine::Bounds MeasureBounds() override;

private:
    VantoEngine::UI::Text* m_Text = nullptr;
};
} // namespace Packages::TextMesh
