// A scenario button's start year reads in the loaded language: its words around the year come from the
// text table, so a German game does not show them in English.

#include <gtest/gtest.h>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/UI/NationChoice/ScenarioEntry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace gamesessiontests
{
// Follows Bind from the text table to both labels: the title is looked up by `nameKey`, and the
// year fills the {0} of its keyed pattern.
TEST_F(GameSessionTest, TheScenarioButtonShowsItsYearInTheLoadedLanguagesWords)
{
    // Each row of the source is a key, a tab and its text. The word before {0} differs from the
    // English one, so a fixed English wording would fail here.
    MakeTable({MakeEntry("German", {Source("Main", "choice.scenario.year\tab {0}\nsample\tBeispielwelt\n")})});
    auto* holder = VantoEngine::GameObject::New(StringNew("Scenario"));
    auto* scenario = holder->AddComponent<Game::ScenarioDefinition>();
    scenario->nameKey = StringNew("sample");
    scenario->startYear = 1998;
    auto* entry = holder->AddComponent<Game::ScenarioEntry>();
    entry->titleLabel = VantoEngine::GameObject::New(StringNew("Title"))->AddComponent<VantoEngine::UI::Text>();
    entry->yearLabel = VantoEngine::GameObject::New(StringNew("Year"))->AddComponent<VantoEngine::UI::Text>();

    // No window is needed, as Bind only stores it and nothing is clicked.
    entry->Bind(nullptr, scenario);
    EXPECT_EQ("Beispielwelt", gametestsupport::Utf8(entry->titleLabel->get_text()));
    EXPECT_EQ("ab 1998", gametestsupport::Utf8(entry->yearLabel->get_text()));
    // The labels sit on objects of their own, so destroying the holder would not remove them.
    for (VantoEngine::Component* part : {static_cast<VantoEngine::Component*>(entry->titleLabel),
                                         static_cast<VantoEngine::Component*>(entry->yearLabel)})
        VantoEngine::Object::DestroyImmediate(part->get_gameObject());
    VantoEngine::Object::DestroyImmediate(holder);
}
// The tutorial plays without help: its button shows no year, and the year's text is left as it was.
TEST_F(GameSessionTest, TheTutorialsScenarioButtonHidesItsYearAndLeavesItsText)
{
    // The pattern is present in the table, so an unchanged label below means Bind left it alone,
    // not that the key was missing.
    MakeTable({MakeEntry("English", {Source("Main", "choice.scenario.year\tfrom {0}\n")})});
    auto* holder = VantoEngine::GameObject::New(StringNew("Scenario"));
    auto* scenario = holder->AddComponent<Game::ScenarioDefinition>();
    // A year is given even for the tutorial, so the flag alone accounts for the hidden label.
    scenario->startYear = 1998;
    scenario->tutorial = true;
    // Neither `titleLabel` nor `nameKey` is set: Bind looks the title up only for a live label.
    auto* entry = holder->AddComponent<Game::ScenarioEntry>();
    entry->yearLabel = VantoEngine::GameObject::New(StringNew("Year"))->AddComponent<VantoEngine::UI::Text>();
    // A text the table could not produce, so an overwrite would show.
    entry->yearLabel->set_text(StringNew("as built"));
    entry->Bind(nullptr, scenario);
    EXPECT_FALSE(entry->yearLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ("as built", gametestsupport::Utf8(entry->yearLabel->get_text()));
    // Binding the same entry again with the flag cleared must bring the label back and replace its
    // old text, as Bind sets the active state both ways.
    scenario->tutorial = false;
    entry->Bind(nullptr, scenario);
    EXPECT_TRUE(entry->yearLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ("from 1998", gametestsupport::Utf8(entry->yearLabel->get_text()));
    VantoEngine::Object::DestroyImmediate(entry->yearLabel->get_gameObject());
    VantoEngine::Object::DestroyImmediate(holder);
}
} // namespace gamesessiontests
