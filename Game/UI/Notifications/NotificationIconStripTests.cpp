// The HUD icon strip's council and integration icons through the built HUD over the war tests' world (n1
// the player's): the picks icon's allowance and its tap that opens the integration window, a council
// notice's icon with its nation's flag, tooltip and camera move (and the flag kept once the nation is
// gone), the election notice's icon whose tap marks it done and opens the council, and the integration
// program's notice icon.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/ConstructionNotification.h"
#include "Game/Rules/Notifications/ItemOperationNotification.h"
#include "Game/Rules/Notifications/NationShareNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Notifications/ConstructionNotificationIcon.h"
#include "Game/UI/Notifications/ElectionNotificationIcon.h"
#include "Game/UI/Notifications/IntegrationNotificationIcon.h"
#include "Game/UI/Notifications/IntegrationPicksNotificationIcon.h"
#include "Game/UI/Notifications/ItemJobNotificationIcon.h"
#include "Game/UI/Notifications/JobSlotsNotificationIcon.h"
#include "Game/UI/Notifications/MessageNotificationIcon.h"
#include "Game/UI/Notifications/NationNotificationIcon.h"
#include "Game/UI/Notifications/NotificationIconStrip.h"
#include "Game/UI/Notifications/ResolutionNotificationIcon.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace notificationiconstriptests
{
using screentestsupport::Utf8;

constexpr const char* kStrip = "HudCanvas/NotificationIcons";
constexpr const char* kPicks = "HudCanvas/NotificationIcons/Icons/IntegrationPicks";
constexpr const char* kJobs = "HudCanvas/NotificationIcons/Icons/JobSlots";

int s_CouncilOpened = 0;
int s_FillWrites = 0;
void CountFillWrite()
{
    ++s_FillWrites;
}

class NotificationIconStripTest : public warhudtestsupport::WarHudTest
{
protected:
    // Three nations, n1 the player's; the texts of the strip's kinds; a scoring with the given pick cost.
    void StartWorld()
    {
        m_Texts = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        m_Texts->SetActive(false); // not woken: it loads no language
        auto* table = m_Texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        table->texts->Add(scriptrt::StringNew(Game::Keys::kCouncilNoticeIconKey), scriptrt::StringNew("Council"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kIntegrationPicksIconKey),
                          scriptrt::StringNew("{0} picks\n{1} free"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kConstructionIconProvinceFormatKey),
                          scriptrt::StringNew("{0}\nin {1}"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kConstructionIconMarkedProvinceFormatKey),
                          scriptrt::StringNew("{0} at {1}"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kConstructionIconDaysKey), scriptrt::StringNew("days"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kNationNoticeIconKey), scriptrt::StringNew("News\nof {0}"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kMessageIconKey), scriptrt::StringNew("Message"));
        table->texts->Add(scriptrt::StringNew("action.raid"), scriptrt::StringNew("Raid"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kItemJobIconDaysKey), scriptrt::StringNew("days"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kIntegrationNoticeIconKey),
                          scriptrt::StringNew("{0}\nbrings nothing"));
        m_PreviousTexts = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
        MakeWarWorld(3);
        NovaBehaviour& native = Make(Game::BlocScoring::StaticClass(), false, "Scoring");
        native.GetGameObject().Activate();
        scoring = static_cast<Game::BlocScoring*>(native.GetInstance());
        scoring->candidateCost = 100;
        scoring->extraCandidateSlots = 0;
        StartHudOnWorld();
        m_Updated.push_back(static_cast<::NovaBehaviour*>(Strip()->GetNativePtr()));
        m_PreviousOpen = Game::ResolutionManager::Screens.openCouncilPanel;
        Game::ResolutionManager::Screens.openCouncilPanel = [] { ++s_CouncilOpened; };
        s_CouncilOpened = 0;
        m_Driver->Frames(2);
    }

    void BeforeHudBuilt() override
    {
        auto& manager = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
        Session()->SetNotifications(static_cast<Game::NotificationManager*>(manager.GetInstance()));
        m_Updated.push_back(&manager);
    }

    void TearDown() override
    {
        Game::ResolutionManager::Screens.openCouncilPanel = m_PreviousOpen;
        Game::TextTable::SetInstance(m_PreviousTexts);
        warhudtestsupport::WarHudTest::TearDown();
        if (VantoEngine::IsAlive(m_Texts))
            VantoEngine::Object::DestroyImmediate(m_Texts);
    }

    Game::GameSession* Session() const { return m_SessionHolder->GetComponent<Game::GameSession>(); }
    static Game::NotificationIconStrip* Strip()
    {
        return Game::Testing::ScreenDriver::Find(kStrip)->GetComponent<Game::NotificationIconStrip>();
    }
    template <class Icon> static Icon* OnlyIcon()
    {
        const auto& icons = Strip()->GetIcons();
        return icons.size() == 1 ? dynamic_cast<Icon*>(icons[0]) : nullptr;
    }
    static Game::IntegrationPicksNotificationIcon* Picks()
    {
        return Game::Testing::ScreenDriver::Find(kPicks)->GetComponent<Game::IntegrationPicksNotificationIcon>();
    }
    void Post(Game::Notification* notice)
    {
        Session()->GetNotifications()->Post(notice);
        m_Driver->Frames(2);
    }
    static std::vector<std::string> Tooltip(Game::NotificationIcon* icon)
    {
        EXPECT_TRUE(icon->FillTooltip());
        return screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance());
    }

    // The strip's prefab of the icon class.
    template <class Icon> static Icon* Prefab()
    {
        for (int32_t i = 0; i < Strip()->iconPrefabs->Count(); ++i)
            if (auto* prefab = dynamic_cast<Icon*>((*Strip()->iconPrefabs)[i]))
                return prefab;
        return nullptr;
    }

    // A mill under construction in the player's first province, the catalogue's mill holding the icon.
    Game::Construction* StartMill(int32_t daysLeft, VantoEngine::Sprite* icon)
    {
        auto* mill = Game::BuildingDefinition::Copy(nullptr);
        mill->key = scriptrt::StringNew("mill");
        mill->displayName = scriptrt::StringNew("Mill");
        mill->buildDays = 20;
        mill->icon = icon;
        database->buildings = Game::DefinitionDatabase::RecordList<Game::BuildingDefinition>::New();
        database->buildings->Add(mill);
        Session()->SetDefinitionDatabase(database);
        Game::Province* province = N(1)->GetProvinceViews()[0]->GetProvince();
        Game::Construction* construction = Game::Construction::New(*mill, province);
        construction->daysLeft = daysLeft;
        construction->UpdateProgress();
        province->AddConstruction(construction);
        return construction;
    }

    Game::BlocScoring* scoring = nullptr;
    Game::TextTable* m_PreviousTexts = nullptr;
    VantoEngine::GameObject* m_Texts = nullptr;
    void (*m_PreviousOpen)() = nullptr;
};

