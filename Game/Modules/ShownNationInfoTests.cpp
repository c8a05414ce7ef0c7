// Which nation the screens show: the player's, or the owner of the province selected on the map, and
// what the reader's result slot holds after each question.

#include <gtest/gtest.h>

#include <string>

#include "Game/GameTestSupport.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"

namespace shownnationinfotests
{
using Game::ShownNationInfo;
using VantoEngine::GameObject;

// Wires a session to three nations (m_Player is the player's), a camera component and the reader
// under test. A test then steers the answer through m_Camera->selectedView alone, which holds the
// province view whose owner counts as focused.
class ShownNationInfoTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Session = Session();
        m_Player = Nation("Player");
        m_Foreign = Nation("Foreign");
        m_Other = Nation("Other");
        m_Session->SetPlayerNation(m_Player);
        GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("Camera")));
        // Deactivated before the component is added, so the camera is attached to an inactive
        // object; the tests use it as the holder of selectedView.
        cameraObject->SetActive(false);
        m_Camera = cameraObject->AddComponent<Game::MapCameraController>();
        m_Session->SetMapCamera(m_Camera);
        m_Info = Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<ShownNationInfo>();
        // Despite its name this slot takes the reader, not a nation.
        m_Session->selectedNation = m_Info;
    }

    void TearDown() override
    {
        // One test destroys the session itself, so the camera may be detached here only while the
        // session is still alive.
        if (VantoEngine::IsAlive(m_Session))
            m_Session->SetMapCamera(nullptr);
        ScreenTest::TearDown();
    }

    // A province view whose province the nation owns (no province at all for `withProvince` false).
    Game::ProvinceView* View(Game::Nation* owner, bool withProvince = true)
    {
        GameObject* viewObject = Keep(GameObject::New(scriptrt::StringNew("View")));
        viewObject->SetActive(false);
        auto* view = viewObject->AddComponent<Game::ProvinceView>();
        if (withProvince)
        {
            // The province has to be in the view first, because the owner is set through
            // view->GetProvince(). With withProvince false the owner argument is ignored.
            view->SetProvince(Game::Province::New());
            view->GetProvince()->SetOwner(owner);
        }
        return view;
    }

    Game::GameSession* m_Session = nullptr;
    Game::Nation* m_Player = nullptr;
    Game::Nation* m_Foreign = nullptr;
    Game::Nation* m_Other = nullptr;
    Game::MapCameraController* m_Camera = nullptr;
    ShownNationInfo* m_Info = nullptr;
};

TEST_F(ShownNationInfoTest, TheSessionHandsOutTheScenesReaderNotANation)
{
    EXPECT_EQ(m_Info, m_Session->GetSelectedNation());
    EXPECT_EQ(m_Info, Game::GameSession::GetSelectedNationStatic());
}

TEST_F(ShownNationInfoTest, TheFocusedOrPlayerNationFollowsTheSelectedProvincesOwner)
{
    // withProvince and owner count only when select is true, and destroyOwner needs a non-null
    // owner because the loop dereferences it.
    struct Case
    {
        const char* what;
        bool select;
        bool withProvince;
        Game::Nation* owner;
        bool destroyOwner;
        Game::Nation* expected;
    };
    // The nation "Gone" is made while this table is built and stays alive until its own row, the
    // last, destroys it.
    const Case cases[] = {
        {"no province view selected", false, false, nullptr, false, m_Player},
        {"a selected view without a province", true, false, nullptr, false, m_Player},
        {"the player's own province", true, true, m_Player, false, m_Player},
        {"a foreign province", true, true, m_Foreign, false, m_Foreign},
        {"an ownerless province", true, true, nullptr, false, m_Player},
        {"the focused nation destroyed while selected", true, true, Nation("Gone"), true, m_Player},
    };
    for (const Case& c : cases)
    {
        // No row expects m_Other, so finding the expected nation in the slot afterwards proves
        // that the call wrote it, even where the answer is the player.
        m_Info->shownNation = m_Other;
        m_Camera->selectedView = c.select ? View(c.owner, c.withProvince) : nullptr;
        // Destroyed only after the view was selected, so the province still refers to a dead
        // nation and the reader has to fall back to the player.
        if (c.destroyOwner)
            VantoEngine::Object::DestroyImmediate(c.owner->get_gameObject());
        EXPECT_EQ(c.expected, m_Info->GetFocusedOrPlayerNation()) << c.what;
        EXPECT_EQ(c.expected, m_Info->shownNation) << c.what << ": the slot holds the answer";
        EXPECT_EQ(c.expected, m_Info->GetShownNation(false)) << c.what;
        EXPECT_EQ(m_Player, m_Info->GetShownNation(true)) << c.what;
    }
}

TEST_F(ShownNationInfoTest, AskingForThePlayersNationLeavesTheSlotAsTheLastFocusedAnswerLeftIt)
{
    m_Camera->selectedView = View(m_Foreign);
    EXPECT_EQ(m_Foreign, m_Info->GetShownNation(false));
    EXPECT_EQ(m_Player, m_Info->GetShownNation(true));
    // Had the question with true written the slot, it would hold m_Player here.
    EXPECT_EQ(m_Foreign, m_Info->shownNation);
}

TEST_F(ShownNationInfoTest, EveryQuestionRecomputesAfterTheSelectionMovesToAnotherOwner)
{
    m_Camera->selectedView = View(m_Foreign);
    EXPECT_EQ(m_Foreign, m_Info->GetShownNation(false));
    m_Camera->selectedView = View(m_Other);
    EXPECT_EQ(m_Other, m_Info->GetShownNation(false));
    // The selected view stays the same and only its province's owner changes, so an answer
    // remembered per view would fail here.
    m_Camera->selectedView->GetProvince()->SetOwner(m_Foreign);
    EXPECT_EQ(m_Foreign, m_Info->GetShownNation(false)) << "the province changed hands under the selection";
}

TEST_F(ShownNationInfoTest, WithoutFocusOrPlayerTheAnswerIsNullAndWithoutASessionANullReference)
{
    // No view is selected, so the answer falls back to the player's nation; with that cleared,
    // both questions give null instead of raising.
    m_Session->SetPlayerNation(nullptr);
    EXPECT_EQ(nullptr, m_Info->GetShownNation(false));
    EXPECT_EQ(nullptr, m_Info->GetShownNation(true));
    // Detached here because TearDown skips this step once the session is destroyed.
    m_Session->SetMapCamera(nullptr);
    VantoEngine::Object::DestroyImmediate(m_Session->get_gameObject());
    // Only the exception's name is looked for in the raised text, so the rest of the message may
    // change.
    EXPECT_NE(std::string::npos,
              gametestsupport::RaisedBy([&] { m_Info->GetFocusedOrPlayerNation(); }).find("NullReferenceException"));
}
} // namespace shownnationinfotests
