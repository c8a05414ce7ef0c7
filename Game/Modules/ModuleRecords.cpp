/*
 * Creates the small records of a nation module, turns their numbers into display text and
 * registers their fields with the script runtime. A stat line gets its number through Store, which
 * calls Reformat when the cached text no longer fits. The tooltip line reuses that text, while the
 * summary formats the number afresh. A number has to be stored before a tooltip is asked for,
 * since a new line holds 0 and yields no entry.
 */
#include "Game/Modules/ModuleRecords.h"

#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/DetailTooltipEntry.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
ModuleFieldInfo* ModuleFieldInfo::New(scriptrt::String* key)
{
    auto* info = static_cast<ModuleFieldInfo*>(scriptrt::ObjectNew(StaticClass()));
    info->key = key;
    // Both names start as empty strings instead of the null of their declarations, so a reader
    // gets a string before any name is filled in. The pictures stay null until set.
    info->displayName = scriptrt::StringNew("");
    info->nameKey = scriptrt::StringNew("");
    return info;
}

scriptrt::String* ModuleFieldInfo::GetNumberFormat() const
{
    return NumberFormat(decimals);
}

scriptrt::String* ModuleFieldInfo::FormatEffect(int32_t operation, bool negate, float amount) const
{
    return FormatEffectText(displayMode, decimals, operation, negate, amount);
}

ModuleKeyedValue* ModuleKeyedValue::New(scriptrt::String* key)
{
    auto* value = static_cast<ModuleKeyedValue*>(scriptrt::ObjectNew(StaticClass()));
    value->key = key;
    return value;
}

ModuleStat* ModuleStat::New(int32_t index, NationModule* module)
{
    // Only the index and the module are set. valueText stays null, which makes the first Store
    // format even a 0 that already equals value, giving "+0" in mode 0 without decimals.
    auto* stat = static_cast<ModuleStat*>(scriptrt::ObjectNew(StaticClass()));
    stat->index = index;
    stat->module = module;
    return stat;
}

void ModuleStat::CopyDisplaySettings(const ModuleStat& from)
{
    // The text is not remade here. A line showing "+0.25" that receives mode 1 with 0 decimals
    // keeps that text until the next Store, which sees the changed mode and writes "+25%" even for
    // the same number.
    displayName = from.displayName;
    picture = from.picture;
    displayMode = from.displayMode;
    decimals = from.decimals;
    order = from.order;
    hidden = from.hidden;
}

void ModuleStat::Reformat(float number)
{
    value = number;
    valueText = FormatLineValueText(displayMode, decimals, number);
    // Store compares this pointer with valueText, not the characters, so a text assigned to
    // valueText from elsewhere is replaced at the next Store.
    m_FormattedText = valueText;
    m_FormattedMode = displayMode;
    m_FormattedDecimals = decimals;
}

bool ModuleStat::IsShownFor(const Nation* focusedOrPlayer, const Nation* player) const
{
    // A line without a module counts as an ordinary one. With nothing focused both arguments are
    // the player's nation, so a kind-19 line is hidden.
    return module == nullptr || module->GetKind() != 19 || focusedOrPlayer != player;
}

bool ModuleStat::IsShownForCurrentView() const
{
    GameSession* session = GameSession::GetCurrent();
    ShownNationInfo* shown = session != nullptr ? session->GetSelectedNation() : nullptr;
    // Without a session shown is null and fails the IsAlive test, so the return here also protects
    // the use of session below.
    if (module == nullptr || module->GetKind() != 19 || !VantoEngine::IsAlive(shown))
        return true;
    return IsShownFor(shown->GetFocusedOrPlayerNation(), session->GetPlayerNation());
}

bool ModuleStat::FillTooltipLine(DetailTooltipEntry& entry, bool shown, bool touch) const
{
    // The comparison is with exactly 0, not with the rounded text: a tiny value still gets its row
    // even if its decimals show only zeros.
    if (value == 0.0f || !shown)
        return false;
    entry.icon = picture;
    // A reused entry would otherwise keep its earlier title and rows; after this it holds just the
    // one row added below.
    entry.Clear();
    const std::string name = scriptrt::StringToUTF8(displayName);
    const std::string number = scriptrt::StringToUTF8(valueText);
    // With "+0.5" and the extra text "(bloc)" the row reads "+0.5 (bloc)"; on touch the row keeps
    // "+0.5" and "(bloc)" becomes the entry's value text.
    if (!hasExtraText)
        entry.AddValueRow(name, number);
    else if (touch)
    {
        entry.AddValueRow(name, number);
        entry.SetValueText(scriptrt::StringToUTF8(extraText));
    }
    else
        entry.AddValueRow(name, number + " " + scriptrt::StringToUTF8(extraText));
    return true;
}

