// The controls a guide leads: locks by the allowed keys of the guide's current page, none left locked when
// the guide ends, and highlights by the guide's and its pages' keys with a pulse that stays in its range.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Tutorials/GuidedElement.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"

namespace guidedelementtests
{
using Game::GuidedElement;
using Game::TutorialEntry;
using Game::TutorialPage;

scriptrt::List<scriptrt::String*>* Keys(std::initializer_list<const char*> keys)
{
    auto* list = scriptrt::List<scriptrt::String*>::New();
    for (const char* key : keys)
        list->Add(scriptrt::StringNew(key));
    return list;
}

class GuidedElementTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
        StartHud();
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Tutorials")));
        holder->SetActive(false);
        m_Manager = holder->AddComponent<Game::TutorialManager>();
        // The guide's pages: one allowing "a", one with no allowed list, one allowing "b" and marking "a".
        m_Guide = TutorialEntry::New();
        m_Guide->id = scriptrt::StringNew("guide");
        m_Guide->isGuide = true;
        for (int32_t i = 0; i < 3; ++i)
            m_Guide->pages->Add(TutorialPage::New());
        (*m_Guide->pages)[0]->allowedIds = Keys({"a"});
        (*m_Guide->pages)[2]->allowedIds = Keys({"b"});
        (*m_Guide->pages)[2]->highlightIds = Keys({"b"});
        m_Guide->highlightIds = Keys({"a"});
        m_Hint = TutorialEntry::New();
        m_Hint->id = scriptrt::StringNew("hint");
        m_Hint->pages->Add(TutorialPage::New());
        m_Manager->entries->Add(m_Guide);
        m_Manager->entries->Add(m_Hint);
        holder->SetActive(true);
        m_Session->SetTutorialManager(m_Manager);
    }
    void TearDown() override
    {
        if (m_Session != nullptr)
            m_Session->SetTutorialManager(nullptr);
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
        HudTest::TearDown();
    }

    struct Control
    {
        GuidedElement* lock;
        VantoEngine::UI::Selectable* selectable;
        VantoEngine::GameObject* overlay;
    };
    template <class Selectable> Control Make(const char* key)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(key)));
        holder->SetActive(false);
        auto* selectable = holder->AddComponent<Selectable>();
        VantoEngine::GameObject* overlay = VantoEngine::GameObject::New(scriptrt::StringNew("Overlay"));
        overlay->get_transform()->SetParent(holder->get_transform(), false);
        overlay->SetActive(false);
        auto* lock = holder->AddComponent<GuidedElement>();
        lock->key = scriptrt::StringNew(key);
        lock->overlay = overlay;
        holder->SetActive(true);
        return {lock, selectable, overlay};
    }

    Game::TutorialManager* m_Manager = nullptr;
    TutorialEntry* m_Guide = nullptr;
    TutorialEntry* m_Hint = nullptr;
};

TEST_F(GuidedElementTest, TheGuidesPageLocksAllButItsAllowedKeysAndItsEndLeavesNoneLocked)
{
    std::vector<Control> controls = {Make<VantoEngine::UI::Button>("a"), Make<VantoEngine::UI::Toggle>("b"),
                                     Make<VantoEngine::UI::Button>("c")};
    EXPECT_EQ(GuidedElement::kButton, controls[0].lock->GetKind());
    EXPECT_EQ(GuidedElement::kToggle, controls[1].lock->GetKind());
    struct Step
    {
        const char* what;
        int32_t page; // -1: the guide ends, -2: the hint replaces nothing but is no guide
        bool usable[3];
        bool overlay[3];
    };
    const Step steps[] = {
        {"the first page allows a", 0, {true, false, false}, {true, false, false}},
        {"a page without a list locks all", 1, {false, false, false}, {false, false, false}},
        {"the last page allows b", 2, {false, true, false}, {false, true, false}},
        {"the guide ends", -1, {true, true, true}, {false, false, false}},
    };
    m_Manager->Request(m_Guide->id);
    for (const Step& step : steps)
    {
        if (step.page >= 0)
        {
            m_Guide->SetPage(step.page);
            m_Manager->RaiseGuideChanged();
        }
        else
            m_Manager->Dismiss(m_Guide->id);
        for (size_t i = 0; i < controls.size(); ++i)
        {
            EXPECT_EQ(step.usable[i], controls[i].selectable->get_interactable()) << step.what << ", control " << i;
            EXPECT_EQ(step.overlay[i], controls[i].overlay->get_activeSelf()) << step.what << ", control " << i;
        }
    }
    // A hint is no guide: it locks nothing.
    m_Manager->Request(m_Hint->id);
    for (const Control& control : controls)
        EXPECT_TRUE(control.selectable->get_interactable());
}

