#pragma once

// The module of kind 28: a national program's progress (its value, 0 to 100) and state (0 not started,
// 1 running, 2 ended). Each program owns one, so that kind-28 actions and conditions can address a
// program by name; the ownerless prototype of kind 28 is the one shared instance the registry hands out
// for a nation. The static hooks are what scenario events call to start, stop, test and push programs.
// Main thread only.

#include <cstdint>

#include "Game/Modules/FloatValueModule.h"

namespace Game
{
class NationalProgram;

class ProgramStateModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(ProgramStateModule)
public:
    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kEnded = 2;

    static ProgramStateModule* New(int32_t kind, Nation* owner);

    int32_t GetState() const { return state; }
    void SetState(int32_t value) { state = value; }
    NationalProgram* GetProgram() const { return program; }
    void SetProgram(NationalProgram* value) { program = value; }

    int32_t GetMonthlyIncome() override { return 0; }
    // "Value" is the progress: a write to a program's module moves the program (SetProgress), so that its
    // clamp and its actions follow. "State" is the state.
    const ModuleMemberTable& GetMemberTable() const override;

    // The hooks of scenario events; `holder` names a program (its name key) and carries a value.
    static void StartByName(scriptrt::String* key);
    static void StopByName(scriptrt::String* key);
    static void AddProgressToNamed(scriptrt::String* name, float value);
    static void AddProgressToAllRunning(float value);
    static void AddProgressPercent(scriptrt::String* name, float fraction);
    static NationalProgram* FindByName(const scriptrt::String* name);
    static void OfferObjectiveByKey(scriptrt::String* name, scriptrt::String* objectiveKey);
    static bool AnyInState(int32_t programState);
    static bool AnyIdle() { return AnyInState(kNotStarted); }
    static bool AnyRunning() { return AnyInState(kRunning); }
    static bool AnyEnded() { return AnyInState(kEnded); }
    static bool TextContains(const scriptrt::String* text, bool negate, const scriptrt::String* part);
    static bool IsBeforeNextObjectiveDay(bool negate, const scriptrt::String* key);
    static bool HasNoOffer(const scriptrt::String* key, bool negate);
    static bool IsUnreservedName(const scriptrt::String* text);
    static bool IsRunning(const NationalProgram* program);

private:
    int32_t state = kNotStarted;
    NationalProgram* program = nullptr;
};
} // namespace Game
