#pragma once

// A row of small icons. IconRow shows one image per given sprite, reusing its images and making more
// from its prefab as needed, and hides the images past the count. EffectIconRow shows the icons of a
// list of effects: each effect's icon is the picture of the field its module kind keeps for its key
// (what an effect list row shows); an effect without one shows no icon. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class NationActionDefinition;

class IconRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(IconRow)
public:
    // Scene data.
    VantoEngine::UI::Image* imagePrefab = nullptr;
    // State: the images made so far, in order.
    GameList<VantoEngine::UI::Image*> images;

    void Show(const GameList<VantoEngine::Sprite*>& icons);
    const GameList<VantoEngine::UI::Image*>& GetImages() const { return images; }
};

class EffectIconRow : public IconRow
{
    SCRIPTRT_MANAGED_CLASS(EffectIconRow)
public:
    // State: the icons shown.
    GameList<VantoEngine::Sprite*> icons;

    void Clear();
    // One icon per effect of the list, after those shown.
    void AddAll(scriptrt::List<NationActionDefinition*>* effects);
    // The picture of the effect's field in its module kind's template; null without one.
    static VantoEngine::Sprite* IconOf(const NationActionDefinition* effect);
};
} // namespace Game
