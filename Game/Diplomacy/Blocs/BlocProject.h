#pragma once

// A bloc-wide undertaking the player's bloc can run: it takes the manager's project duration, and on
// completion it raises the bloc's required relation, gives the leader an item and applies actions to
// the leader; revoking takes all of that back and starts a cooldown. Authored in the bloc manager's
// catalogue; the manager drives the days, the player's commands and the saved states.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Bloc;
class BlocManager;
class NationActionDefinition;
class NationActionRecord;
class StateHash;

class BlocProject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BlocProject)
public:
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateRunning = 1;
    static constexpr int32_t kStateCompleted = 2;
    static constexpr int32_t kStateRevoked = 3; // cooling down

    // No item key, an empty action list, flag and availability set.
    static BlocProject* New();

    scriptrt::String* id = nullptr;
    scriptrt::String* title = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* description = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    VantoEngine::Object* icon = nullptr;
    scriptrt::List<scriptrt::ManagedObject*>* actionParameters = nullptr; // handed to the actions' source step
    float relationChange = 0.0f;
    scriptrt::String* itemKey = nullptr;
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
    bool flag = true;
    bool available = true;
    int32_t state = kStateIdle;
    Bloc* bloc = nullptr;
    int32_t cooldownEndDay = 0;
    int32_t completionDay = 0;

    bool IsIdle() const { return state == kStateIdle; }
    // Days to the cooldown's end (revoked) or to completion (running), negative once passed; 0 else.
    int32_t GetDaysRemaining() const;
    // How far the project has come, 0..1: running 1 - days left / duration, cooling down days left /
    // cooldown, completed 1, idle 0. A duration (cooldown) of 0 days reads as a full (empty) bar.
    float GetProgress(int32_t durationDays, int32_t cooldownDays) const;

    void LoadTexts();
    // Running for the bloc until today + the manager's project duration; the other catalogue projects
    // that are not completed become unavailable.
    void Start(Bloc* forBloc);
    // Each action made ready on the bloc's leader with the project as its source.
    void RunStartActions();
    // Completed; with a bloc, the leader gains the item, the required relation rises, the actions apply
    // and, when asked, the bloc popup names the project.
    void Complete(bool showPopup);
    // What each action's completion wrote, in action order (empty records for a project not completed),
    // for the saved game.
    GameList<NationActionRecord*> GetAppliedChanges() const;
    // The changes a saved game's completion had made, in action order, given to the actions' records:
    // a completion repeated on load writes on the values the load then replaces, and a revocation must
    // take out what the saved values hold.
    void RestoreAppliedChanges(const GameList<NationActionRecord*>& applied);
    // Revoked until today + the manager's cooldown; with a bloc, the item, the relation change and the
    // actions are taken back.
    void Revoke();
    // Idle again, and the other projects that are not completed are available again.
    void Reset();

    // Id, state, availability, cooldown end day, completion day.
    void Write(BinaryWriter& writer) const;
    void Read(BinaryReader& reader);
    void AddToStateHash(StateHash& hash) const;

    // The current session's bloc manager.
    static BlocManager* GetManager();
};
} // namespace Game
