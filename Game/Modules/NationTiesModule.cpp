/*
 * Works out how closely one nation is tied to each of the others and carries those ties through
 * saves. A fresh set-up fills the ordered map with records and recomputes them; RecomputeTies
 * first turns economic sizes into shares and then derives the parts from the shares, so that order
 * matters. Event calls change a record's flag or event amount, which a recomputation leaves alone.
 * WriteTies and ReadTies pack records into bytes and back; the records read wait in savedTies
 * until SetUpTies matches them to nations by index. Two flags tell SetUpTies whether to restore,
 * keep or start afresh.
 */
#include "Game/Modules/NationTiesModule.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <utility>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/NationTieRecord.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// In the order of kPeaceLine to kFlagLine: New numbers the lines by their place here, and
// RefreshFocusedLines finds them by those constants.
constexpr const char* kTieLineNames[] = {"peace", "bloc", "distance", "flag"};
constexpr int32_t kTieTextDecimals = 1;
constexpr const char* kTieTextSeparator = " (";
constexpr const char* kTieTextSuffix = "%)";

// A saved record, smallest as most are: its nation's index as the gap after the record before (one
// byte; the escape byte, then the index whole), a byte of kinds, the share, then only the values the
// kinds do not give. A part is zero, what a recomputation of the share gives (the peace and bloc
// parts, the share times their factor; the distance part, its factor beyond the far distance) or
// written out; the event amount is written only when it is not zero.
constexpr uint8_t kTieIndexEscape = 255;
// The kinds byte holds the flag in bit 0, the event in bit 1, then two bits for each part. A
// flagged tie without an event amount, its peace part derived, its bloc part zero and its distance
// part written out, gives 1 + 4 + 0 + 128 = 133.
constexpr uint8_t kTieFlagBit = 1;
constexpr uint8_t kTieEventBit = 2;
constexpr int kTiePeaceShift = 2;
constexpr int kTieBlocShift = 4;
constexpr int kTieDistanceShift = 6;
constexpr uint8_t kTiePartMask = 3;
constexpr uint8_t kTiePartZero = 0;
constexpr uint8_t kTiePartDerived = 1;
constexpr uint8_t kTiePartWritten = 2;
// Gap byte, kinds byte and share: no record takes fewer than these 6 bytes, so ReadTies can check
// the saved count against the bytes left.
constexpr size_t kLeastSavedTieBytes = 1 + 1 + 4;

bool TieSameBits(float a, float b)
{
    // Stricter than ==: -0.0 equals 0.0 as a number but not in its bits, so it is written out and
    // not saved as zero.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Exact: a loaded part must hash as the saved one.
uint8_t TiePartKind(float part, float derived)
{
    // Tested first, so a share of 0, whose derived peace and bloc parts are 0 as well, gives the
    // zero kind.
    if (TieSameBits(part, 0.0f))
        return kTiePartZero;
    return TieSameBits(part, derived) ? kTiePartDerived : kTiePartWritten;
}

// The derived values of a share, computed as RecomputeTies computes them.
struct TieDerivedParts
{
    float peace = 0.0f;
    float bloc = 0.0f;
    float distance = 0.0f;
};

TieDerivedParts TieDerived(float share, const NationTieSettings& settings)
{
    // Between the near and far distances the part depends on where the capitals lie, which the
    // record does not hold, so only the flat factor can be derived. If a formula here strayed from
    // RecomputeTies, the parts would still load exactly but be written out, at four bytes each.
    return {share * settings.peaceFactor, share * settings.blocFactor, settings.distanceFactor};
}

double TieEconomicSize(const Nation* nation)
{
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    // A nation without a state set or an economy counts as 0 and so gets a share of 0.
    return set != nullptr && set->GetEconomyModule() != nullptr ? Nation::GetEconomicValue(set->GetEconomyModule())
                                                                : 0.0;
}

float TieCapitalDistance(const Nation& owner, const Nation& other)
{
    // Both capitals must exist, as nothing here checks for null; RecomputeTies tests both before
    // it calls.
    const VantoEngine::Vector3 from = owner.GetCapitalView()->GetAnchorPosition();
    const VantoEngine::Vector3 to = other.GetCapitalView()->GetAnchorPosition();
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    const float dz = from.z - to.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A tie toward a nation that has left play is no longer saved or hashed: a load would not find it.
bool TieIsKept(const Nation* nation)
{
    return Nation::IsAlive(nation) && !nation->IsRemoved();
}

NationTieSettings SessionTieSettings()
{
    const NationStageTable* table = GetSessionStageTable();
    return table != nullptr ? table->GetTieSettings() : NationTieSettings{};
}
} // namespace

NationTiesModule* NationTiesModule::New(Nation* tiesOwner)
{
    auto* module = static_cast<NationTiesModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(0, nullptr);
    module->owner = tiesOwner;
    module->valueType = kModuleValueNone;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kTieLineNames)); ++i)
    {
        ModuleStat* line = ModuleStat::New(i, module);
        line->SetName(scriptrt::StringNew(kTieLineNames[i]));
        module->stats->Add(line);
    }
    return module;
}

