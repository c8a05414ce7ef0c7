#pragma once

// What the bloc leadership screens share of their look: a caption, the step and the whole of the shown
// shares (2 and 100: shares are percent and move in steps of 2), and the nations a screen lists. Shares
// are shown as the model keeps them, so both share conversions return their argument. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BlocLeadership;
class Nation;

// A value a leadership screen lists, with its text form: "Value " and the number.
class LeadershipViewValue : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LeadershipViewValue)
public:
    static constexpr const char* kTextPrefix = "Value ";

    static LeadershipViewValue* New(int32_t value);
    int32_t value = 0;
    scriptrt::String* ToText() const;
};

class LeadershipViewSettings : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LeadershipViewSettings)
public:
    static constexpr const char* kCaption = "Leadership";

    LeadershipViewSettings();

    // Scene data.
    scriptrt::String* caption = nullptr;
    float shareStep = 2.0f;
    float fullShare = 100.0f;
    scriptrt::List<Nation*>* shownNations = nullptr;

    scriptrt::String* GetCaption() const { return caption; }
    void SetCaption(scriptrt::String* value) { caption = value; }
    float GetShareStep() const { return shareStep; }
    void SetShareStep(float value) { shareStep = value; }
    float GetFullShare() const { return fullShare; }
    void SetFullShare(float value) { fullShare = value; }
    scriptrt::List<Nation*>* GetShownNations() const { return shownNations; }
    void SetShownNations(scriptrt::List<Nation*>* value) { shownNations = value; }

    static float ToShownShare(float share) { return share; }
    static float FromShownShare(float share) { return share; }

    // The player's nation's leadership; null without a session or a player.
    static BlocLeadership* GetPlayerLeadership();
};
} // namespace Game
