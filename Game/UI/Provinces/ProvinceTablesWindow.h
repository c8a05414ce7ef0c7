#pragma once

// The window of the province tables: the table of every province or of the player's own (two tabs), and
// the eight column headers that sort the shown table. Opening fills the table of every province; a
// header's sort leaves the other headers unsorted. The HUD's province list button opens it. Main thread
// only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class PlayerProvinceTableList;
class ProvinceTableList;
class SortColumnHeader;

class ProvinceTablesWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ProvinceTablesWindow)
public:
    // Scene data.
    ProvinceTableList* allTable = nullptr;
    PlayerProvinceTableList* ownTable = nullptr;
    scriptrt::List<SortColumnHeader*>* headers = nullptr;
    // State.
    bool showsOwn = false;

    void Construct();
    void RegisterWithPanelManager() override;
    void OnShowing() override;

    // The tabs.
    void ShowAll() { ShowTable(false); }
    void ShowOwn() { ShowTable(true); }
    void ShowTable(bool own);
    // A header's request: the shown table sorted, the other headers reset.
    void SortShown(int32_t column, bool ascending);
    ProvinceTableList* GetShownTable() const;
};

// The HUD's button that opens the province tables.
class ProvinceListButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProvinceListButton)
public:
    void OnClick();
};
} // namespace Game
