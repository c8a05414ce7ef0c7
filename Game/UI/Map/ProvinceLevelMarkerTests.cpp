// The province level marker on the built map with the HUD, tapped through the screen driver: hidden and
// deaf at the last level, in the level's colour before; the completion question carries the whole
// chain's cost and its confirm pays it once and jumps to the last level; with too little money the
// confirm is greyed with the reason, and the completion asked directly changes and pays nothing.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Provinces/ProvinceLevel.h"
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Map/MarkerLift.h"
#include "Game/UI/Map/ProvinceLevelMarker.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/BoxCollider.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace provincelevelmarkertests
{
using Game::ProvinceLevel;
using Game::ProvinceLevelMarker;
using Game::ProvinceLevelRecord;
using VantoEngine::Color;

constexpr const char* kFirstAnswer = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

class ProvinceLevelMarkerTest : public mapviewtestsupport::HookedMapViewTest
{
protected:
    void SetUp() override
    {
        HookedMapViewTest::SetUp();
        BuildMap(true, false, true);
        LookAt({0.0f, 0.0f, 0.0f});
        // Awake, the owner has its state set and treasury.
        m_Owner->get_gameObject()->SetActive(true);
        m_Treasury = Game::TreasuryModule::Of(m_Owner->GetStateSet()->GetTreasury());
        ASSERT_NE(nullptr, m_Treasury);
        // Three levels: 100, then 200, then the last (50); the province stands at the first.
        ProvinceLevel* first = ProvinceLevel::New(scriptrt::StringNew("Village"), 100, {0.8f, 0.2f, 0.2f, 1.0f});
        ProvinceLevel* second = ProvinceLevel::New(scriptrt::StringNew("Town"), 200, {0.2f, 0.8f, 0.2f, 1.0f});
        first->next = second;
        second->next = ProvinceLevel::New(scriptrt::StringNew("City"), 50, {0.2f, 0.2f, 0.8f, 1.0f});
        m_Record = ProvinceLevelRecord::New(View(2, 3)->GetProvince(), first);
        m_Marker = MakeMarker(View(2, 3));
        UseTexts();
    }
    void TearDown() override
    {
        Game::TextTable::SetInstance(m_PreviousTexts);
        HookedMapViewTest::TearDown();
    }

    // The marker's texts, not woken (it loads no language).
    void UseTexts()
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Texts")));
        holder->SetActive(false);
        auto* table = holder->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        table->texts->Add(scriptrt::StringNew(Game::Keys::kProvinceLevelQuestionKey), scriptrt::StringNew("Pay {0}?"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kProvinceLevelMoneyShortKey),
                          scriptrt::StringNew("Short of {0}"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kProvinceLevelNameKey), scriptrt::StringNew("Level {0}"));
        m_PreviousTexts = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
    }

    // A marker over the province's anchor on the interactive layer, its object its marker object.
    ProvinceLevelMarker* MakeMarker(Game::ProvinceView* over)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("LevelMarker")));
        holder->get_transform()->set_position(over->GetAnchorPosition() + VantoEngine::Vector3{0.0f, 0.2f, 0.0f});
        holder->set_layer(Game::MapNames::kInteractiveLayer);
        holder->set_tag(scriptrt::StringNew(Game::MapNames::kPointerTargetTag));
        holder->AddComponent<VantoEngine::BoxCollider>()->set_size({1.0f, 0.1f, 1.0f});
        auto* marker = holder->AddComponent<ProvinceLevelMarker>();
        marker->markerObject = holder;
        auto* colour = holder->AddComponent<Game::FilledSpriteQuad>();
        colour->renderer = holder->AddComponent<VantoEngine::MeshRenderer>();
        colour->meshFilter = holder->AddComponent<VantoEngine::MeshFilter>();
        marker->colourTarget = colour;
        return marker;
    }

    void TapMarker() { TapAt(m_Marker); }
    void TapAt(ProvinceLevelMarker* marker)
    {
        const VantoEngine::Vector2 point = ScreenPoint(marker->get_transform()->get_position());
        m_Driver->PressAt(point);
        m_Driver->Frame();
        m_Driver->ReleaseAt(point);
        m_Driver->Frames(3);
    }

    Game::PopupWindow* Popup() const { return Game::PanelManager::GetInstance()->GetPopupWindow(); }
    std::string PopupText() const { return scriptrt::StringToUTF8(Popup()->textLabel->get_text()); }
    int32_t Cash() const { return m_Treasury->GetValue(); }

    Game::TextTable* m_PreviousTexts = nullptr;
    Game::TreasuryModule* m_Treasury = nullptr;
    ProvinceLevelRecord* m_Record = nullptr;
    ProvinceLevelMarker* m_Marker = nullptr;
};

