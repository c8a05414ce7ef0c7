#pragma once

// The window of the nation ranking: the table of the world's nations under its ten column headers, a
// header's sort leaving the other headers unsorted. Its first opening fills the table, which then follows
// the world registry. The HUD's ranking button opens it. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class NationTableList;
class SortColumnHeader;

class NationRankingWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(NationRankingWindow)
public:
    // Scene data.
    NationTableList* table = nullptr;
    scriptrt::List<SortColumnHeader*>* headers = nullptr;
    // State.
    bool filled = false;

    void Construct();
    void RegisterWithPanelManager() override;
    void OnShowing() override;
    // A header's request: the table sorted, the other headers reset.
    void SortTable(int32_t column, bool ascending);
};

// The HUD's button that opens the nation ranking.
class NationRankingButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationRankingButton)
public:
    void OnClick();
};
} // namespace Game