TEST_F(NotificationIconStripTest, ThePicksIconShowsTheAllowanceAndTheFreeSlotsAndItsTapOpensTheIntegrationWindow)
{
    StartWorld();
    Game::BlocLeadership* program = Game::BlocLeadership::OfNation(N(1));
    ASSERT_NE(nullptr, program);
    EXPECT_FALSE(Game::Testing::ScreenDriver::Find(kPicks)->get_activeInHierarchy()) << "no program, no icon";
    program->SetLevel(3); // four slots, the leader's own taking one
    program->BeginLeading(true);
    ASSERT_TRUE(program->IsActive());
    ASSERT_EQ(3, program->CountFreeSlots());
    m_Driver->Frames(1);
    m_Updated.push_back(static_cast<::NovaBehaviour*>(Picks()->GetNativePtr()));
    struct Case
    {
        int32_t points;
        int32_t pickCost;
        const char* shown; // allowance / free slots
    };
    // Action points over the pick cost, floored, limited by the free slots; a pick cost of 0 allows none.
    for (const Case& c : {Case{150, 100, "1/3"}, Case{500, 100, "3/3"}, Case{150, 0, "0/3"}})
    {
        SCOPED_TRACE(std::to_string(c.points) + " points, cost " + std::to_string(c.pickCost));
        Game::PrimaryModule::Of(N(1)->GetPrimaryModule())->Value = c.points;
        scoring->candidateCost = c.pickCost;
        m_Driver->Frames(2);
        ASSERT_TRUE(Game::Testing::ScreenDriver::Find(kPicks)->get_activeInHierarchy());
        EXPECT_EQ(c.shown, Utf8(Picks()->countLabel->get_text()));
    }
    // The kind's text with both numbers, one tooltip line per line of it.
    scoring->candidateCost = 100;
    Game::PrimaryModule::Of(N(1)->GetPrimaryModule())->Value = 150;
    m_Driver->Frames(2);
    EXPECT_EQ((std::vector<std::string>{"1 picks", "3 free"}), Tooltip(Picks()));

    Game::GameWindowBase* window = m_Hud.panels->GetIntegrationWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(window->IsShown());
    m_Driver->Tap(kPicks);
    m_Driver->Frames(2);
    EXPECT_TRUE(window->IsShown());
}

