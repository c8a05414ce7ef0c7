#pragma once

// The game's tutorial entries, kept by the session: decides whether an entry may be shown, keeps the
// current guide and hint and tells its listeners, remembers what the player has seen and carries that
// and the on/off choice through the save games. The on/off choice is the player's own (preferences);
// a guided-tutorial scenario only hides hints while it runs and never changes that choice. Presentation
// listens to the three events; the manager asks for screens only through its hook. Main thread only.

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class TutorialEntry;
class TutorialPage;

// The saved form: on writing the manager's own entries, on reading new entries with only id, seen and ended.
class TutorialState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TutorialState)
public:
    static TutorialState* New(bool enabled);

    void Write(BinaryWriter& writer) const;
    // Null when the bytes do not hold a whole state: a count the bytes left cannot hold is refused.
    static TutorialState* Read(BinaryReader& reader);

    bool enabled = true;
    scriptrt::List<TutorialEntry*>* entries = nullptr;
};

// What the manager asks of the screens: the screen link registered under an id opened.
struct TutorialScreens
{
    void (*openScreen)(scriptrt::String* screenId) = nullptr;
};

class TutorialManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TutorialManager)
public:
    TutorialManager();

    static TutorialScreens Screens;

    // The current session's manager, null without a session or a live manager.
    static TutorialManager* OfSession();
    // Whether the current session plays a guided-tutorial scenario or one that holds back notifications,
    // which keeps hints off.
    static bool ScenarioHasTutorialsOff();

    CallbackList<TutorialEntry*> GuideChanged;
    CallbackList<TutorialPage*> GuidePageChanged;
    CallbackList<TutorialEntry*> HintChanged;

    // Indexes the entries by id (the first of an id wins), localises them and reads the on/off choice.
    void Awake();

    // The player's choice, except that a guided-tutorial scenario of the session keeps it off.
    bool IsEnabled() const;
    // The player's choice itself.
    bool IsEnabledChoice() const { return enabled; }
    void SetEnabled(bool on);
    // A missing key, or one holding neither 1 nor 0, is stored as on.
    static bool IsEnabledInPreferences();
    static void StoreEnabledPreference(bool on);

    TutorialEntry* Find(const scriptrt::String* id) const;
    // A guide is shown whenever asked for unless the player ended it; a hint only while tutorials are on and
    // until it is seen.
    // An accepted entry that opens a screen opens it.
    void Request(scriptrt::String* id);
    void Dismiss(const scriptrt::String* id);
    // The player closed the current guide: it goes, and requests do not start it again in this game
    // (its tab asks on every tap) until ResetSeen. Saves keep that.
    void End(const scriptrt::String* id);
    bool HasEnded(const TutorialEntry* entry) const;
    void ClearHint();
    void SetCurrentGuide(TutorialEntry* entry);
    void SetCurrentHint(TutorialEntry* entry);
    TutorialEntry* GetCurrentGuide() const { return currentGuide; }
    TutorialEntry* GetCurrentHint() const { return currentHint; }
    // Every hint becomes unseen; guides keep their flag, and the ended ones may start again.
    void ResetSeen();
    void RaiseGuideChanged();
    void RaiseGuidePageChanged(TutorialPage* page);
    void RaiseHintChanged();

    // The saved form carries the player's choice, not the scenario-filtered answer: a save made in a
    // guided-tutorial scenario must not switch tutorials off for good when it is loaded.
    TutorialState* GetState() const;
    void LoadState(const TutorialState& state);
    void WriteState(BinaryWriter& writer) const;
    static TutorialState* ReadState(BinaryReader& reader);
    // The block of a session without a manager: the stored choice and no entries.
    static void WriteEmptyState(BinaryWriter& writer);
    // The second binary form: entries by id first, the choice last. Load applies what it read only when
    // the whole form read; an unknown id's flag is dropped.
    void Save(BinaryWriter& writer) const;
    [[nodiscard]] bool Load(BinaryReader& reader);

    scriptrt::List<TutorialEntry*>* GetEntries() const { return entries; }

    // Scene data.
    bool enabled = true;
    scriptrt::List<TutorialEntry*>* entries = nullptr;

private:
    void OpenLinkedScreen(const TutorialEntry& entry);

    OrderedMap<scriptrt::String*, TutorialEntry*, ManagedStringHash, ManagedStringEqual> byId;
    TutorialEntry* currentGuide = nullptr;
    TutorialEntry* currentHint = nullptr;
};
} // namespace Game
