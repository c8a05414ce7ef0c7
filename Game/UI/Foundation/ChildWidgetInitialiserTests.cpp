// The child initialiser outside a window: the highlights below it, an inactive one among them, meet the
// session's tutorial manager and follow its guide; the configured one takes the designer's id and marker.

#include <gtest/gtest.h>

#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ChildWidgetInitialiser.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace childwidgetinitialisertests
{
using VantoEngine::GameObject;

// Builds highlights under a panel, and a tutorial manager whose one guide lists a chosen id, on
// top of the session taken from the base fixture.
class ChildWidgetInitialiserTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Session = Session();
    }
    Game::TutorialHighlight* Child(GameObject* parent, const char* id, bool active)
    {
        GameObject* object = GameObject::New(scriptrt::StringNew(id));
        object->get_transform()->SetParent(parent->get_transform(), false);
        auto* highlight = object->AddComponent<Game::TutorialHighlight>();
        highlight->SetId(scriptrt::StringNew(id));
        // Set last, so an inactive child already has its highlight and id.
        object->SetActive(active);
        return highlight;
    }
    // The session's manager with one guide listing `id`, not yet running.
    Game::TutorialManager* Manager(Game::TutorialEntry*& guide, const char* id)
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Tutorials")));
        // Kept inactive while the manager is added and its guide filled in, so that whatever
        // activation runs finds the guide already listed.
        holder->SetActive(false);
        auto* manager = holder->AddComponent<Game::TutorialManager>();
        guide = Game::TutorialEntry::New();
        guide->id = scriptrt::StringNew("guide");
        guide->isGuide = true;
        guide->highlightIds = scriptrt::List<scriptrt::String*>::New();
        guide->highlightIds->Add(scriptrt::StringNew(id));
        manager->entries->Add(guide);
        holder->SetActive(true);
        return manager;
    }
    Game::GameSession* m_Session = nullptr;
};

TEST_F(ChildWidgetInitialiserTest,
       EveryHighlightBelowItInactiveOnesIncludedFollowsTheGuideAndTheTargetTakesBothSettings)
{
    GameObject* root = Keep(GameObject::New(scriptrt::StringNew("Panel")));
    auto* initialiser = root->AddComponent<Game::ChildWidgetInitialiser>();
    // Carries the guide's id from the start but is inactive, so it is reached only if the search
    // includes inactive children.
    Game::TutorialHighlight* hidden = Child(root, "marked", false);
    // Starts with an id the guide does not list, so it can be highlighted only once Configure has
    // replaced that id with "marked".
    Game::TutorialHighlight* target = Child(root, "unset", true);
    GameObject* marker = GameObject::New(scriptrt::StringNew("Marker"));
    marker->get_transform()->SetParent(target->get_transform(), false);
    // Hidden at first, so finding it active at the end shows that the highlight switched it on.
    marker->SetActive(false);
    initialiser->firstSetting = scriptrt::StringNew("marked");
    initialiser->secondSetting = marker;

    Game::TutorialEntry* guide = nullptr;
    Game::TutorialManager* manager = Manager(guide, "marked");
    // The session has its manager before Configure runs Init, since that is when the highlights
    // meet it.
    m_Session->SetTutorialManager(manager);
    initialiser->Configure(target);
    EXPECT_EQ("marked", scriptrt::StringToUTF8(target->GetId()));
    EXPECT_EQ(marker, target->marker);

    // Requested only after Configure, so the highlights are already initialised when the guide
    // starts.
    manager->Request(scriptrt::StringNew("guide"));
    // Stops the test here if the guide is not running, as the highlight checks below would then
    // say nothing about the initialiser.
    ASSERT_EQ(guide, manager->GetCurrentGuide());
    EXPECT_TRUE(hidden->IsHighlighted()) << "an inactive child was initialised too";
    EXPECT_TRUE(target->IsHighlighted());
    EXPECT_TRUE(marker->get_activeSelf()) << "the configured marker shows";
}
} // namespace childwidgetinitialisertests