TEST_F(NotificationIconStripTest, ACouncilNoticeShowsItsNationsFlagAndNameAndItsTapMovesTheCameraToTheCapital)
{
    StartWorld();
    VantoEngine::Sprite* flag = Game::Authoring::HudBuilder::SolidSprite({0.2f, 0.6f, 0.3f, 1.0f}, "Flag");
    N(2)->GetDefinition()->flagSprite = flag;
    Game::MapCameraController* camera = AddMapCamera(N(0));
    Game::ProvinceView* capital = N(2)->GetProvinceViews()[0];
    N(2)->SetCapitalView(capital);

    Game::Resolution* resolution = Game::Resolution::New();
    Post(Game::ResolutionNotification::New(N(2), resolution));
    auto* icon = OnlyIcon<Game::ResolutionNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(flag, icon->nationFlagImage->get_sprite());
    EXPECT_EQ((std::vector<std::string>{"Council", Utf8(Game::NationName(N(2)))}), Tooltip(icon));

    m_Driver->Tap(icon->get_gameObject());
    m_Driver->Frames(1);
    const VantoEngine::Vector3 anchor = capital->GetAnchorPosition();
    EXPECT_TRUE(camera->gliding);
    EXPECT_FLOAT_EQ(anchor.x, camera->destination.x);
    EXPECT_FLOAT_EQ(anchor.z, camera->destination.z);
    VantoEngine::Object::DestroyImmediate(flag);
}

// The notice itself ends with its nation (and the strip then drops its icon); the icon bound to it keeps
// what it showed until then.
TEST_F(NotificationIconStripTest, ACouncilNoticeWhoseNationIsGoneKeepsItsLastFlagAndShowsOnlyTheTitle)
{
    StartWorld();
    VantoEngine::Sprite* flag = Game::Authoring::HudBuilder::SolidSprite({0.6f, 0.2f, 0.3f, 1.0f}, "Flag");
    // A nation of its own, so that the world's nations stay whole.
    VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Gone"));
    holder->SetActive(false);
    auto* gone = holder->AddComponent<Game::Nation>();
    auto* definition = static_cast<Game::NationDefinition*>(scriptrt::ObjectNew(Game::NationDefinition::StaticClass()));
    definition->displayName = scriptrt::StringNew("Gone");
    definition->flagSprite = flag;
    gone->SetDefinition(definition);
    // The strip's own council icon.
    Game::NotificationIcon* prefab = nullptr;
    for (int32_t i = 0; i < Strip()->iconPrefabs->Count(); ++i)
        if (dynamic_cast<Game::ResolutionNotificationIcon*>((*Strip()->iconPrefabs)[i]) != nullptr)
            prefab = (*Strip()->iconPrefabs)[i];
    ASSERT_NE(nullptr, prefab);
    auto* icon = static_cast<Game::ResolutionNotificationIcon*>(VantoEngine::Object::Instantiate(prefab));
    icon->Setup(Game::ResolutionNotification::New(gone, nullptr));
    EXPECT_EQ(flag, icon->nationFlagImage->get_sprite());
    EXPECT_EQ((std::vector<std::string>{"Council", "Gone"}), Tooltip(icon));

    VantoEngine::Object::DestroyImmediate(holder);
    icon->Refresh();
    EXPECT_EQ(flag, icon->nationFlagImage->get_sprite());
    EXPECT_EQ(std::vector<std::string>{"Council"}, Tooltip(icon));
    VantoEngine::Object::DestroyImmediate(icon->get_gameObject());
    VantoEngine::Object::DestroyImmediate(flag);
}

