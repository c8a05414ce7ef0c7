#pragma once

// The objective-set choice of the nation the map camera focuses, before play: one toggle per objective
// set of the nation's definition (the scenario's default entry when it has none), the set it plays with
// switched on. The toggle that is on shows its title and description, and its set's name becomes the
// definition's chosen set, which the start of play instantiates. Follows the camera every frame. Main
// thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
class Transform;
namespace UI
{
class Text;
class ToggleGroup;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class MapCameraController;
class Nation;
class NationDefinition;
class ObjectiveSetItem;

class ObjectiveSetPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveSetPanel)
public:
    // Scene data.
    VantoEngine::GameObject* contentObject = nullptr;
    VantoEngine::Transform* itemParent = nullptr;
    VantoEngine::UI::ToggleGroup* toggleGroup = nullptr;
    ObjectiveSetItem* itemPrefab = nullptr;
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Text* descriptionText = nullptr;
    // State.
    MapCameraController* mapCamera = nullptr;
    Nation* shownNation = nullptr;
    scriptrt::List<ObjectiveSetItem*>* items = nullptr;

    // Engine messages.
    void Start();
    void Update();

    // The items for the shown nation's definition in the current scenario, the chosen set's on.
    void Refresh();
    // The first active item whose toggle is on: its texts shown, its set's name stored as the
    // definition's chosen set (the empty name when none is on).
    void ApplyChoice();

    NationDefinition* GetShownDefinition() const;
    int32_t GetShownItemCount() const;
    // The index-th active item, null past the last.
    ObjectiveSetItem* GetShownItem(int32_t index) const;
};
} // namespace Game
