#pragma once

// One option of a nation option panel: its title and one action item per effect, the effect's text and,
// for an effect that lasts a time, the timed note appended to its caption, its marker shown for an effect
// on the target. Items are made from the prefab as the option needs them and kept; a tap hands the
// option to the panel. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class ActionMessageItem;
class NationOptionPanel;
class OptionEntry;

class OptionRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(OptionRow)
public:
    // Appended to a caption: the effect's text or the timed note.
    static constexpr const char* kAppendFormat = "{0} ({1})";

    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::Transform* itemContainer = nullptr;
    ActionMessageItem* itemPrefab = nullptr;
    // State.
    OptionEntry* entry = nullptr;
    NationOptionPanel* panel = nullptr;
    scriptrt::List<ActionMessageItem*>* items = nullptr;

    void SetEntry(OptionEntry* shown);
    void Refresh() override;
    // One item from the prefab under the container, kept inactive for the next refresh.
    void AddItem();
    void AddItems(int32_t count);
    void OnClick();

    NationOptionPanel* GetPanel() const { return panel; }
    void SetPanel(NationOptionPanel* value) { panel = value; }
};
} // namespace Game
