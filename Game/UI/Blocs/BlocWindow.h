#pragma once

// The bloc window, in its first form: it holds its panel registry slot and the bloc it shows, so that
// the screens which open it on a bloc find it. Its content comes with its own screen.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class Bloc;

class BlocWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(BlocWindow)
public:
    // State.
    Bloc* shownBloc = nullptr;

    void RegisterWithPanelManager() override;
    // Stores the bloc and refreshes the window.
    void SetBloc(Bloc* bloc);
    Bloc* GetBloc() const { return shownBloc; }
};
} // namespace Game
