#pragma once

// The new nation customisation window: the customisation window over the definitions of nations just
// made (the provinces the player released, the nations a peace released for the player), one after the
// other in the order they came. Closing or applying one brings up the next; after the last the window
// stays closed with nothing current. It neither fills from the shown nation nor holds the customisation
// window's slot.

#include "Game/UI/Nation/NationEditWindow.h"

namespace Game
{
class NationDefinition;

class StoredNationEditWindow : public NationEditWindow
{
    SCRIPTRT_MANAGED_CLASS(StoredNationEditWindow)
public:
    static constexpr const char* kEmptyQueueMessage = "new nation customisation: no nation waits";
    static constexpr const char* kMissingDefinitionMessage = "new nation customisation: a queued nation is missing";

    // The definitions still waiting, first in first out, and the one shown.
    scriptrt::List<NationDefinition*>* definitions = nullptr;
    NationDefinition* current = nullptr;

    void RegisterWithPanelManager() override;
    void OnStart() override;
    // The next waiting definition shown; with none waiting only the error is logged.
    void Show() override;
    // Closed; the next waiting definition comes up, else nothing is current.
    void Hide() override;
    NationDefinition* GetDefinition() override { return current; }
    void Fill() override;

    // The definitions queued (a copy: the caller's list is left alone) and the first shown.
    void ShowDefinitions(scriptrt::List<NationDefinition*>* shown);
    // The definitions queued for a later Show (a peace's released nations, shown once its answer is read).
    void SetDefinitions(scriptrt::List<NationDefinition*>* kept);
    scriptrt::List<NationDefinition*>* GetDefinitions() const { return definitions; }
    NationDefinition* GetCurrent() const { return current; }
};
} // namespace Game
