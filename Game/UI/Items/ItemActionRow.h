#pragma once

// One action an item carries, as the module of the action's kind words it for the player's nation:
// name, value and icon, an optional count suffix, the value red or white, and a tooltip with both
// texts. A row without action shows a plain text with the default item icon.

#include <cstdint>

#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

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
class ItemRegistryEntry;
class ModuleDescription;
class NationModule;

class ItemActionRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemActionRow)
public:
    // The actions of the pool kind whose row shows nothing (game data).
    static constexpr int32_t kHiddenKind = NationActionDefinition::kListedKind;
    // The kind-9 key whose action counts as applied once the item is completed.
    static constexpr int32_t kAppliedKind = 9;
    static constexpr const char* kAppliedKey = "Pool";
    static constexpr const char* kCountKey = "item.action.count";
    static constexpr const char* kSuffixFormat = " ({0})";
    static constexpr const char* kLineFormat = "{0}: {1}";

    // Scene data (every object optional).
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* valueLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::Color normalColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color highlightColour{1.0f, 0.0f, 0.0f, 1.0f};
    // State.
    scriptrt::String* plainText = nullptr;
    NationActionDefinition* action = nullptr;
    NationModule* module = nullptr;
    ItemRegistryEntry* item = nullptr;
    int32_t count = 0;
    int32_t tooltipCount = 1;
    // 1 while the module's record of the action's key is running, 0 once it ended.
    int32_t modeNumber = 1;

    // An action of the pool kind with a key of the fixed list (NationActionDefinition::CheckParameterText):
    // its row shows nothing.
    static bool IsHidden(const NationActionDefinition* shown);
    // The kind-9 action of the pool key: what the item changes of the nation's free pool.
    static bool IsPoolAction(const NationActionDefinition* shown);
    // False when the row hid itself. The argument is the reverse flag: non-zero words the action's undoing.
    bool Set(NationActionDefinition* shown, ItemRegistryEntry* owner, int32_t argument, bool showCount,
             int32_t shownCount, int32_t shownTooltipCount);
    void SetPlain(scriptrt::String* text, scriptrt::String* valueText);
    // Back to the look and state of a row just made from the template: a reused row shows nothing of
    // its last use.
    void ResetTo(const ItemActionRow& fresh);
    void SetHighlighted(bool highlighted);
    bool IsApplied() const;
    void Refresh() override;
    bool FillTooltip() override;

private:
    ModuleDescription* Describe(Nation* nation, int32_t argument) const;
    // The sprite in the icon, the icon shown only with one.
    void ShowIcon(VantoEngine::Sprite* sprite);
};
} // namespace Game
