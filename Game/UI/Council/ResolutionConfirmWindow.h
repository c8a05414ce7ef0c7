#pragma once

// The confirmation of a council resolution: its name and description, its treasury and action-point
// costs (the block hidden when both are 0), and the two answers the opener supplies.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Resolution;

// One cost figure: its root shown exactly when the value is not 0, then the value. A record of the
// scene's data (copied with the window).
class CostValueRow : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CostValueRow)
public:
    static CostValueRow* New(VantoEngine::GameObject* root, VantoEngine::UI::Text* text);

    VantoEngine::GameObject* root = nullptr;
    VantoEngine::UI::Text* text = nullptr;

    void Set(int32_t value) const;
};

class ResolutionConfirmWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ResolutionConfirmWindow)
public:
    using Answer = void (*)(Resolution* resolution, void* context);

    // Scene data (every object optional).
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Text* descriptionText = nullptr;
    VantoEngine::GameObject* costObject = nullptr;
    CostValueRow* moneyRow = nullptr;
    CostValueRow* actionPointRow = nullptr;
    // State.
    Resolution* resolution = nullptr;
    Answer onConfirm = nullptr;
    Answer onCancel = nullptr;
    void* answerContext = nullptr;

    void RegisterWithPanelManager() override;
    // Nothing for none; else filled and opened.
    void ShowResolution(Resolution* shown, Answer confirm, Answer cancel, void* context);
    void Confirm();
    void Cancel();
};
} // namespace Game
