/*
 * Turns an operation's chance into a band that carries a text key and a colour. NewDefault builds
 * three touching thirds and a separate fallback; Find walks the list in order, so where bands
 * overlap the earlier one wins. Both classes register their fields with the script runtime as
 * serializable.
 */
#include "Game/Diplomacy/Wars/ChanceBandTable.h"

#include "Game/Data/Keys.h"

namespace Game
{
ChanceBand* ChanceBand::New(float lower, float upper, const char* textKey, VantoEngine::Color colour)
{
    auto* band = static_cast<ChanceBand*>(scriptrt::ObjectNew(StaticClass()));
    band->lower = lower;
    band->upper = upper;
    band->textKey = scriptrt::StringNew(textKey);
    band->colour = colour;
    return band;
}

ChanceBandTable* ChanceBandTable::NewDefault()
{
    auto* table = static_cast<ChanceBandTable*>(scriptrt::ObjectNew(StaticClass()));
    table->bands = scriptrt::List<ChanceBand*>::New();
    table->bands->Add(ChanceBand::New(0.0f, 1.0f / 3.0f, Keys::kChanceLowKey, {0.9f, 0.35f, 0.3f, 1.0f}));
    table->bands->Add(ChanceBand::New(1.0f / 3.0f, 2.0f / 3.0f, Keys::kChanceEvenKey, {0.95f, 0.85f, 0.3f, 1.0f}));
    table->bands->Add(ChanceBand::New(2.0f / 3.0f, 1.0f, Keys::kChanceHighKey, {0.4f, 0.85f, 0.4f, 1.0f}));
    // Find returns this band without testing its bounds, so 0 to 0 is no real range.
    table->defaultBand = ChanceBand::New(0.0f, 0.0f, Keys::kChanceUnknownKey);
    return table;
}

ChanceBand* ChanceBandTable::Find(float chance) const
{
    const int32_t count = bands != nullptr ? bands->Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        ChanceBand* band = (*bands)[i];
        // A shared edge belongs to the band above it: a chance of exactly 1/3 fails the first
        // band's upper test and matches the second. 1.0 matches through the last-index test. NaN
        // fails every comparison and gets the default band.
        if (band != nullptr && band->lower <= chance &&
            (chance < band->upper || (i == count - 1 && chance == band->upper)))
            return band;
    }
    return defaultBand;
}

SCRIPTRT_CLASS(ChanceBand, "Game.dll", "Game", "ChanceBand", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("lower", &ChanceBand::lower);
    c.AddField("upper", &ChanceBand::upper);
    c.AddField("textKey", &ChanceBand::textKey);
    c.AddField("colour", &ChanceBand::colour);
}

SCRIPTRT_CLASS(ChanceBandTable, "Game.dll", "Game", "ChanceBandTable", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("bands", &ChanceBandTable::bands);
    c.AddField("defaultBand", &ChanceBandTable::defaultBand);
}
} // namespace Game
