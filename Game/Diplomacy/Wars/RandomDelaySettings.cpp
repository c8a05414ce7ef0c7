/*
 * Maps one number drawn from the caller's generator onto two serialised bounds and cuts negative
 * results to zero.
 */
#include "Game/Diplomacy/Wars/RandomDelaySettings.h"

#include <algorithm>

namespace Game
{
RandomDelaySettings* RandomDelaySettings::New(float minimum, float maximum)
{
    auto* settings = static_cast<RandomDelaySettings*>(scriptrt::ObjectNew(StaticClass()));
    settings->minimum = minimum;
    settings->maximum = maximum;
    return settings;
}

float RandomDelaySettings::Draw(VantoEngine::RandomSequence& generator) const
{
    // Bounds of -1 and 3 with a drawn 0.1 give -1 + 0.1 x 4 = -0.6, cut to 0.
    return std::max(0.0f, minimum + generator.NextFloat() * (maximum - minimum));
}

SCRIPTRT_CLASS(RandomDelaySettings, "Game.dll", "Game", "RandomDelaySettings", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("minimum", &RandomDelaySettings::minimum);
    c.AddField("maximum", &RandomDelaySettings::maximum);
}
} // namespace Game
