#pragma once

// A mesh text in the 3D scene: drawn by the engine's TextMesh and the renderer on the same object; its
// bounds are centred as that renderer's world bounds and sized as the text's own width and height in
// world units, however the text is turned.

#include "Packages/TextMesh/MeshText.h"

namespace VantoEngine
{
class Renderer;
class TextMesh;
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshText3D : public MeshText
{
    SCRIPTRT_MANAGED_CLASS(MeshText3D)
public:
    VantoEngine::TextMesh* GetTextMesh();
    VantoEngine::Renderer* GetRenderer();

protected:
    void ApplyText(scriptrt::String* value) override;
    void ApplyFont() override;
    VantoEngine::Bounds MeasureBounds() override;

private:
    VantoEngine::TextMesh* m_TextMesh = nullptr;
    VantoEngine::Renderer* m_Renderer = nullptr;
};
} // namespace Packages::TextMesh