NationTieRecord* NationTiesModule::AddRecord(Nation* nation)
{
    // The record starts with its share and parts at 0 until a recomputation or a restore fills
    // them. Callers first make sure that the nation has none, or its flag and event amount would
    // be lost.
    NationTieRecord* record = NationTieRecord::New(nation, nation->GetIndex());
    ties.Set(nation, record);
    return record;
}

void NationTiesModule::SetUpTies(const WorldRegistry* registry, const WarManager* wars,
                                 const NationTieSettings& settings)
{
    // A loaded game's ties are the saved game's, as its last recomputation (the first of the month) left
    // them: recomputed from the loaded day's world they would differ until the next month's, and every
    // event amount added meanwhile with them. A nation the world no longer has keeps no tie.
    if (m_TiesToRestore)
    {
        // The flags move from restore to keep, and after the next set-up to neither, so a third
        // set-up starts afresh.
        m_TiesToRestore = false;
        m_TiesRestored = true;
        ties.Clear();
        for (const NationTieRecord* saved : savedTies)
        {
            Nation* nation = registry != nullptr ? registry->GetNationByIndex(saved->nationIndex) : nullptr;
            // Of two saved records with the same index the first wins.
            if (!TieIsKept(nation) || nation == owner || GetTie(nation) != nullptr)
                continue;
            // The values go into a new record, since ReadTies made the saved one without a nation.
            NationTieRecord* record = AddRecord(nation);
            record->flag = saved->flag;
            record->eventValue = saved->eventValue;
            record->SetShare(saved->GetShare());
            record->peacePart = saved->peacePart;
            record->blocPart = saved->blocPart;
            record->distancePart = saved->distancePart;
        }
        savedTies.clear();
        return;
    }
    // The load sets the ties up again once the wars and blocs are back: the restored records stand.
    if (m_TiesRestored)
    {
        m_TiesRestored = false;
        return;
    }
    // This drops the flags and event amounts too, unlike a call of RecomputeTies alone.
    ties.Clear();
    AddMissingRecords(registry);
    RecomputeTies(registry, wars, settings);
}

void NationTiesModule::SetUpTies()
{
    SetUpTies(GetSessionWorldRegistry(), GetSessionWarManager(), SessionTieSettings());
}

void NationTiesModule::AddMissingRecords(const WorldRegistry* registry)
{
    if (registry == nullptr)
        return;
    // Nations that already have a record keep it as it is, so calling this again for the same
    // world adds nothing.
    for (Nation* nation : registry->GetNations())
        if (TieIsKept(nation) && nation != owner && GetTie(nation) == nullptr)
            AddRecord(nation);
}

