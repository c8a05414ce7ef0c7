/*
 * Turns a number into a label and a colour by finding the band of a scale that holds it. Bands
 * carry a text key and a range; ResolveTexts fills their display text from the key, so it has to
 * run before Lookup for keyed bands to show their text. A value in no band gets the scale's
 * fallback band.
 */
#include "Game/Diplomacy/Wars/WarBalanceScale.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
WarBalanceBand* WarBalanceBand::New()
{
    return static_cast<WarBalanceBand*>(scriptrt::ObjectNew(StaticClass()));
}

WarBalanceBand* WarBalanceBand::New(scriptrt::String* labelText, float minimum, float maximum)
{
    WarBalanceBand* band = New();
    band->labelText = labelText;
    band->minimum = minimum;
    band->maximum = maximum;
    return band;
}

WarBalanceScale* WarBalanceScale::New()
{
    auto* scale = static_cast<WarBalanceScale*>(scriptrt::ObjectNew(StaticClass()));
    scale->bands = scriptrt::List<WarBalanceBand*>::New();
    scale->GetFallback();
    return scale;
}

WarBalanceBand* WarBalanceScale::GetFallback()
{
    // A scale read from scene data was not built by New: its fallback is made on first use.
    if (fallback == nullptr)
        fallback = WarBalanceBand::New(scriptrt::StringNew(Keys::kWarBalanceFallbackLabel), 0.0f, 1.0f);
    return fallback;
}

// Overwrites each band's text, so a second call picks up the table's current texts. Without a live
// table the key itself becomes the text.
void WarBalanceScale::ResolveTexts()
{
    TextTable* table = TextTable::GetInstance();
    for (int32_t i = 0; bands != nullptr && i < bands->Count(); ++i)
        if (WarBalanceBand* band = (*bands)[i])
            band->labelText = VantoEngine::IsAlive(table) ? table->Get(band->labelKey) : band->labelKey;
}

// The first matching band in list order wins, so overlapping bands depend on their order. NaN
// fails each comparison and ends at the fallback.
scriptrt::String* WarBalanceScale::Lookup(float value, VantoEngine::Color& colour)
{
    const int32_t count = bands != nullptr ? bands->Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const WarBalanceBand* band = (*bands)[i];
        if (band == nullptr)
            continue;
        // Ranges exclude their maximum, except in the list's final entry. With bands 0 to 0.5 and
        // 0.5 to 1, 0.5 falls in the second and 1 still matches it.
        const bool last = i == count - 1;
        if (band->minimum <= value && (value < band->maximum || (last && value == band->maximum)))
        {
            colour = band->colour;
            return band->labelText;
        }
    }
    WarBalanceBand* otherwise = GetFallback();
    colour = otherwise->colour;
    return otherwise->labelText;
}

SCRIPTRT_CLASS(WarBalanceBand, "Game.dll", "Game", "WarBalanceBand", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("labelKey", &WarBalanceBand::labelKey);
    c.AddField("labelText", &WarBalanceBand::labelText);
    c.AddField("minimum", &WarBalanceBand::minimum);
    c.AddField("maximum", &WarBalanceBand::maximum);
    c.AddField("colour", &WarBalanceBand::colour);
}
SCRIPTRT_CLASS(WarBalanceScale, "Game.dll", "Game", "WarBalanceScale", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("bands", &WarBalanceScale::bands);
}
} // namespace Game