TEST_F(NotificationIconStripTest, TheElectionNoticesTapMarksItDoneAndOpensTheCouncilAndAnotherNoticeDoesNothing)
{
    StartWorld();
    Game::Notification* election =
        Game::Notification::New(Game::kCouncilTermKind, Game::kCouncilTermCategory, Game::kCouncilTermTypeId);
    Post(election);
    auto* icon = OnlyIcon<Game::ElectionNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    Game::CouncilWindow* council = Game::CouncilWindow::GetCurrent();
    ASSERT_NE(nullptr, council);
    ASSERT_NE(nullptr, council->scrollbar);
    council->scrollbar->set_value(1.0f);
    VantoEngine::GameObject* object = icon->get_gameObject();
    m_Driver->Tap(object);
    m_Driver->Frames(4);
    EXPECT_TRUE(council->IsShown());
    EXPECT_EQ(0.0f, council->scrollbar->get_value()) << "the window opened with its scroll reset";
    EXPECT_EQ(0, s_CouncilOpened) << "the icon opens the council window itself";
    EXPECT_TRUE(election->IsDone());
    EXPECT_FALSE(VantoEngine::IsAlive(object)) << "a done notice leaves the strip";

    // Bound to a notice of another kind, the icon's click opens nothing.
    council->Hide();
    VantoEngine::GameObject* other = VantoEngine::GameObject::New(scriptrt::StringNew("Other"));
    other->SetActive(false);
    auto* foreign = other->AddComponent<Game::ElectionNotificationIcon>();
    Game::Notification* notice = Game::Notification::New(Game::kNotificationAlert, 0, 7);
    foreign->Setup(notice);
    foreign->Click();
    EXPECT_FALSE(council->IsShown());
    EXPECT_FALSE(notice->IsDone());
    VantoEngine::Object::DestroyImmediate(other);
}
// The council's own election notice (timed, as an election posts it): two taps before the strip's next
// refresh open the council once, and the icon goes with the done notice.
TEST_F(NotificationIconStripTest, ADoubleTapOnTheElectionIconOpensTheCouncilOnce)
{
    StartWorld();
    Game::Notification* election =
        Game::Notification::New(Game::kCouncilTermKind, Game::kCouncilTermCategory, Game::kCouncilTermTypeId);
    election->SetTimed(true);
    election->SetTimeLeft(30);
    Post(election);
    auto* icon = OnlyIcon<Game::ElectionNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    VantoEngine::GameObject* object = icon->get_gameObject();
    m_Driver->DoubleTapAt(Game::Testing::ScreenDriver::ScreenCentre(object));
    m_Driver->Frames(2);
    EXPECT_TRUE(Game::CouncilWindow::GetCurrent()->IsShown());
    EXPECT_TRUE(election->IsExpired());
    EXPECT_TRUE(Strip()->GetIcons().empty());
}

