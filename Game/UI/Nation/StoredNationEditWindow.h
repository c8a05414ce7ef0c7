#pragma once

// The stored nation edit window, in its first form: a window that holds its panel registry slot, so that the
// screens which ask whether it is shown find it, and shows the definitions of nations just made (the
// provinces the player released, the nations a peace released for the player). Its content comes with
// its own screen.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class NationDefinition;

class StoredNationEditWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(StoredNationEditWindow)
public:
    scriptrt::List<NationDefinition*>* definitions = nullptr;

    void RegisterWithPanelManager() override;
    // The window shown over the definitions.
    void ShowDefinitions(scriptrt::List<NationDefinition*>* shown);
    // The definitions kept for a later Show (a peace's released nations, shown once its answer is read).
    void SetDefinitions(scriptrt::List<NationDefinition*>* kept) { definitions = kept; }
    scriptrt::List<NationDefinition*>* GetDefinitions() const { return definitions; }
};
} // namespace Game