void NationTiesModule::RecomputeTies(const WorldRegistry* registry, const WarManager* wars,
                                     const NationTieSettings& settings)
{
    // A nation made since the set-up (a release, a rebel) is tied to as a load of this game would tie.
    AddMissingRecords(registry);
    // Each nation's size is read once: the ties keep the registry's order, so the second pass finds the
    // size the first one read next in line. A tie out of that order reads its own; nothing in between
    // changes an economy.
    GameList<std::pair<const Nation*, double>>& sizes = m_TieSizes;
    sizes.clear();
    // The owner is left out of the sum, so a share is a part of the other nations' economies
    // together: sizes of 300 and 100 give a world of 400 and shares of 0.75 and 0.25.
    double worldSize = 0.0;
    if (registry != nullptr)
    {
        for (const Nation* nation : registry->GetNations())
            if (Nation::IsAlive(nation) && nation != owner)
            {
                sizes.emplace_back(nation, TieEconomicSize(nation));
                worldSize += sizes.back().second;
            }
    }
    size_t nextSize = 0;
    for (const auto& [nation, record] : ties)
    {
        // The cursor moves only on a match. A tie that is not next in line reads its own size and
        // leaves the cursor waiting for the one that is.
        const bool inLine = nextSize < sizes.size() && sizes[nextSize].first == nation;
        const double size = inLine ? sizes[nextSize++].second : TieEconomicSize(nation);
        // Without a registry, or with no economy in it, the world's size is 0 and the division is
        // skipped.
        record->SetShare(worldSize != 0.0 ? static_cast<float>(size / worldSize) : 0.0f);
        // The passes below write parts only for nations that qualify, so without this reset a
        // nation that left the bloc or went to war would keep its old part.
        record->peacePart = 0.0f;
        record->blocPart = 0.0f;
        record->distancePart = 0.0f;
    }
    // GetTie gives null for the owner itself and for members without a record, so the loop passes
    // over them.
    const Bloc* bloc = Nation::IsAlive(owner) ? owner->GetBloc() : nullptr;
    if (bloc != nullptr)
        for (const Nation* member : bloc->GetMembers())
            if (NationTieRecord* record = GetTie(member))
                record->blocPart = record->GetShare() * settings.blocFactor;
    const bool ownerHasCapital = Nation::IsAlive(owner) && owner->GetCapitalView() != nullptr;
    const float span = settings.farDistance - settings.nearDistance;
    // The wars the owner fights in, found once: only those can make a tied nation its opponent.
    GameList<const War*> ownerWars;
    if (wars != nullptr)
        for (const War* war : wars->GetWars())
            if (war != nullptr && war->Involves(owner))
                ownerWars.push_back(war);
    const auto atWarWith = [&](const Nation* nation)
    {
        return nation != owner && std::any_of(ownerWars.begin(), ownerWars.end(),
                                              [&](const War* war) { return War::AreOpponents(war, owner, nation); });
    };
    for (const auto& [nation, record] : ties)
    {
        // War leaves the peace and distance parts at 0, while a bloc part set above stays.
        if (!Nation::IsAlive(nation) || atWarWith(nation))
            continue;
        record->peacePart = record->GetShare() * settings.peaceFactor;
        // A missing capital costs only the distance part, as the peace part is already set.
        if (!ownerHasCapital || nation->GetCapitalView() == nullptr)
            continue;
        const float distance = TieCapitalDistance(*owner, *nation);
        if (distance <= settings.nearDistance)
            continue;
        // With the default settings and a share of 0.75, a distance of 12.5 gives (12.5 - 5) / 15
        // * 0.75 * 0.2 = 0.075, while one of 25 gives the plain factor 0.2 whatever the share. The
        // span is not divided by when near and far are equal: a distance above the one is then
        // also above the other.
        record->distancePart = distance > settings.farDistance ? settings.distanceFactor
                                                               : (distance - settings.nearDistance) / span *
                                                                     record->GetShare() * settings.distanceFactor;
    }
}

void NationTiesModule::RecomputeTies()
{
    RecomputeTies(GetSessionWorldRegistry(), GetSessionWarManager(), SessionTieSettings());
}

NationTieRecord* NationTiesModule::GetTie(const Nation* nation) const
{
    if (nation == nullptr || nation == owner)
        return nullptr;
    // The map is keyed by non-const pointers; the cast serves the lookup alone.
    NationTieRecord* const* found = ties.Find(const_cast<Nation*>(nation));
    return found != nullptr ? *found : nullptr;
}

NationTieRecord* NationTiesModule::GetOrCreateTie(Nation* nation)
{
    if (nation == nullptr || nation == owner)
        return nullptr;
    NationTieRecord* record = GetTie(nation);
    return record != nullptr ? record : AddRecord(nation);
}

float NationTiesModule::GetTotal() const
{
    float sum = 0.0f;
    for (const auto& [nation, record] : ties)
        sum += record->GetTotal();
    // Each total is already within 0..1, so none pulls the sum down, and totals of 0.6 and 0.7
    // give 1.
    return std::clamp(sum, 0.0f, 1.0f);
}

scriptrt::String* NationTiesModule::GetTieText(const Nation* nation) const
{
    const NationTieRecord* record = GetTie(nation);
    if (record == nullptr)
        return scriptrt::StringNew("");
    return scriptrt::StringConcat(scriptrt::StringConcat(FormatNumber(record->GetTotal() * 100.0, kTieTextDecimals),
                                                         scriptrt::StringNew(kTieTextSeparator)),
                                  scriptrt::StringConcat(FormatNumber(record->GetShare() * 100.0, kTieTextDecimals),
                                                         scriptrt::StringNew(kTieTextSuffix)));
}