// A control made while a guide runs, or one that meets the manager late, takes up the guide's state at once.
TEST_F(GuidedElementTest, AControlMadeDuringTheGuideTakesItsStateAtOnce)
{
    m_Guide->SetPage(1);
    m_Manager->Request(m_Guide->id);
    Control late = Make<VantoEngine::UI::Button>("a");
    EXPECT_FALSE(late.selectable->get_interactable());
    EXPECT_FALSE(late.lock->IsAllowed());
}

// As the builders make them: the lock joins an active control and gets its key afterwards. A guide
// already running that allows the key leaves the control usable.
TEST_F(GuidedElementTest, AKeyGivenAfterTheLockWokeDuringTheGuideIsHonoured)
{
    m_Guide->SetPage(0);
    m_Manager->Request(m_Guide->id);
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("a")));
    auto* button = holder->AddComponent<VantoEngine::UI::Button>();
    auto* lock = holder->AddComponent<GuidedElement>();
    lock->SetKey(scriptrt::StringNew("a"));
    EXPECT_TRUE(button->get_interactable());
    EXPECT_TRUE(lock->IsAllowed());
    lock->SetKey(scriptrt::StringNew("c"));
    EXPECT_FALSE(button->get_interactable()) << "another key is locked";
}

// The guide's own list marks "a" on every page; a page's empty list says nothing, a page's list without
// "a" unmarks it. The marker pulses between 1.0 and 1.4 over five seconds of frames.
TEST_F(GuidedElementTest, AHighlightFollowsTheGuideAndItsPagesAndItsPulseStaysInRange)
{
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Marked")));
    VantoEngine::GameObject* marker = VantoEngine::GameObject::New(scriptrt::StringNew("Marker"));
    marker->get_transform()->SetParent(holder->get_transform(), false);
    marker->SetActive(false);
    auto* highlight = holder->AddComponent<Game::TutorialHighlight>();
    highlight->SetId(scriptrt::StringNew("a"));
    highlight->marker = marker;
    highlight->Init();
    m_Updated.push_back(static_cast<decltype(m_Updated)::value_type>(highlight->GetNativePtr()));
    m_Guide->SetPage(0);
    m_Manager->Request(m_Guide->id);
    EXPECT_TRUE(marker->get_activeSelf()) << "the guide's own list";
    m_Guide->NextPage();
    EXPECT_TRUE(marker->get_activeSelf()) << "the guide again, its page without marks";

    float least = 2.0f;
    float most = 0.0f;
    for (int32_t frame = 0; frame < static_cast<int32_t>(5.0 / kFrameSeconds); ++frame)
    {
        Driver().Frame();
        const float scale = marker->get_transform()->get_localScale().x;
        least = std::min(least, scale);
        most = std::max(most, scale);
        ASSERT_GE(scale, 1.0f) << "frame " << frame;
        ASSERT_LE(scale, 1.4f + 1e-5f) << "frame " << frame;
    }
    EXPECT_LT(least, 1.05f) << "the pulse shrinks back";
    EXPECT_GT(most, 1.35f) << "the pulse grows";

    // A page of its own marks: "b" only, which unmarks "a" though the guide lists it.
    m_Guide->NextPage();
    EXPECT_FALSE(marker->get_activeSelf());
    m_Manager->Dismiss(m_Guide->id);
    EXPECT_FALSE(marker->get_activeSelf());
}
} // namespace guidedelementtests
