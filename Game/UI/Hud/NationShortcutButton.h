#pragma once

// A badge with a nation's name, flag and a detail text (in a UI text and a mesh text) that glides the
// map camera to the nation's capital when clicked. The screen that fills it gives the nation.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
} // namespace UI
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace Game
{
class NationShortcutButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationShortcutButton)
public:
    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Text* detailText = nullptr;
    Packages::TextMesh::MeshText* detailMeshText = nullptr;
    // State.
    Nation* nation = nullptr;

    Nation* GetNation() const { return nation; }
    void SetNation(Nation* value) { nation = value; }
    // The name in the label and the flag in the flag image.
    void SetContent(scriptrt::String* name, VantoEngine::Sprite* flag);
    // The same, and the detail text in both detail texts.
    void SetContent(scriptrt::String* name, VantoEngine::Sprite* flag, scriptrt::String* detail);
    // Nothing without a nation, a capital view or a map camera; nothing is selected.
    void OnClick();
};
} // namespace Game