// A new game's manager: the icons of the old one's alerts leave, the new one's alerts get theirs.
TEST_F(NotificationIconStripTest, AnotherManagersAlertsReplaceTheIconsOfTheEarlierOnes)
{
    StartWorld();
    Post(Game::Notification::New(Game::kCouncilTermKind, Game::kCouncilTermCategory, Game::kCouncilTermTypeId));
    ASSERT_NE(nullptr, OnlyIcon<Game::ElectionNotificationIcon>());
    VantoEngine::GameObject* old = Strip()->GetIcons()[0]->get_gameObject();
    auto& next = Make(Game::NotificationManager::StaticClass(), true, "NextNotifications");
    Session()->SetNotifications(static_cast<Game::NotificationManager*>(next.GetInstance()));
    m_Driver->Frames(2);
    EXPECT_TRUE(Strip()->GetIcons().empty());
    EXPECT_FALSE(VantoEngine::IsAlive(old));
    Game::Notification* fresh =
        Game::Notification::New(Game::kCouncilTermKind, Game::kCouncilTermCategory, Game::kCouncilTermTypeId);
    Post(fresh);
    auto* icon = OnlyIcon<Game::ElectionNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(fresh, icon->GetNotification());
}
// A nation the player's program courts for nothing posts the program's notice: the strip shows it with the
// integration notice's icon, bound to it, with the nation's flag and a tooltip naming it; its tap opens the
// integration window; the strip drops the icon once the notice is done.
TEST_F(NotificationIconStripTest, ACourtedNationWorthNothingGetsTheIntegrationNoticesIconUntilTheNoticeIsDone)
{
    StartWorld();
    VantoEngine::Sprite* flag = Game::Authoring::HudBuilder::SolidSprite({0.5f, 0.4f, 0.1f, 1.0f}, "Flag");
    N(2)->GetDefinition()->flagSprite = flag;
    Game::BlocLeadership* program = Game::BlocLeadership::OfNation(N(1));
    ASSERT_NE(nullptr, program);
    scoring->attractedValueFactor = 0.0f;
    Game::BlocCandidate* candidate = Game::BlocCandidate::New(N(2), program);
    ASSERT_EQ(0, candidate->GetAttractedValue());
    m_Driver->Frames(2);
    auto* icon = OnlyIcon<Game::IntegrationNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(candidate->GetZeroNotice(), icon->integrationNotice);
    EXPECT_EQ(candidate->GetZeroNotice(), icon->GetNotification());
    EXPECT_EQ(flag, icon->flagImage->get_overrideSprite());
    EXPECT_EQ((std::vector<std::string>{Utf8(Game::NationName(N(2))), "brings nothing"}), Tooltip(icon));
    Game::GameWindowBase* window = m_Hud.panels->GetIntegrationWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(window->IsShown());
    m_Driver->Tap(icon->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_TRUE(window->IsShown());
    VantoEngine::GameObject* object = icon->get_gameObject();

    // Bound afterwards to a notice of another kind, the icon keeps the program's.
    Game::NotificationIcon* prefab = nullptr;
    for (int32_t i = 0; i < Strip()->iconPrefabs->Count(); ++i)
        if (dynamic_cast<Game::IntegrationNotificationIcon*>((*Strip()->iconPrefabs)[i]) != nullptr)
            prefab = (*Strip()->iconPrefabs)[i];
    ASSERT_NE(nullptr, prefab);
    EXPECT_FALSE(prefab->Shows(Game::Notification::New(Game::kNotificationAlert, 3, 7)));
    auto* other = static_cast<Game::IntegrationNotificationIcon*>(VantoEngine::Object::Instantiate(prefab));
    other->Setup(candidate->GetZeroNotice());
    other->Setup(Game::Notification::New(Game::kNotificationAlert, 3, 7));
    EXPECT_EQ(candidate->GetZeroNotice(), other->integrationNotice);
    VantoEngine::Object::DestroyImmediate(other->get_gameObject());

    candidate->GetZeroNotice()->MarkDone(true);
    m_Driver->Frames(2);
    EXPECT_TRUE(Strip()->GetIcons().empty());
    EXPECT_FALSE(VantoEngine::IsAlive(object));
    VantoEngine::Object::DestroyImmediate(flag);
}

// A construction's notice: the catalogue building's icon, the progress bar written only when the progress
// moved, the tooltip's building and province split at the line separator (the marked province's form
// without one) with the days left, and the tap that opens the construction window on the construction.
TEST_F(NotificationIconStripTest, AConstructionsIconShowsItsBuildingProgressAndDaysAndItsTapOpensTheWindowOnIt)
{
    StartWorld();
    VantoEngine::Sprite* sprite = Game::Authoring::HudBuilder::SolidSprite({0.7f, 0.5f, 0.2f, 1.0f}, "Mill");
    Game::Construction* construction = StartMill(15, sprite);
    Post(Game::ConstructionNotification::New(construction));
    auto* icon = OnlyIcon<Game::ConstructionNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(sprite, icon->iconImage->get_sprite());
    EXPECT_FLOAT_EQ(0.25f, icon->GetProgress());

    const std::string province = Utf8(construction->province->GetName());
    EXPECT_EQ((std::vector<std::string>{"Mill", "in " + province, "15: days"}), Tooltip(icon));
    Game::ProvinceInfo* info = Game::ProvinceInfo::New();
    info->markerFlag = true;
    construction->province->SetInfo(info);
    EXPECT_EQ((std::vector<std::string>{"Mill at " + province, "15: days"}), Tooltip(icon));

    // Frames without a change of progress write nothing; a day's progress writes once.
    m_Updated.push_back(static_cast<::NovaBehaviour*>(icon->GetNativePtr()));
    s_FillWrites = 0;
    icon->progressImage->AddVerticesDirtyListener(VantoEngine::UI::Graphic::Listener::FromFunction<&CountFillWrite>());
    m_Driver->Frames(3);
    EXPECT_EQ(0, s_FillWrites);
    construction->daysLeft = 10;
    construction->UpdateProgress();
    m_Driver->Frames(3);
    EXPECT_FLOAT_EQ(0.5f, icon->GetProgress());
    EXPECT_EQ(1, s_FillWrites);

    auto* window = static_cast<Game::ProvinceConstructionWindow*>(m_Hud.panels->GetProvinceConstructionWindow());
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(window->IsShown());
    m_Driver->Tap(icon->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(construction, window->record);
    VantoEngine::Object::DestroyImmediate(sprite);
}

// Bound to a notice of another class, or to a construction notice that carries no construction, the icon
// has no record: no tooltip, and its tap runs only the notice's own action.
TEST_F(NotificationIconStripTest, AConstructionIconBoundToAnotherNoticeShowsNoTooltipAndOpensNoWindow)
{
    StartWorld();
    auto* prefab = Prefab<Game::ConstructionNotificationIcon>();
    ASSERT_NE(nullptr, prefab);
    EXPECT_FALSE(prefab->Shows(Game::ConstructionNotification::New(nullptr)));
    auto* window = static_cast<Game::ProvinceConstructionWindow*>(m_Hud.panels->GetProvinceConstructionWindow());
    for (Game::Notification* notice : {Game::Notification::New(Game::kNotificationAlert, 3, 7),
                                       static_cast<Game::Notification*>(Game::ConstructionNotification::New(nullptr))})
    {
        EXPECT_FALSE(prefab->Shows(notice));
        auto* icon = static_cast<Game::ConstructionNotificationIcon*>(VantoEngine::Object::Instantiate(prefab));
        icon->Setup(notice);
        EXPECT_EQ(nullptr, icon->record);
        EXPECT_FALSE(icon->FillTooltip());
        icon->Click();
        m_Driver->Frames(1);
        EXPECT_FALSE(window->IsShown());
        VantoEngine::Object::DestroyImmediate(icon->get_gameObject());
    }
}

// The job slots icon stands while the player's item module has slots, shows the free and all slots, and
// its tap opens the item tree.
TEST_F(NotificationIconStripTest, TheJobSlotsIconShowsTheFreeAndAllSlotsWhileThereAreSlotsAndOpensTheItemTree)
{
    StartWorld();
    Game::NationItemModule* items = Game::NationItemModule::Of(N(1)->GetItemModule());
    ASSERT_NE(nullptr, items);
    ASSERT_EQ(0, items->GetTotalSlots());
    EXPECT_FALSE(Game::Testing::ScreenDriver::Find(kJobs)->get_activeInHierarchy()) << "no slots, no icon";
    items->baseSlots = 5;
    items->usedSlots = 3;
    m_Driver->Frames(1);
    ASSERT_TRUE(Game::Testing::ScreenDriver::Find(kJobs)->get_activeInHierarchy());
    auto* icon = Game::Testing::ScreenDriver::Find(kJobs)->GetComponent<Game::JobSlotsNotificationIcon>();
    m_Updated.push_back(static_cast<::NovaBehaviour*>(icon->GetNativePtr()));
    m_Driver->Frames(1);
    EXPECT_EQ("2/5", Utf8(icon->slotsLabel->get_text()));
    items->usedSlots = 5;
    m_Driver->Frames(1);
    EXPECT_EQ("0/5", Utf8(icon->slotsLabel->get_text())) << "all slots taken: the icon stays";
    EXPECT_TRUE(icon->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(icon->Shows(Game::Notification::New(Game::kNotificationAlert, 0, 7))) << "it takes no alert";

    Game::GameWindowBase* tree = m_Hud.panels->GetItemMapWindow();
    ASSERT_NE(nullptr, tree);
    ASSERT_FALSE(tree->IsShown());
    m_Driver->Tap(kJobs);
    m_Driver->Frames(2);
    EXPECT_TRUE(tree->IsShown());
}

// A notice about a nation: its flag and warmonger points, a tooltip naming it, and a tap that centres the
// camera on its capital; only for the player's own nation does the tap also open the pacts page.
TEST_F(NotificationIconStripTest, ANationNoticeShowsItsFlagAndPointsAndOpensTheLinkedScreenOnlyForThePlayer)
{
    StartWorld();
    VantoEngine::Sprite* flag = Game::Authoring::HudBuilder::SolidSprite({0.3f, 0.3f, 0.7f, 1.0f}, "Flag");
    N(2)->GetDefinition()->flagSprite = flag;
    Game::IntValueModule* points = Game::IntValueModule::Of(N(2)->GetKind4Module());
    ASSERT_NE(nullptr, points);
    points->Value = 7;
    Game::MapCameraController* camera = AddMapCamera(N(0));
    for (Game::Nation* nation : {N(1), N(2)})
        nation->SetCapitalView(nation->GetProvinceViews()[0]);
    Game::CategoryMenu* menu = m_Hud.categoryMenu;
    ASSERT_NE(nullptr, menu);

    Game::Notification* foreign = Game::NationShareNotification::New(N(2), 0.5f, 0);
    Post(foreign);
    auto* icon = OnlyIcon<Game::NationNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(flag, icon->flagImage->get_overrideSprite());
    EXPECT_EQ("7", Utf8(icon->valueLabel->get_text()));
    EXPECT_EQ((std::vector<std::string>{"News", "of " + Utf8(Game::NationName(N(2)))}), Tooltip(icon));
    m_Driver->Tap(icon->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_EQ(N(2)->GetCapitalView(), camera->GetSelectedView());
    EXPECT_TRUE(camera->gliding);
    EXPECT_FLOAT_EQ(N(2)->GetCapitalView()->GetAnchorPosition().x, camera->destination.x);
    EXPECT_EQ(nullptr, menu->GetSelectedTab()) << "a foreign nation's notice opens no screen";

    foreign->MarkDone(true);
    Post(Game::NationShareNotification::New(N(1), 0.5f, 0));
    icon = OnlyIcon<Game::NationNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    m_Driver->Tap(icon->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_EQ(N(1)->GetCapitalView(), camera->GetSelectedView());
    EXPECT_NE(nullptr, menu->GetSelectedTab()) << "the player's own notice opens the pacts page";
    VantoEngine::Object::DestroyImmediate(flag);
}

// An alert carrying a message shows its picture and text; a war action's outcome its action's icon and
// name. Last in the strip's order, it leaves the alerts of the classes before it to their own icons.
TEST_F(NotificationIconStripTest, AMessageAlertShowsItsPictureAndTextAndAnOutcomeItsActionsIconAndName)
{
    StartWorld();
    VantoEngine::Sprite* picture = Game::Authoring::HudBuilder::SolidSprite({0.7f, 0.2f, 0.2f, 1.0f}, "Picture");
    Game::Notification* popup = Game::Notification::New(Game::kNotificationAlert, 0, Game::Notification::kPopupTypeId);
    Game::PopupMessage* message = Game::PopupMessage::New(
        scriptrt::StringNew("Riots"), scriptrt::StringNew("The capital riots"), nullptr, 0, nullptr);
    message->SetPicture(picture);
    popup->InitWithPopup(message, 0, 5);

    auto* outcome = static_cast<Game::WarActionOutcome*>(scriptrt::ObjectNew(Game::WarActionOutcome::StaticClass()));
    outcome->action = Game::WarAction::New();
    outcome->action->nameKey = scriptrt::StringNew("action.raid");
    outcome->action->notificationIcon = picture;
    Game::Notification* raid = Game::WarActionOutcomeNotification::New(outcome, 1);

    struct Case
    {
        Game::Notification* notice;
        const char* line;
    };
    for (const Case& c : {Case{popup, "The capital riots"}, Case{raid, "Raid"}})
    {
        SCOPED_TRACE(c.line);
        Post(c.notice);
        auto* icon = OnlyIcon<Game::MessageNotificationIcon>();
        ASSERT_NE(nullptr, icon);
        EXPECT_EQ(picture, icon->iconImage->get_overrideSprite());
        EXPECT_EQ(std::vector<std::string>{c.line}, Tooltip(icon));
        c.notice->MarkDone(true);
        m_Driver->Frames(2);
        ASSERT_TRUE(Strip()->GetIcons().empty());
    }
    auto* withoutAction =
        static_cast<Game::WarActionOutcome*>(scriptrt::ObjectNew(Game::WarActionOutcome::StaticClass()));
    EXPECT_FALSE(
        Prefab<Game::MessageNotificationIcon>()->Shows(Game::WarActionOutcomeNotification::New(withoutAction, 1)))
        << "an outcome without its action carries no message";
    VantoEngine::Object::DestroyImmediate(picture);
}

// Given a notice of another class, the nation, message and order icons keep the base behaviour: no flag,
// no points, no picture, no badge or bar, the kind's title as the tooltip, and a tap that runs only the
// notice's own action.
TEST_F(NotificationIconStripTest, TheNationMessageAndOrderIconsGivenAnotherNoticeKeepTheBaseBehaviour)
{
    StartWorld();
    Game::MapCameraController* camera = AddMapCamera(N(0));
    Game::ProvinceView* before = camera->GetSelectedView();
    Game::CategoryMenu* menu = m_Hud.categoryMenu;
    Game::Notification* plain = Game::Notification::New(Game::kNotificationAlert, 3, 7);
    for (Game::NotificationIcon* prefab :
         {static_cast<Game::NotificationIcon*>(Prefab<Game::NationNotificationIcon>()),
          static_cast<Game::NotificationIcon*>(Prefab<Game::MessageNotificationIcon>()),
          static_cast<Game::NotificationIcon*>(Prefab<Game::ItemJobNotificationIcon>())})
    {
        ASSERT_NE(nullptr, prefab);
        EXPECT_FALSE(prefab->Shows(plain));
        auto* icon = static_cast<Game::NotificationIcon*>(VantoEngine::Object::Instantiate(prefab));
        VantoEngine::Sprite* shown = icon->iconImage->get_overrideSprite();
        icon->Setup(plain);
        icon->Refresh();
        EXPECT_EQ(shown, icon->iconImage->get_overrideSprite());
        if (auto* nation = dynamic_cast<Game::NationNotificationIcon*>(icon))
        {
            EXPECT_EQ(nullptr, nation->nationNotice);
            EXPECT_EQ("", Utf8(nation->valueLabel->get_text()));
        }
        if (auto* job = dynamic_cast<Game::ItemJobNotificationIcon*>(icon))
        {
            EXPECT_FALSE(job->badgeObject->get_activeSelf()) << "no badge";
            EXPECT_FLOAT_EQ(0.0f, job->GetProgress());
        }
        EXPECT_EQ(std::vector<std::string>{}, Tooltip(icon));
        EXPECT_EQ(Utf8(icon->GetKindText()),
                  Utf8(Game::TooltipPanel::GetInstance()->headerLine->GetLabel()->get_text()));
        icon->Click();
        m_Driver->Frames(1);
        EXPECT_EQ(before, camera->GetSelectedView());
        EXPECT_EQ(nullptr, menu->GetSelectedTab());
        VantoEngine::Object::DestroyImmediate(icon->get_gameObject());
    }
}

// A registry order in its preparation: the entry's icon, the target's flag as a badge that lifts the bar,
// the entry's name and the days left as the tooltip (none once the count has passed), and a bar of the
// phase already run that is written only when it changes.
TEST_F(NotificationIconStripTest, ARegistryOrdersIconShowsItsEntryBadgeAndDaysAndWritesItsBarOnlyOnChange)
{
    StartWorld();
    VantoEngine::Sprite* picture = Game::Authoring::HudBuilder::SolidSprite({0.2f, 0.6f, 0.2f, 1.0f}, "Entry");
    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    entry->name = scriptrt::StringNew("Spy network");
    entry->iconObject = picture;
    entry->SetDuration(8);
    Game::ItemOrder* order = Game::ItemOrder::New();
    order->entry = entry;
    order->nation = N(1);
    order->state = Game::ItemOrderState::Preparing;
    const int32_t today = Game::ItemOrder::Today();
    order->startDay = today + 6;
    Game::ItemOperationNotification* notice = Game::ItemOperationNotification::New(order, 0);
    Post(notice);
    auto* icon = OnlyIcon<Game::ItemJobNotificationIcon>();
    ASSERT_NE(nullptr, icon);
    m_Updated.push_back(static_cast<::NovaBehaviour*>(icon->GetNativePtr()));
    m_Driver->Frames(1);
    EXPECT_EQ(picture, icon->iconImage->get_overrideSprite());
    EXPECT_FALSE(icon->badgeObject->get_activeSelf());
    EXPECT_FLOAT_EQ(icon->yWithoutBadge, icon->progressImage->get_transform()->get_localPosition().y);
    EXPECT_FLOAT_EQ(1.0f - order->GetProgress(), icon->GetProgress());
    EXPECT_EQ((std::vector<std::string>{"Spy network", "6 days"}), Tooltip(icon));

    notice->SetFlagImage(picture->get_texture());
    m_Driver->Frames(1);
    EXPECT_TRUE(icon->badgeObject->get_activeSelf());
    EXPECT_EQ(picture->get_texture(), icon->badgeImage->get_texture());
    EXPECT_FLOAT_EQ(icon->yWithBadge, icon->progressImage->get_transform()->get_localPosition().y);

    s_FillWrites = 0;
    icon->progressImage->AddVerticesDirtyListener(VantoEngine::UI::Graphic::Listener::FromFunction<&CountFillWrite>());
    m_Driver->Frames(3);
    EXPECT_EQ(0, s_FillWrites) << "frames without a change write nothing";
    const float before = order->GetProgress();
    order->startDay = today + 2;
    ASSERT_NE(before, order->GetProgress());
    m_Driver->Frames(3);
    EXPECT_FLOAT_EQ(1.0f - order->GetProgress(), icon->GetProgress());
    EXPECT_EQ(1, s_FillWrites);

    order->startDay = today - 1;
    EXPECT_FALSE(icon->FillTooltip()) << "no day left to count: no tooltip";
    VantoEngine::Object::DestroyImmediate(picture);
}
} // namespace notificationiconstriptests
