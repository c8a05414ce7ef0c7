#pragma once

// A panel of 3D texts standing on the map: a title, a subtitle, a name with its icon, up to as many
// icon-and-text rows as it has row renderers (laid out downwards from the top row), and one big icon.
// Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Renderer;
class Texture;
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace Game
{
class MapInfoPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapInfoPanel)
public:
    // Scene data.
    Packages::TextMesh::MeshText* titleText = nullptr;
    Packages::TextMesh::MeshText* subtitleText = nullptr;
    Packages::TextMesh::MeshText* nameText = nullptr;
    VantoEngine::Renderer* nameIcon = nullptr;
    scriptrt::TypedArray<VantoEngine::Renderer*>* rowIcons = nullptr;
    scriptrt::TypedArray<Packages::TextMesh::MeshText*>* rowTexts = nullptr;
    VantoEngine::Renderer* bigIcon = nullptr;
    float rowX = 0.0f;
    float rowTopY = 0.0f;
    float rowSpacing = 1.0f;
    // State.
    int32_t rowsInUse = 0;

    void SetTitle(scriptrt::String* text);
    void SetSubtitle(scriptrt::String* text);
    void ShowName(scriptrt::String* text, VantoEngine::Texture* icon);
    void HideName();
    // Only a name with text changes its shown state.
    void SetNameVisible(bool visible);
    // The next free row shows the icon and the text; with every row in use nothing happens.
    void AddRow(VantoEngine::Texture* icon, scriptrt::String* text);
    // Every row and the big icon off.
    void ClearRows();
    void ShowBigIcon(VantoEngine::Texture* texture);
    int32_t GetRowsInUse() const { return rowsInUse; }
};
} // namespace Game
