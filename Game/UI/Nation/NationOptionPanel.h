#pragma once

// The panel that offers a nation its stage period's options: five entries, the first applying choice 0,
// the last choice 1 and the three between the choice each names; an option applies only while its
// nation lives and has a choice pending. Every choice but the first gives the panel's hold on the clock
// back first; each hides the panel. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class OptionEntry;

class NationOptionPanel : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(NationOptionPanel)
public:
    static constexpr int32_t kEntryCount = 5;

    // State.
    Nation* nation = nullptr;
    scriptrt::List<OptionEntry*>* entries = nullptr;

    // The nation and its five entries (a missing one stays empty).
    void SetOptions(Nation* shown, scriptrt::List<OptionEntry*>* options);
    // The entry's choice when it is one of the panel's five entries; any other entry does nothing.
    void OnOptionClicked(OptionEntry* entry);
    void OnFirstChoice();
    void OnSecondChoice();
    void OnNumberedChoice(int32_t choice);

private:
    OptionEntry* EntryAt(int32_t index) const;
    void Apply(int32_t choice, bool resumeClock);
};
} // namespace Game