float NationTiesModule::RefreshFocusedLines(const Nation* focused)
{
    const NationTieRecord* record = Nation::IsAlive(owner) ? GetTie(focused) : nullptr;
    if (record == nullptr)
        return 0.0f;
    SetLineValue((*stats)[kPeaceLine], record->peacePart);
    SetLineValue((*stats)[kBlocLine], record->blocPart);
    SetLineValue((*stats)[kDistanceLine], record->distancePart);
    SetLineValue((*stats)[kFlagLine], record->flag ? 1.0f : 0.0f);
    // The event amount has no line of its own and the total is clamped, so it can differ from the
    // sum of the parts shown.
    return record->GetTotal();
}

void NationTiesModule::SetTieFlag(Nation* nation, bool value)
{
    // Clearing the flag also makes a record when the nation has none.
    if (NationTieRecord* record = GetOrCreateTie(nation))
        record->flag = value;
}

bool NationTiesModule::HasTieFlag(const Nation* nation) const
{
    const NationTieRecord* record = GetTie(nation);
    return record != nullptr && record->flag;
}

void NationTiesModule::AddTieEvent(Nation* nation, float amount)
{
    // A share of 0.25 turns an amount of 0.4 into 0.1. The share of this moment counts: later
    // recomputations do not rescale what was added, and a record made by this very call still has
    // share 0 and gains nothing. The sum is not clamped here, only in the record's GetTotal.
    if (NationTieRecord* record = GetOrCreateTie(nation))
        record->eventValue += record->GetShare() * amount;
}

void NationTiesModule::OnFlagEvent(const scriptrt::String* nationName, float amount)
{
    // Without this test an amount of 0 would clear the flag, as the comparison below is false for
    // it.
    if (amount == 0.0f)
        return;
    if (Nation* nation = FindNationNamed(nationName))
        SetTieFlag(nation, amount > 0.0f);
}

void NationTiesModule::OnAmountEvent(const scriptrt::String* nationName, float amount)
{
    if (Nation* nation = FindNationNamed(nationName))
        AddTieEvent(nation, amount);
}

void NationTiesModule::WriteTies(BinaryWriter& writer) const
{
    // Before the first set-up (a snapshot read from a save and written again) the saved records stand.
    GameList<const NationTieRecord*> kept;
    // Only an empty map falls back on the saved records: when all the tied nations have left play,
    // the count written is 0.
    if (ties.Count() == 0)
        kept.assign(savedTies.begin(), savedTies.end());
    else
        for (const auto& [nation, record] : ties)
            if (TieIsKept(nation))
                kept.push_back(record);
    // The derived kinds stand for values computed with these settings, so reading gives the same
    // parts only under the same settings.
    const NationTieSettings settings = SessionTieSettings();
    writer.Reserve(4 + kept.size() * kLeastSavedTieBytes);
    writer.WriteInt32(static_cast<int32_t>(kept.size()));
    int64_t nextIndex = 0;
    for (const NationTieRecord* record : kept)
    {
        // The gap counts from the index after the last record: indexes 1, 2 and 5 give gaps of 1,
        // 0 and 2. An index lower than expected gives a negative gap and, like a gap of 255 or
        // more, is written whole. The 64 bits keep the + 1 below from overflowing.
        const int64_t gap = record->nationIndex - nextIndex;
        if (gap >= 0 && gap < kTieIndexEscape)
            writer.WriteByte(static_cast<uint8_t>(gap));
        else
        {
            writer.WriteByte(kTieIndexEscape);
            writer.WriteInt32(record->nationIndex);
        }
        nextIndex = static_cast<int64_t>(record->nationIndex) + 1;
        const float share = record->GetShare();
        const TieDerivedParts derived = TieDerived(share, settings);
        const uint8_t peace = TiePartKind(record->peacePart, derived.peace);
        const uint8_t bloc = TiePartKind(record->blocPart, derived.bloc);
        const uint8_t distance = TiePartKind(record->distancePart, derived.distance);
        const bool event = !TieSameBits(record->eventValue, 0.0f);
        writer.WriteByte(static_cast<uint8_t>((record->flag ? kTieFlagBit : 0) | (event ? kTieEventBit : 0) |
                                              (peace << kTiePeaceShift) | (bloc << kTieBlocShift) |
                                              (distance << kTieDistanceShift)));
        writer.WriteFloat(share);
        // ReadTies takes the optional values in this same order; a change on one side alone would
        // misread every byte after it.
        if (event)
            writer.WriteFloat(record->eventValue);
        if (peace == kTiePartWritten)
            writer.WriteFloat(record->peacePart);
        if (bloc == kTiePartWritten)
            writer.WriteFloat(record->blocPart);
        if (distance == kTiePartWritten)
            writer.WriteFloat(record->distancePart);
    }
}

