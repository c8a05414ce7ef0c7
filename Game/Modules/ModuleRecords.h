#pragma once

// The small records a nation module holds: the display descriptions of its modifiable fields, its
// keyed values, the description it builds for an action definition and its displayed stat lines.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class Nation;
class NationModule;
struct DetailTooltipEntry;

// One modifiable field of a module as the player sees it; `key` is the member name that action
// definitions target.
class ModuleFieldInfo : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ModuleFieldInfo)
public:
    static ModuleFieldInfo* New(scriptrt::String* key);

    int32_t number = 0;
    scriptrt::String* key = nullptr;
    scriptrt::String* displayName = nullptr; // from nameKey through the text table at start
    scriptrt::String* nameKey = nullptr;
    VantoEngine::Object* picture = nullptr;
    VantoEngine::Object* secondPicture = nullptr;
    // Designer values whose meaning the rules that read them give.
    bool flagA = false;
    bool flagB = false;
    int32_t displayMode = 0; // ValueDisplayMode; 3 shows the definition's name, 4 no effect text
    int32_t decimals = 0;
    int32_t parameterA = 0;
    int32_t parameterB = 0;
    int32_t parameterC = 0;
    int32_t parameterD = 0;

    scriptrt::String* GetNumberFormat() const;
    scriptrt::String* FormatEffect(int32_t operation, bool negate, float amount) const;
};

// A small keyed record of a module.
class ModuleKeyedValue : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ModuleKeyedValue)
public:
    static ModuleKeyedValue* New(scriptrt::String* key);

    scriptrt::String* key = nullptr;
    int32_t first = 0;
    int32_t second = 0;
};

// What a panel shows for one action definition.
class ModuleDescription : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ModuleDescription)
public:
    scriptrt::String* title = nullptr;
    VantoEngine::Object* picture = nullptr;
    VantoEngine::Object* secondPicture = nullptr;
    scriptrt::String* effectText = nullptr;
};

// A displayed stat line of a module, one per name of its kind's stat names: its display settings are its
// own (copied from its template), its text carries the positive sign in the plain and percent modes.
class ModuleStat : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ModuleStat)
public:
    static ModuleStat* New(int32_t index, NationModule* module);

    int32_t index = 0;
    NationModule* module = nullptr;
    scriptrt::String* nameKey = nullptr;
    // The six display settings a template passes on (CopyDisplaySettings).
    scriptrt::String* displayName = nullptr;
    VantoEngine::Object* picture = nullptr;
    int32_t displayMode = 0;
    int32_t decimals = 0;
    int32_t order = 0;
    bool hidden = false;
    // What the effects panel reads: the line's second text, the sprite name of its icon row and the key
    // the panel's lists include or exclude it by.
    scriptrt::String* subtitle = nullptr;
    scriptrt::String* iconName = nullptr;
    scriptrt::String* filterKey = nullptr;
    bool flag = false;
    // The number last stored and its text.
    float value = 0.0f;
    scriptrt::String* valueText = nullptr;
    // A text shown with the value (beside it; on a touch device as the entry's own value text).
    bool hasExtraText = false;
    scriptrt::String* extraText = nullptr;

    void SetName(scriptrt::String* name) { nameKey = name; }
    void CopyDisplaySettings(const ModuleStat& from);
    // Formats only when the number or the display settings changed since the text was made (stats are
    // stored on every value change, most of them with the number they already show). The test is
    // inline: the rules store millions of lines over a game's years.
    void Store(float number)
    {
        if (valueText == nullptr || valueText != m_FormattedText || number != value || displayMode != m_FormattedMode ||
            decimals != m_FormattedDecimals)
            Reformat(number);
    }

    // A line of a kind-19 module is shown only while a nation other than the player's is focused (the
    // focused nation, or the player's when none is); every other line always.
    bool IsShownFor(const Nation* focusedOrPlayer, const Nation* player) const;
    // The same for the session's shown nation; true without a session.
    bool IsShownForCurrentView() const;
    // The line as a tooltip entry (its icon, one value row): false, with the entry untouched, for a value
    // of 0 or a line the view does not show.
    virtual bool FillTooltipLine(DetailTooltipEntry& entry, bool shown, bool touch) const;
    bool FillTooltipLine(DetailTooltipEntry& entry) const;
    // The name and the number as plain float text, in the value-row form ("name: 0.25").
    scriptrt::String* GetSummary() const;

private:
    // Stores the number and makes its text.
    void Reformat(float number);

    scriptrt::String* m_FormattedText = nullptr; // the text Store made last
    int32_t m_FormattedMode = 0;
    int32_t m_FormattedDecimals = 0;
};
} // namespace Game
