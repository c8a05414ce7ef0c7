#pragma once

// One line or extra of the information card window: a caption, an icon and (lines only) a detail, in
// a plain and a rich text label. Any of them may be absent on the item's template.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class InfoLineItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(InfoLineItem)
public:
    // Scene data.
    VantoEngine::UI::Text* captionText = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* detailText = nullptr;
    Packages::TextMesh::MeshText* detailRichText = nullptr;

    void SetUpLine(scriptrt::String* caption, VantoEngine::Sprite* icon, scriptrt::String* detail);
    void SetUpExtra(scriptrt::String* caption, VantoEngine::Sprite* icon);
};
} // namespace Game
