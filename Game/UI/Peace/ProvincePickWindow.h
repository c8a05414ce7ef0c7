#pragma once

// Beside the map while a peace tab picks cession or release provinces: the net worth of the chosen
// provinces of the kind and their names, a button that ends the pick keeping the choice and one that
// takes every chosen province of the kind off the page first. While it is shown the clock stops, the
// time buttons are off and the shared modal backdrop is lowered so that the map takes clicks; on close
// the clock runs again only when it ran before. An enemy holding a single province gets it chosen at
// once when nothing is chosen yet. It holds its panel registry slot. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class PeaceTermSection;
class Province;

class ProvincePickWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ProvincePickWindow)
public:
    static constexpr const char* kWorthFormat = "{0}: {1}";

    // Scene data.
    VantoEngine::UI::Text* worthLabel = nullptr;
    VantoEngine::UI::Text* namesLabel = nullptr;
    VantoEngine::GameObject* listObject = nullptr;
    // State.
    PeaceTermSection* tab = nullptr;
    scriptrt::String* caption = nullptr;

    // The registry's pick window, or null.
    static ProvincePickWindow* Find();

    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnShowing() override;
    void OnHiding() override;
    void RefreshContent() override { Refresh(); }

    void Setup(PeaceTermSection* servedTab);
    void Refresh();
    // The page's list of the running kind; null without a tab or a pick.
    GameList<Province*>* GetCurrentList();
    void ShowProvinceNames(const GameList<Province*>& provinces);
    void OnDoneClicked();
    void OnDiscardClicked();
};
} // namespace Game