void NationTiesModule::ReadTies(BinaryReader& reader)
{
    savedTies.clear();
    const NationTieSettings settings = SessionTieSettings();
    const int32_t count = reader.ReadCount(kLeastSavedTieBytes);
    int64_t nextIndex = 0;
    const auto readPart = [&reader](uint8_t kind, float derived)
    {
        switch (kind)
        {
        case kTiePartZero:
            return 0.0f;
        case kTiePartDerived:
            return derived;
        case kTiePartWritten:
            return reader.ReadFloat();
        default:
            // Two bits can also hold 3, which WriteTies never writes; the failure ends the record
            // loop at its next test.
            reader.MarkFailed();
            return 0.0f;
        }
    };
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        const uint8_t gap = reader.ReadByte();
        const int64_t index = gap == kTieIndexEscape ? reader.ReadInt32() : nextIndex + gap;
        // A gap can carry the index past INT32_MAX and an index written whole can be negative;
        // both are caught here, before the cast.
        if (index < 0 || index > INT32_MAX)
        {
            reader.MarkFailed();
            break;
        }
        nextIndex = index + 1;
        const uint8_t kinds = reader.ReadByte();
        // The nation stays null until SetUpTies looks it up; until then the index alone tells
        // whose tie this is.
        NationTieRecord* record = NationTieRecord::New(nullptr, static_cast<int32_t>(index));
        record->flag = (kinds & kTieFlagBit) != 0;
        record->SetShare(reader.ReadFloat());
        // Taken from the share as stored, after its clamp, just as WriteTies does, so that the
        // derived parts match bit for bit.
        const TieDerivedParts derived = TieDerived(record->GetShare(), settings);
        if ((kinds & kTieEventBit) != 0)
            record->eventValue = reader.ReadFloat();
        record->peacePart = readPart((kinds >> kTiePeaceShift) & kTiePartMask, derived.peace);
        record->blocPart = readPart((kinds >> kTieBlocShift) & kTiePartMask, derived.bloc);
        record->distancePart = readPart((kinds >> kTieDistanceShift) & kTiePartMask, derived.distance);
        savedTies.push_back(record);
    }
    // All or nothing: a failure halfway leaves no saved records and no restore pending, so the
    // next set-up starts afresh.
    if (reader.Failed())
        savedTies.clear();
    m_TiesToRestore = !reader.Failed();
    m_TiesRestored = false;
}

void NationTiesModule::TakeSavedTies(NationTiesModule& from)
{
    // Both modules' lists now point to the same records, which SetUpTies only reads, copying their
    // values into new ones.
    savedTies = from.savedTies;
    m_TiesToRestore = from.m_TiesToRestore;
    m_TiesRestored = false;
    // With the map empty, WriteTies writes the saved records until the next set-up.
    ties.Clear();
}

void NationTiesModule::AddToStateHash(StateHash& hash) const
{
    for (const auto& [nation, record] : ties)
    {
        // The same test as in WriteTies: a tie hashed but not saved would make a loaded game's
        // hash differ from that of the game that carried on.
        if (!TieIsKept(nation))
            continue;
        hash.AddInt(record->nationIndex);
        hash.AddBool(record->flag);
        hash.AddFloat(record->eventValue);
        hash.AddFloat(record->GetShare());
        hash.AddFloat(record->peacePart);
        hash.AddFloat(record->blocPart);
        hash.AddFloat(record->distancePart);
    }
    // Closes the list, so that even an empty one adds something and what is hashed next does not
    // run on from the last record.
    hash.AddInt(-1);
}

SCRIPTRT_CLASS(NationTiesModule, "Game.dll", "Game", "NationTiesModule", NationModule) {}
} // namespace Game
