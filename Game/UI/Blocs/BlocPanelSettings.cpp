/*
 * Gives the settings classes their starting pattern and lists, and writes a panel's number as
 * text. Both ToString methods widen their number to double and share one helper, so a float scale
 * and an integer value take the same path.
 */
#include "Game/UI/Blocs/BlocPanelSettings.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
scriptrt::String* InValuePattern(double value)
{
    // The number becomes text first and is then put into the pattern: 2.0 gives "2" and 0.5 gives
    // "0.5".
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, value, true, u"");
    return ScreenText::Fill(Keys::kOneValueFormat, number);
}
} // namespace

void NumberPanelSettings::Construct()
{
    // Each instance gets a pattern string and empty lists of its own, so code that reads them
    // needn't test for null before scene data arrives.
    countFormat = scriptrt::StringNew(Keys::kOneValueFormat);
    firstTextKeys = scriptrt::List<scriptrt::String*>::New();
    secondTextKeys = scriptrt::List<scriptrt::String*>::New();
    entries = scriptrt::List<scriptrt::ManagedObject*>::New();
}

scriptrt::String* NumberPanelSettings::ToString() const
{
    // Uses the shared pattern constant, not countFormat, so a scene that sets that field doesn't
    // alter this text.
    return InValuePattern(static_cast<double>(secondScale));
}

scriptrt::String* ValuePanel::ToString() const
{
    // A double holds every int32_t exactly, so no digits are lost.
    return InValuePattern(static_cast<double>(value));
}

void PanelListsHolder::Construct()
{
    firstList = scriptrt::List<scriptrt::ManagedObject*>::New();
    secondList = scriptrt::List<scriptrt::ManagedObject*>::New();
}

SCRIPTRT_CLASS(NumberPanelSettings, "Game.dll", "Game", "NumberPanelSettings", VantoEngine::NovaBehaviour)
{
    using Self = NumberPanelSettings;
    c.AddField("countFormat", &Self::countFormat);
    c.AddField("firstScale", &Self::firstScale);
    c.AddField("firstTextKeys", &Self::firstTextKeys);
    c.AddField("secondScale", &Self::secondScale);
    c.AddField("thirdScale", &Self::thirdScale);
    c.AddField("secondTextKeys", &Self::secondTextKeys);
    c.AddField("entries", &Self::entries);
    c.AddMethod<&Self::Construct>(".ctor");
}

SCRIPTRT_CLASS(ValuePanel, "Game.dll", "Game", "ValuePanel", GameWindowBase)
{
    c.AddField("value", &ValuePanel::value);
}

SCRIPTRT_CLASS(PanelListsHolder, "Game.dll", "Game", "PanelListsHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("firstList", &PanelListsHolder::firstList);
    c.AddField("secondList", &PanelListsHolder::secondList);
    c.AddMethod<&PanelListsHolder::Construct>(".ctor");
}
} // namespace Game