bool ModuleStat::FillTooltipLine(DetailTooltipEntry& entry) const
{
    const GameSession* session = GameSession::GetCurrent();
    // Calls the virtual form, so a subclass that overrides that one changes this result too.
    // Without a session touch is false.
    return FillTooltipLine(entry, IsShownForCurrentView(), session != nullptr && session->UsesTouchInput());
}

scriptrt::String* ModuleStat::GetSummary() const
{
    std::u16string number;
    // Written from value, not valueText, so display mode and decimals play no part: a percent line
    // whose tooltip says "+25%" reads 0.25 here.
    scriptrt::AppendFormattedNumber(number, value, true, u"");
    const std::string row =
        FormatValueRow(scriptrt::StringToUTF8(displayName),
                       scriptrt::StringToUTF8(scriptrt::StringNewUTF16(number.data(), number.size())));
    return scriptrt::StringNew(row.c_str());
}

SCRIPTRT_CLASS(ModuleFieldInfo, "Game.dll", "Game", "ModuleFieldInfo", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("number", &ModuleFieldInfo::number);
    c.AddField("key", &ModuleFieldInfo::key);
    c.AddField("displayName", &ModuleFieldInfo::displayName);
    c.AddField("nameKey", &ModuleFieldInfo::nameKey);
    c.AddField("picture", &ModuleFieldInfo::picture);
    c.AddField("secondPicture", &ModuleFieldInfo::secondPicture);
    c.AddField("flagA", &ModuleFieldInfo::flagA);
    c.AddField("flagB", &ModuleFieldInfo::flagB);
    c.AddField("displayMode", &ModuleFieldInfo::displayMode);
    c.AddField("decimals", &ModuleFieldInfo::decimals);
    c.AddField("parameterA", &ModuleFieldInfo::parameterA);
    c.AddField("parameterB", &ModuleFieldInfo::parameterB);
    c.AddField("parameterC", &ModuleFieldInfo::parameterC);
    c.AddField("parameterD", &ModuleFieldInfo::parameterD);
}

SCRIPTRT_CLASS(ModuleKeyedValue, "Game.dll", "Game", "ModuleKeyedValue", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ModuleKeyedValue::key);
    c.AddField("first", &ModuleKeyedValue::first);
    c.AddField("second", &ModuleKeyedValue::second);
}

// Unlike the other three records, this one is not marked serializable.
SCRIPTRT_CLASS(ModuleDescription, "Game.dll", "Game", "ModuleDescription", scriptrt::ManagedObject)
{
    c.AddField("title", &ModuleDescription::title);
    c.AddField("picture", &ModuleDescription::picture);
    c.AddField("secondPicture", &ModuleDescription::secondPicture);
    c.AddField("effectText", &ModuleDescription::effectText);
}

SCRIPTRT_CLASS(ModuleStat, "Game.dll", "Game", "ModuleStat", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("index", &ModuleStat::index);
    // The module, the value and its text are left out of serialization, so a restored line needs a
    // number stored again before it yields a tooltip row.
    c.AddField("module", &ModuleStat::module, scriptrt::kFieldPublicNotSerialized);
    c.AddField("nameKey", &ModuleStat::nameKey);
    c.AddField("displayName", &ModuleStat::displayName);
    c.AddField("picture", &ModuleStat::picture);
    c.AddField("displayMode", &ModuleStat::displayMode);
    c.AddField("decimals", &ModuleStat::decimals);
    c.AddField("order", &ModuleStat::order);
    c.AddField("hidden", &ModuleStat::hidden);
    c.AddField("subtitle", &ModuleStat::subtitle);
    c.AddField("iconName", &ModuleStat::iconName);
    c.AddField("filterKey", &ModuleStat::filterKey);
    c.AddField("flag", &ModuleStat::flag);
    c.AddField("value", &ModuleStat::value, scriptrt::kFieldPublicNotSerialized);
    c.AddField("valueText", &ModuleStat::valueText, scriptrt::kFieldPublicNotSerialized);
    c.AddField("hasExtraText", &ModuleStat::hasExtraText);
    c.AddField("extraText", &ModuleStat::extraText);
}
} // namespace Game
