#pragma once

// The window in which the player orders or disbands units of one type: a quantity slider, what the
// quantity costs (or frees) and its build days, recomputed from the model every frame so that the figures
// follow money, points and stock at once. Confirming hands the quantity to the host, which clamps it
// again; its maximum is what the host can place and pay for. One window in the scene serves every type and both modes.
// Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Graphic;
class Image;
class Slider;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class NationModuleHost;
class StockRecord;

class UnitOrderWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(UnitOrderWindow)
public:
    // Scene data.
    VantoEngine::GameObject* orderGroup = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* quantityLabel = nullptr;
    VantoEngine::UI::Text* moneyLabel = nullptr;
    VantoEngine::UI::Text* actionPointLabel = nullptr;
    // Its parent object is the build-days row.
    VantoEngine::UI::Text* buildDaysLabel = nullptr;
    VantoEngine::UI::Text* loadLabel = nullptr;
    VantoEngine::UI::Text* poolLabel = nullptr;
    VantoEngine::UI::Slider* slider = nullptr;
    VantoEngine::Color normalColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color shortColour{1.0f, 0.0f, 0.0f, 1.0f};
    // State.
    int32_t maximum = 0;
    bool disbandMode = false;
    int32_t quantity = 0;
    NationModuleHost* host = nullptr;
    StockRecord* stock = nullptr;

private:
    // What the texts show now, so that a frame with nothing changed writes none.
    struct Shown
    {
        const StockRecord* stock = nullptr;
        bool disband = false;
        int32_t quantity = -1;
        int32_t maximum = -1;
        int32_t price = 0;
        int32_t days = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown shown;

public:
    void RegisterWithPanelManager() override;
    void Show(NationModuleHost* shownHost, StockRecord* record, bool disband);
    // Per frame while shown with a record.
    void Update();
    // quantity = the slider's value x the maximum of the last frame, rounded down.
    void OnSliderChanged();
    void ResetQuantity();
    // However it closes (its buttons, Escape, a load), it opens again at no units.
    void OnHiding() override { ResetQuantity(); }
    void OnClickConfirm();
    // The short colour marks only a resource (points, pool or cash) that cannot pay for a single unit.
    void RefreshCostColours(int32_t shownMaximum);

    static void SetColourIfChanged(VantoEngine::UI::Graphic* graphic, VantoEngine::Color colour);
    // The registry's unit order window; none when there is none.
    static UnitOrderWindow* Find();

    using GameWindowBase::Show;
};
} // namespace Game
