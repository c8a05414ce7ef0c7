#include "Game/Diplomacy/Wars/ChanceBandTable.h"

#include "Game/Data/Keys.h"

namespace Game
{
ChanceBand* ChanceBand::New(float lower, float upper, const char* textKey)
{
    auto* band = static_cast<ChanceBand*>(scriptrt::ObjectNew(StaticClass()));
    band->lower = lower;
    band->upper = upper;
    band->textKey = scriptrt::StringNew(textKey);
    return band;
}

ChanceBandTable* ChanceBandTable::NewDefault()
{
    auto* table = static_cast<ChanceBandTable*>(scriptrt::ObjectNew(StaticClass()));
    table->bands = scriptrt::List<ChanceBand*>::New();
    table->bands->Add(ChanceBand::New(0.0f, 1.0f / 3.0f, Keys::kChanceLowKey));
    table->bands->Add(ChanceBand::New(1.0f / 3.0f, 2.0f / 3.0f, Keys::kChanceEvenKey));
    table->bands->Add(ChanceBand::New(2.0f / 3.0f, 1.0f, Keys::kChanceHighKey));
    table->defaultBand = ChanceBand::New(0.0f, 0.0f, Keys::kChanceUnknownKey);
    return table;
}

ChanceBand* ChanceBandTable::Find(float chance) const
{
    const int32_t count = bands != nullptr ? bands->Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        ChanceBand* band = (*bands)[i];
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
}

SCRIPTRT_CLASS(ChanceBandTable, "Game.dll", "Game", "ChanceBandTable", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("bands", &ChanceBandTable::bands);
    c.AddField("defaultBand", &ChanceBandTable::defaultBand);
}
} // namespace Game
