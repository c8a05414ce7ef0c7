/*
 * Builds the tuning record and its texts. The numbers get their defaults from the member
 * initialisers, while the curve and the note are managed objects that Construct has to create, so
 * New calls it before handing the record out.
 */
#include "Game/UI/Foundation/DesignerSettings.h"

#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace Game
{
DesignerSettings* DesignerSettings::New()
{
    auto* settings = static_cast<DesignerSettings*>(scriptrt::ObjectNew(StaticClass()));
    settings->Construct();
    return settings;
}

void DesignerSettings::Construct()
{
    // Running this on a record in use replaces its curve and its note but leaves the numbers
    // alone.
    curve = VantoEngine::AnimationCurve::New();
    note = scriptrt::StringNew("");
}

scriptrt::String* DesignerSettings::GetName()
{
    return scriptrt::StringNew(kName);
}

scriptrt::String* DesignerSettings::GetDescription() const
{
    // The note takes the place of {0} and its own braces stay as text: "tuned {braces}" gives
    // "Designer settings: tuned {braces}".
    return ScreenText::Fill(kDescriptionFormat, ScreenText::Chars(note));
}

SCRIPTRT_CLASS(DesignerSettings, "Game.dll", "Game", "DesignerSettings", scriptrt::ManagedObject)
{
    using Self = DesignerSettings;
    c.AddField("firstInterval", &Self::firstInterval);
    c.AddField("firstFactor", &Self::firstFactor);
    c.AddField("secondInterval", &Self::secondInterval);
    c.AddField("weight", &Self::weight);
    c.AddField("curve", &Self::curve);
    c.AddField("secondFactor", &Self::secondFactor);
    c.AddField("minimumCount", &Self::minimumCount);
    c.AddField("maximumCount", &Self::maximumCount);
    c.AddField("firstLimit", &Self::firstLimit);
    c.AddField("secondLimit", &Self::secondLimit);
    c.AddField("thirdFactor", &Self::thirdFactor);
    c.AddField("thirdInterval", &Self::thirdInterval);
    c.AddField("fourthFactor", &Self::fourthFactor);
    c.AddField("lowerScale", &Self::lowerScale);
    c.AddField("upperScale", &Self::upperScale);
    c.AddField("note", &Self::note);
    // Registered as the constructor, so the runtime can reach the same set-up that New calls
    // directly.
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
