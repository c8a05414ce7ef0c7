#pragma once

// Every contest of the game: the designer's templates, the contests running and the finished ones
// whose rewards still last. Starts contests by template id, runs their days in the clock's group 0,
// shows each result, ends reward effects, announces contests and saves its two live lists. Main thread
// only.
// also called PendingItemLists

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Contest;
class StateHash;

// The registry's two live lists as saved.
class ContestSaveState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ContestSaveState)
public:
    static ContestSaveState* New();
    // Null when the reader failed; every count is bounded by the bytes left.
    static ContestSaveState* Read(BinaryReader& reader);
    // Running first, then finished: each a count and the contests.
    void Write(BinaryWriter& writer) const;

    GameList<Contest*> running;
    GameList<Contest*> finished;
};

class ContestRegistry : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ContestRegistry)
public:
    static constexpr int32_t kTimeGroup = 0;

    ContestRegistry();

    // Raised with a contest the contest panel is to show (one started with its panel, a result, a
    // notification opened). The panel, when there is one, listens.
    CallbackList<Contest*> PanelRequested;

    void Start();
    void LeaveClock();
    void OnDestroy();
    void Tick() override { OnDay(); }
    // The first template with the id (ordinal), or null.
    Contest* FindTemplate(const scriptrt::String* contestId) const;
    // A new running contest of the template, announced; null (nothing changed) for an unknown id.
    Contest* StartContest(scriptrt::String* contestId, bool openPanel);
    // The finished contests' effect days first (a contest ranked today counts from tomorrow), then the
    // running contests' days, each ranked one shown and kept while its rewards last.
    void OnDay();
    void TickFinished();
    void TickRunning();
    void UnlistenAll();

    ContestSaveState* CreateSaveState() const;
    // The two lists replaced by the state's, each contest made live again; contests without a template
    // are dropped.
    void LoadSaveState(const ContestSaveState& state);
    void WriteSaveState(BinaryWriter& writer) const;
    static ContestSaveState* ReadSaveState(BinaryReader& reader);

    const GameList<Contest*>& GetRunning() const { return running; }
    const GameList<Contest*>& GetFinished() const { return finished; }
    scriptrt::List<Contest*>* GetTemplates() const { return templates; }

    void AddToStateHash(StateHash& hash) const;

    // Designer data.
    scriptrt::List<Contest*>* templates = nullptr;

private:
    void RestoreContests(GameList<Contest*>& target, const GameList<Contest*>& loaded);
    void Announce(Contest* contest);

    GameList<Contest*> running;
    GameList<Contest*> finished;
    bool joined = false;
};
} // namespace Game
