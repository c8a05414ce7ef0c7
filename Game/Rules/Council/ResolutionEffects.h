#pragma once

// What a resolution in force does and to whom: effect assets act on the affected nations, target
// filter assets choose those nations from the candidates, and marking resolutions post a notification
// to every nation they mark. Effect and filter assets are shared by every resolution of a kind, so they
// keep no per-resolution state beyond what the resolution sets right before each call.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class GameSession;
class Nation;
class Resolution;

class ResolutionEffect : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ResolutionEffect)
public:
    static constexpr int32_t kMarkingKind = 2;

    int32_t EffectKind = 0;
    bool Applied = false;
    Nation* Owner = nullptr;
    // The list the effect works on during one Apply or Revert; cleared again after the call, as the list
    // belongs to the resolution that set it.
    GameList<Nation*>* Nations = nullptr;

    virtual void Apply();
    virtual void Revert();
    virtual void ApplyTo(GameList<Nation*>& nations);
    virtual void RevertFrom(GameList<Nation*>& nations);
    // False for a kind that is marked applied but not applied to nations joining a resolution late.
    virtual bool AppliesToLateJoiners() const { return true; }
    // True for a kind whose work no nation saves: a loaded resolution in force applies it again.
    virtual bool ReappliesOnLoad() const { return false; }

    GameSession* GetSession();

protected:
    void InitEffect(int32_t kind);

private:
    GameSession* m_Session = nullptr;
};

// Kind 0: changes nothing; reverting empties the list it is given.
class EmptyResolutionEffect final : public ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(EmptyResolutionEffect)
public:
    static EmptyResolutionEffect* New();
    void ApplyTo(GameList<Nation*>& nations) override;
    void RevertFrom(GameList<Nation*>& nations) override;
};

// Kind 2: marks the affected nations (others ask IsMarked); applying and reverting change nothing.
class MarkingEffect final : public ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(MarkingEffect)
public:
    static MarkingEffect* New();
};

// also called NationListFilter: the resolution is the list manager's query (its candidates, the
// proposer as its own nation with IncludesProposer, and the target limit as its parameter).
class ResolutionTargetFilter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ResolutionTargetFilter)
public:
    int32_t FilterKind = 0;
    bool IgnoresLimit = false; // the resolution's target limit never applies to this filter
    int32_t Threshold = 0;

    int32_t GetKind() const { return FilterKind; }
    bool GetIgnoresLimit() const { return IgnoresLimit; }
    void SetIgnoresLimit(bool value) { IgnoresLimit = value; }
    int32_t GetThreshold() const { return Threshold; }
    void SetThreshold(int32_t value) { Threshold = value; }

    // The nations of the list that pass, in list order.
    virtual GameList<Nation*> Filter(const GameList<Nation*>& nations);
    // The same, at most `limit` of them (a negative limit gives none).
    virtual GameList<Nation*> FilterLimited(const GameList<Nation*>& nations, int32_t limit);
    virtual bool Passes(const Nation* nation) const;

    // (also called Apply) Takes the proposer out of the resolution's own candidate list (in place, not
    // a copy: the resolution keeps the shorter list) when the resolution excludes it, then filters the
    // candidates, limited unless the resolution has no limit or this filter ignores it.
    GameList<Nation*> GetTargets(Resolution& resolution);

protected:
    static GameList<Nation*> CutToLimit(GameList<Nation*> nations, int32_t limit);
};

// Kind 0: the value of the nation's kind-4 module at least the threshold; the limited form keeps the
// strongest.
class StrengthTargetFilter final : public ResolutionTargetFilter
{
    SCRIPTRT_MANAGED_CLASS(StrengthTargetFilter)
public:
    static StrengthTargetFilter* New();
    bool Passes(const Nation* nation) const override;
    GameList<Nation*> FilterLimited(const GameList<Nation*>& nations, int32_t limit) override;
};

// Kind 1: the nation's stage (the index of its indexed record) equals the threshold.
class GroupTargetFilter final : public ResolutionTargetFilter
{
    SCRIPTRT_MANAGED_CLASS(GroupTargetFilter)
public:
    static GroupTargetFilter* New();
    bool Passes(const Nation* nation) const override;
};

// Kind 2: the economic tier its kind-26 module points at equals the threshold.
class RankingTargetFilter final : public ResolutionTargetFilter
{
    SCRIPTRT_MANAGED_CLASS(RankingTargetFilter)
public:
    static RankingTargetFilter* New();
    bool Passes(const Nation* nation) const override;
};

// Tells a nation that a marking resolution affects it; done once the nation has left play or the
// resolution has expired.
class ResolutionNotification final : public Notification
{
    SCRIPTRT_MANAGED_CLASS(ResolutionNotification)
public:
    static constexpr int32_t kCategory = 0;
    static constexpr int32_t kTypeId = 24;

    static ResolutionNotification* New(Nation* nation, Resolution* resolution);
    void Update() override;

    Resolution* resolution = nullptr;
};
} // namespace Game
