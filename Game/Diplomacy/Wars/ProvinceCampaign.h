#pragma once

// A scenario's scripted campaign over a set of provinces: from its start date it may activate, by a
// daily chance, and while it runs each listed province's progress grows by a daily amount; a province
// whose progress reaches 100 is resolved once, raising the campaign's outcome event for its owner. One
// component per scenario prefab, kept in the session's campaign list and ticked by the clock's group
// 0; its state is saved with the war record (ProvinceCampaignSaveSet). It is also the keyed war-side
// record scenario actions add provinces to (each entry's second flag then holds the side). Main thread only.

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class Province;
class ProvinceCampaign;
class ProvinceCampaignState;
class WorldRegistry;

// Three display texts of a campaign, each from its text key when the table holds a text for it.
class CampaignTexts : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CampaignTexts)
public:
    scriptrt::String* titleText = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* bodyText = nullptr;
    scriptrt::String* bodyKey = nullptr;
    scriptrt::String* thirdText = nullptr;
    scriptrt::String* thirdKey = nullptr;

    void Localise();
};

// One province of a campaign and its progress toward the outcome.
class CampaignProvince : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CampaignProvince)
public:
    static CampaignProvince* New(Province* province = nullptr);
    // The province, progress and done flag.
    static CampaignProvince* Copy(const CampaignProvince& from);

    Province* province = nullptr;
    float progress = 0.0f;                // may pass 100 before the campaign reacts
    bool done = false;                    // the outcome was applied
    bool secondFlag = false;              // the campaign's mark, or the side a war-side action added the province for
    ProvinceCampaign* campaign = nullptr; // not saved; set again from the campaign
    scriptrt::String* campaignName = nullptr;

    bool IsComplete() const { return done || progress >= 100.0f; }

    // The province by its key; an entry without province cannot be written (live campaigns hold none).
    void WriteTo(BinaryWriter& writer) const;
    // The province's key is kept until the load finds the province again (Relink).
    void ReadFrom(BinaryReader& reader);
    // A key the registry does not find leaves the province empty.
    void Relink(const WorldRegistry* registry);

private:
    scriptrt::String* savedProvinceKey = nullptr;
};

class ProvinceCampaign : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceCampaign)
public:
    static constexpr int32_t kTimeGroup = 0;

    // ---- Settings (scene data) ----
    scriptrt::String* key = nullptr;
    scriptrt::String* nameKey = nullptr; // the name the war notices give the campaign's rebels
    CampaignTexts* texts = nullptr;
    scriptrt::List<scriptrt::String*>* provinceKeys = nullptr;
    int32_t startYear = 0;
    int32_t startMonth = 1;
    int32_t startDay = 1;
    float activationChance = 0.1f; // per day from the start date until it activates
    float dailyProgress = 1.0f;
    bool markProvinces = false;                  // each entry's second flag
    scriptrt::String* outcomeEventKey = nullptr; // raised for the owner of a province reaching 100

    // Raised with each entry a restore puts into the province table.
    CallbackList<CampaignProvince*> EntryRestored;

    void OnDestroy();
    // Joins the clock's group; a new campaign (not yet restored) takes its listed provinces, skipping
    // keys no province has.
    void StartPlay(Nation* player);
    void Tick() override;

    bool IsRunning() const { return running; }
    // Starting marks the campaign started.
    void SetRunning(bool value);
    bool IsStarted() const { return started; }
    int32_t GetResolvedCount() const { return counterA; }
    int32_t GetDayCounter() const { return counterB; }
    CampaignProvince* FindEntry(const Province* province) const;
    const OrderedMap<Province*, CampaignProvince*>& GetEntries() const { return provinces; }

    // The campaign's values and its own entry objects into the state.
    void SaveTo(ProvinceCampaignState& state) const;
    // The state's values and entries become the campaign's; entries without province stay out.
    void RestoreFrom(const ProvinceCampaignState& state);
    // Takes the province out of the table and raises the outcome event for the province's owner.
    void ResolveWon(Province* province);
    // The province entered with the side as its second flag; refused (false) for a missing province, one
    // the campaign already holds, and one a war of the player's is already fought over.
    bool AddProvince(Province* province, bool side);
    // AddProvince on the province with the key, else on one drawn uniformly from the provinces of the
    // nation the key names (one draw, also when the drawn province is then refused); nothing for neither.
    void AddToWarSide(const scriptrt::String* provinceKey, bool side);

private:
    void AddEntry(CampaignProvince* entry);
    // The player's notices as the campaign activates: one for the campaign, one per province entry (done once
    // the entry completes). Notices are not saved: a campaign restored running ends any of its notices the
    // manager still holds and posts them again for its restored entries.
    void PostStartNotices();
    void EndHeldNotices();

    bool running = false;
    bool started = false;
    bool joined = false;
    bool restored = false;
    int32_t counterA = 0; // provinces resolved
    int32_t counterB = 0; // days ticked
    OrderedMap<Province*, CampaignProvince*> provinces;
};
} // namespace Game