TEST_F(ProvinceLevelMarkerTest, ATapAsksForTheWholeChainsCostAndTheConfirmPaysItOnceAndJumpsToTheLastLevel)
{
    m_Treasury->SetValue(1000);
    m_Marker->SetRecord(m_Record);
    EXPECT_TRUE(m_Marker->get_gameObject()->get_activeSelf());
    EXPECT_EQ(350, m_Record->GetRemainingCost()) << "this level and every later one";

    TapMarker();
    ASSERT_NE(nullptr, Popup()->GetShownMessage()) << "the question is up";
    EXPECT_EQ("Pay 350?", PopupText());
    EXPECT_TRUE(Popup()->firstAnswerButton->get_interactable());
    m_Driver->Tap(kFirstAnswer);
    m_Driver->Frames(2);

    EXPECT_EQ(650, Cash()) << "paid once";
    ASSERT_NE(nullptr, m_Record->GetLevel());
    EXPECT_TRUE(m_Record->GetLevel()->IsLast());
    EXPECT_EQ("City", scriptrt::StringToUTF8(m_Record->GetLevel()->GetName()));
    EXPECT_FALSE(m_Marker->get_gameObject()->get_activeSelf()) << "the last level hides the marker";
}

TEST_F(ProvinceLevelMarkerTest, WithTooLittleMoneyTheConfirmIsGreyWithTheReasonAndTheCompletionRefuses)
{
    m_Treasury->SetValue(349);
    m_Marker->SetRecord(m_Record);
    TapMarker();
    ASSERT_NE(nullptr, Popup()->GetShownMessage());
    EXPECT_FALSE(Popup()->firstAnswerButton->get_interactable());
    EXPECT_NE(nullptr, Popup()->GetShownMessage()->firstRefusal);
    EXPECT_EQ("Pay 350?\n\nShort of 350", PopupText()) << "the reason under the question";
    ProvinceLevel* before = m_Record->GetLevel();

    Popup()->ChooseFirst(); // even if reached
    EXPECT_EQ(before, m_Record->GetLevel());
    EXPECT_EQ(349, Cash());
    Popup()->ChooseSecond();

    // Asked directly, as any caller could.
    EXPECT_EQ(Game::ChainRefusal::MoneyShort, m_Record->CheckCompletion());
    EXPECT_FALSE(m_Record->CompleteChain());
    EXPECT_EQ(before, m_Record->GetLevel()) << "no level changed";
    EXPECT_EQ(349, Cash()) << "nothing paid";
}

TEST_F(ProvinceLevelMarkerTest, AtTheLastLevelTheMarkerHidesShowsNoTooltipAndIgnoresTaps)
{
    m_Treasury->SetValue(1000);
    m_Record->level = m_Record->GetLastLevel();
    m_Marker->SetRecord(m_Record);
    EXPECT_FALSE(m_Marker->get_gameObject()->get_activeSelf());
    m_Marker->OnHover();
    EXPECT_EQ(0, Game::NationComponent::GetTooltipPanel()->GetLineCount());
    m_Marker->OnClick();
    m_Driver->Frames(2);
    EXPECT_EQ(nullptr, Popup()->GetShownMessage());
    EXPECT_FALSE(m_Record->CompleteChain());
    EXPECT_EQ(1000, Cash());
}

