#pragma once

// The window of one building on one province: a construction the player may start there (its build
// button) or the construction already running (its cancel button). It shows the money cost, the
// action points and the free budget the building needs against what the province's owner has (clamped
// to 0..need, red while short), the build days and the building's effects, and an unmet prerequisite
// item as a chip. The build rule is the one the province and the owner's construction module apply:
// points and free budget, one construction at a time, the prerequisite met by the player; the money is
// shown only. Figures are computed when the window opens. Main thread only.
// also called BuildingWindow (ShowBuild is ShowNew, ShowConstruction is ShowExisting)

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Transform;
namespace UI
{
class Button;
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class BuildingDefinition;
class Construction;
class ItemFocusButton;
class Province;
class ProvinceTerrainTooltip;

class ProvinceConstructionWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ProvinceConstructionWindow)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    // The icon of the province's terrain; hovering it explains the terrain's war modifiers.
    ProvinceTerrainTooltip* terrainTooltip = nullptr;
    VantoEngine::UI::Button* buildButton = nullptr;
    VantoEngine::UI::Button* cancelButton = nullptr;
    VantoEngine::GameObject* busyIndicator = nullptr;
    VantoEngine::GameObject* prerequisiteContainer = nullptr;
    ItemFocusButton* prerequisiteChip = nullptr;
    // The figure rows: money, action points, free budget, days; each a holder and its text.
    VantoEngine::GameObject* figureRowA = nullptr;
    VantoEngine::UI::Text* figureTextA = nullptr;
    VantoEngine::GameObject* figureRowB = nullptr;
    VantoEngine::UI::Text* figureTextB = nullptr;
    VantoEngine::GameObject* figureRowC = nullptr;
    VantoEngine::UI::Text* figureTextC = nullptr;
    VantoEngine::GameObject* figureRowD = nullptr;
    VantoEngine::UI::Text* figureTextD = nullptr;
    VantoEngine::Transform* effectParent = nullptr;
    VantoEngine::UI::Text* effectLinePrefab = nullptr;
    VantoEngine::UI::Text* titleText = nullptr;
    scriptrt::String* newTitleKey = nullptr;
    scriptrt::String* existingTitleKey = nullptr;
    // State.
    VantoEngine::Color enoughColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color shortColour{1.0f, 0.0f, 0.0f, 1.0f};
    scriptrt::List<VantoEngine::UI::Text*>* effectLines = nullptr;
    Province* province = nullptr;
    BuildingDefinition* definition = nullptr;
    Construction* record = nullptr;

    void RegisterWithPanelManager() override;
    // A building not yet started on the province; nothing opens without either.
    void ShowNew(Province* shownProvince, BuildingDefinition* shownDefinition);
    // A construction running; nothing opens without it.
    void ShowExisting(Construction* shownRecord);
    // The province owner's construction module starts the building (it refuses what its rules refuse);
    // the window closes.
    void OnClickBuild();
    // The shown construction cancelled by its owner's module; the window closes.
    void OnClickCancel();
    void OnHiding() override;

    // What the build button allows: the displayed nation affords the points and the free budget, the
    // province runs no construction, and the player has no unmet prerequisite.
    static bool CanBuild(const Province* shownProvince, BuildingDefinition* shownDefinition);
    // A have/need figure: have clamped to 0..need.
    static int32_t ShownHave(int64_t have, int32_t need);

private:
    void Clear();
    void ShowButtons(bool existing);
    void ShowName();
    // The terrain icon's tooltip follows the shown province (none while cleared).
    void ShowTerrain();
    void ShowPlain(VantoEngine::GameObject* row, VantoEngine::UI::Text* text, int32_t value);
    void ShowHaveNeed(VantoEngine::GameObject* row, VantoEngine::UI::Text* text, int64_t have, int32_t need);
    void ShowEffects();
    VantoEngine::UI::Text* TakeEffectLine();
};
} // namespace Game
