#pragma once

// The separatism window: one row per separatism record of the player's provinces, strongest level
// first and provinces of one level by name, under a header tinted and named for the highest level and a
// button that calms every province at that level. Each row calms its province, starts or cancels its
// culture conversion (through a question) and glides the map to it. Rows are made as needed and kept;
// the surplus is hidden without a record. The window follows the player nation's province and culture
// events while it shows, and the days through the windows' time group. The HUD's separatism button
// opens it. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Button;
class Graphic;
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class Nation;
class ProvinceSeparatism;
class SeparatismManager;

class SeparatismListItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(SeparatismListItem)
public:
    // The conversion button's tint while a conversion runs.
    static constexpr VantoEngine::Color kRunningTint{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr VantoEngine::Color kIdleTint{1.0f, 1.0f, 1.0f, 1.0f};

    // Scene data.
    VantoEngine::UI::Text* provinceLabel = nullptr;
    VantoEngine::UI::Text* cultureLabel = nullptr;
    VantoEngine::UI::Graphic* levelColour = nullptr;
    VantoEngine::UI::Button* calmButton = nullptr;
    VantoEngine::UI::Text* calmCostLabel = nullptr;
    VantoEngine::UI::Button* conversionButton = nullptr;
    VantoEngine::UI::Text* costLabel = nullptr;
    VantoEngine::UI::Text* secondCostLabel = nullptr;
    VantoEngine::UI::Text* daysLabel = nullptr;
    VantoEngine::UI::Image* progressImage = nullptr;
    VantoEngine::GameObject* idleGroup = nullptr;
    VantoEngine::GameObject* foreignMarker = nullptr;
    // State: none for a hidden row.
    ProvinceSeparatism* entry = nullptr;

    // The names written once, then the figures; a null record only clears the row's record.
    void SetEntry(ProvinceSeparatism* value);
    ProvinceSeparatism* GetEntry() const { return entry; }
    void Refresh() override;

    // Button handlers; nothing without a record.
    void FocusProvince();
    void CalmDown();
    // Idle: the conversion question with its costs; running: the cancel question.
    void OnConversionClicked();
    // The questions' confirm answers.
    void StartConversion();
    void CancelConversion();
};

class SeparatismWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(SeparatismWindow)
public:
    // Scene data.
    VantoEngine::GameObject* listContainer = nullptr;
    SeparatismListItem* itemPrefab = nullptr;
    VantoEngine::GameObject* calmAllButton = nullptr;
    VantoEngine::UI::Text* headerLabel = nullptr;
    scriptrt::String* headerFormatKey = nullptr;
    VantoEngine::UI::Text* calmAllCostLabel = nullptr;
    VantoEngine::UI::Graphic* headerColour = nullptr;
    // State.
    scriptrt::List<SeparatismListItem*>* items = nullptr;
    scriptrt::String* headerFormat = nullptr;
    Nation* followedNation = nullptr;

    void Construct();
    void RegisterWithPanelManager() override;
    // Nothing to show without a record.
    void Show() override;
    void OnShowing() override;
    void OnHiding() override;
    void OnDestroy() override;
    // On showing and with each tick of the windows' group: the rows, sorted, and the header.
    void RefreshContent() override;

    // The rows over the manager's records in their order (hiding the window when none is left).
    void RefreshList();
    // The rows, then each row's figures.
    void RefreshAll();
    // The rows and the header of the highest level.
    void Refresh();
    // Rows in CompareItems order, their sibling order following.
    void SortItems();
    // The calm-all button's handler: the manager's calming of the highest level, then the rows again.
    void CalmAll();
    // Strongest level first, equal levels by province name; rows without a record last (negative: a first).
    static int32_t CompareItems(const SeparatismListItem* a, const SeparatismListItem* b);
    static SeparatismManager* GetProvinceManager();

    scriptrt::List<SeparatismListItem*>* GetItems() const { return items; }

private:
    void Follow(Nation* nation);
};
} // namespace Game