TEST_F(ProvinceLevelMarkerTest, TheHoverShowsTheLevelsNameAndTheRemainingCost)
{
    m_Marker->SetRecord(m_Record);
    m_Marker->OnHover();
    Game::TooltipPanel* tooltip = Game::NationComponent::GetTooltipPanel();
    ASSERT_EQ(2, tooltip->GetLineCount());
    EXPECT_EQ("Level Village", scriptrt::StringToUTF8(tooltip->GetFirstLine()->GetLabel()->get_text()));
    EXPECT_EQ(m_Marker->get_gameObject(), tooltip->GetAnchor());
    m_Marker->OnHoverEnd();
    EXPECT_EQ(nullptr, tooltip->GetAnchor());
}
// In play the records reach the map through its hooks: the label of each recorded province binds its
// own level marker (the prefab's), which a tap through the event system completes; dropped records
// leave no label holding one.
TEST_F(ProvinceLevelMarkerTest, TheRecordsBindTheLabelsOwnMarkerWhichATapCompletesAndDroppedRecordsUnbind)
{
    m_Treasury->SetValue(1000);
    scriptrt::List<ProvinceLevel*>* chain = scriptrt::List<ProvinceLevel*>::New();
    for (ProvinceLevel* level = m_Record->GetLevel(); level != nullptr; level = level->GetNext())
        chain->Add(level);
    Game::ProvinceLevelRecords* records = Game::ProvinceLevelRecords::New(chain, nullptr, nullptr);
    ProvinceLevelRecord* record = records->AddRecord(View(2, 3)->GetProvince());
    ASSERT_NE(nullptr, record);
    m_Marker->get_gameObject()->SetActive(false); // only the label's own marker takes taps
    records->Announce();
    m_Driver->Frames(3);

    Game::ProvinceMarker* label = View(2, 3)->GetMarker();
    ASSERT_NE(nullptr, label);
    ProvinceLevelMarker* bound = label->levelMarker;
    ASSERT_NE(nullptr, bound) << "the label prefab carries a level marker";
    EXPECT_EQ(record, bound->GetRecord());
    EXPECT_TRUE(bound->get_gameObject()->get_activeInHierarchy()) << "shown in the first level's colour";
    ASSERT_NE(nullptr, View(1, 1)->GetMarker());
    EXPECT_EQ(nullptr, View(1, 1)->GetMarker()->levelMarker->GetRecord()) << "a province without a record";
    EXPECT_FALSE(View(1, 1)->GetMarker()->levelMarker->get_gameObject()->get_activeSelf());

    TapAt(bound);
    ASSERT_NE(nullptr, Popup()->GetShownMessage()) << "the label's marker asks";
    EXPECT_EQ("Pay 350?", PopupText());
    m_Driver->Tap(kFirstAnswer);
    m_Driver->Frames(2);
    EXPECT_EQ(650, Cash());
    EXPECT_TRUE(record->GetLevel()->IsLast());
    EXPECT_FALSE(bound->get_gameObject()->get_activeSelf());

    records->Clear();
    EXPECT_EQ(nullptr, bound->GetRecord()) << "no label keeps a dropped record";
}

// The card tilts to face the camera and sinks what lies below its name into the map: the level marker and
// the war marker are raised for the camera's own pitch, so that their lowest edges stay at least the card's
// lift above the ground at the default pitch and at a steeper tilt alike (raised for the default pitch
// alone, they sank into the ground at the second).
TEST_F(ProvinceLevelMarkerTest, TheMarkersBelowTheNameKeepTheirLowestEdgesAboveTheGroundAtTheCamerasPitch)
{
    Game::ProvinceMarker* card = View(2, 3)->GetMarker();
    ASSERT_NE(nullptr, card);
    ASSERT_NE(nullptr, card->levelMarker);
    ASSERT_NE(nullptr, card->warMarker);
    struct Below
    {
        const char* name;
        VantoEngine::Transform* part;
        float drop;
        float baseLift;
    };
    const Below parts[] = {
        {"level marker", card->levelMarker->get_transform(), card->levelMarker->drop, card->levelMarker->baseLift},
        {"war marker", card->warMarker->get_transform(), card->warMarkerDrop, card->warMarkerBaseLift},
    };
    VantoEngine::Transform* eye = Camera()->GetCamera()->get_transform();
    const VantoEngine::Vector3 angles = eye->get_eulerAngles();
    for (const float pitch : {Game::MapCameraController::kDefaultPitch, 40.0f})
    {
        eye->set_eulerAngles({pitch, angles.y, angles.z});
        m_Driver->Frame();
        ASSERT_NEAR(pitch, Camera()->GetCameraPitch(), 0.01f);
        card->visible = true;
        card->FollowCamera();
        for (const Below& below : parts)
        {
            ASSERT_GT(below.drop, 0.0f) << below.name;
            // On the card: the part's lowest edge, the name's own place lifted by the card's lift, the ground.
            VantoEngine::Transform* onCard = below.part->get_parent();
            VantoEngine::Vector3 edge = below.part->get_localPosition();
            edge.y = -below.drop;
            const float ground = onCard->TransformPoint(0.0f, 0.0f, 0.0f).y;
            const float lifted = onCard->TransformPoint(0.0f, 0.0f, -below.baseLift).y - ground;
            EXPECT_GE(onCard->TransformPoint(edge).y - ground, lifted - 1e-4f) << below.name << " at pitch " << pitch;
            if (pitch != Game::MapCameraController::kDefaultPitch)
            {
                edge.z = -Game::LiftBelowName(below.drop, below.baseLift, Game::MapCameraController::kDefaultPitch);
                EXPECT_LT(onCard->TransformPoint(edge).y - ground, lifted)
                    << below.name << ": the default pitch's lift sinks it";
            }
        }
    }
}
} // namespace provincelevelmarkertests
