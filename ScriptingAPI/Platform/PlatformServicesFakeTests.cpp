// The iOS device and notification classes, the Game Center platform with its records and results, and
// analytics events and the analytics tracker, over fake natives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Platform/Analytics.h"
#include "ScriptingAPI/Platform/AnalyticsTracker.h"
#include "ScriptingAPI/Platform/GameCenterPlatform.h"
#include "ScriptingAPI/Platform/iOSNotifications.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/Decimal.h"

namespace platformservicesfaketests
{
using namespace VantoEngine::SocialPlatforms;
using namespace VantoEngine::SocialPlatforms::GameCenter;
using scriptingapifakes::s_FakeEngine;
using scriptingapitests::Raised;
using scriptrt::DateTime;
using scriptrt::DateTimeKind;
using scriptrt::ManagedObject;
using scriptrt::String;
using VantoEngine::Application;
namespace iOS = VantoEngine::iOS;
namespace Analytics = VantoEngine::Analytics;

// What the fake natives answer and saw; reset per test.
struct PlatformFake
{
    std::vector<std::string> calls;
    double fireDateSeconds = 0.0;
    int32_t notificationCount = 0;
    bool trackingEnabled = false;
    bool authenticated = false;
    GcLeaderboard* firstRequest = nullptr; // the only request that reports loading
    ManagedObject* lastCallback = nullptr;
    scriptrt::TypedArray<String*>* lastFilter = nullptr;
    std::vector<std::string> analytics;
    int32_t sendResult = 0;
    bool serviceAvailable = true;
};
PlatformFake s_PlatformFake;

void Note(const std::string& call)
{
    s_PlatformFake.calls.push_back(call);
}
std::string Text(String* text)
{
    return text == nullptr ? "null" : scriptrt::StringToUTF8(text);
}

// ---- Fake natives ----------------------------------------------------------------------------------------

String* FakeAdvertisingIdentifier()
{
    Note("GetAdvertisingIdentifier");
    return scriptrt::StringNew("ad-id");
}
bool FakeTrackingEnabled()
{
    Note("get_advertisingTrackingEnabled");
    return s_PlatformFake.trackingEnabled;
}
void FakeInitWrapper(iOS::LocalNotification*)
{
    Note("InitWrapper");
}
void FakeLocalDestroy(iOS::LocalNotification*)
{
    Note("Destroy");
}
double FakeGetFireDate(iOS::LocalNotification*)
{
    return s_PlatformFake.fireDateSeconds;
}
void FakeSetFireDate(iOS::LocalNotification*, double seconds)
{
    s_PlatformFake.fireDateSeconds = seconds;
}
int32_t FakeNotificationCount()
{
    return s_PlatformFake.notificationCount;
}
iOS::LocalNotification* FakeGetLocalNotification(int32_t)
{
    return static_cast<iOS::LocalNotification*>(scriptrt::ObjectNew(iOS::LocalNotification::StaticClass()));
}

bool FakeGcAuthenticated()
{
    return s_PlatformFake.authenticated;
}
void FakeGcAuthenticate()
{
    Note("Internal_Authenticate");
}
String* FakeGcUserName()
{
    return scriptrt::StringNew("Player One");
}
String* FakeGcUserID()
{
    return scriptrt::StringNew("G:42");
}
bool FakeGcUnderage()
{
    return false;
}
VantoEngine::Texture2D* FakeGcUserImage()
{
    return nullptr;
}
void FakeGcShowLeaderboardUI()
{
    Note("Internal_ShowLeaderboardUI");
}
void FakeGcShowSpecificLeaderboardUI(String* id, int32_t scope)
{
    Note("Internal_ShowSpecificLeaderboardUI(" + Text(id) + "," + std::to_string(scope) + ")");
}
void FakeGcResetAllAchievements()
{
    Note("Internal_ResetAllAchievements");
}
void FakeGcLoadFriends(ManagedObject* callback)
{
    Note("Internal_LoadFriends");
    s_PlatformFake.lastCallback = callback;
}
void FakeLeaderboardLoadScores(GcLeaderboard* self, String* id, int32_t from, int32_t count,
                               scriptrt::TypedArray<String*>* filter, int32_t userScope, int32_t timeScope,
                               ManagedObject*)
{
    Note("GcLeaderboard.Internal_LoadScores(" + Text(id) + "," + std::to_string(from) + "," + std::to_string(count) +
         "," + (filter == nullptr ? "null" : "filter") + "," + std::to_string(userScope) + "," +
         std::to_string(timeScope) + ")");
    s_PlatformFake.lastFilter = filter;
    if (s_PlatformFake.firstRequest == nullptr)
        s_PlatformFake.firstRequest = self;
}
bool FakeLeaderboardLoading(GcLeaderboard* self)
{
    return self == s_PlatformFake.firstRequest;
}

void FakeEventCreate(Analytics::CustomEventData* self, String* name)
{
    self->m_Ptr = &s_PlatformFake;
    s_PlatformFake.analytics.push_back("create " + Text(name));
}
void FakeEventDestroy(Analytics::CustomEventData* self)
{
    self->m_Ptr = nullptr;
}
bool FakeAddString(Analytics::CustomEventData*, String* key, String* value)
{
    s_PlatformFake.analytics.push_back(Text(key) + "=string:" + Text(value));
    return true;
}
bool FakeAddInt32(Analytics::CustomEventData*, String* key, int32_t value)
{
    s_PlatformFake.analytics.push_back(Text(key) + "=int:" + std::to_string(value));
    return true;
}
bool FakeAddBool(Analytics::CustomEventData*, String* key, bool value)
{
    s_PlatformFake.analytics.push_back(Text(key) + "=bool:" + (value ? "true" : "false"));
    return true;
}
bool FakeAddDouble(Analytics::CustomEventData*, String* key, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    s_PlatformFake.analytics.push_back(Text(key) + "=double:" + text);
    return true;
}
void FakeHandlerDestroy(Analytics::VantoAnalyticsHandler* self)
{
    self->m_Ptr = nullptr;
}
void FakeLeaderboardDispose(GcLeaderboard*) {}
void FakeHandlerCreate(Analytics::VantoAnalyticsHandler* self)
{
    self->m_Ptr = s_PlatformFake.serviceAvailable ? &s_PlatformFake : nullptr;
}
Analytics::AnalyticsResult FakeSendName(Analytics::VantoAnalyticsHandler* self, String* name)
{
    s_PlatformFake.analytics.push_back("send name " + Text(name));
    return self->m_Ptr == nullptr ? Analytics::AnalyticsResult::NotInitialized
                                  : static_cast<Analytics::AnalyticsResult>(s_PlatformFake.sendResult);
}
Analytics::AnalyticsResult FakeSendEvent(Analytics::VantoAnalyticsHandler*, Analytics::CustomEventData*)
{
    s_PlatformFake.analytics.push_back("send event");
    return Analytics::AnalyticsResult::Ok;
}
Analytics::AnalyticsResult FakeTransaction(Analytics::VantoAnalyticsHandler*, String* product, double amount,
                                           String* currency, String* receipt, String* signature, bool iap)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", amount);
    s_PlatformFake.analytics.push_back("transaction " + Text(product) + " " + text + " " + Text(currency) + " '" +
                                       Text(receipt) + "' '" + Text(signature) + "' " + (iap ? "iap" : "direct"));
    return Analytics::AnalyticsResult::Ok;
}

class PlatformServicesFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        s_PlatformFake = PlatformFake{};
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.iOS.Device::GetAdvertisingIdentifier", &FakeAdvertisingIdentifier);
        add("VantoEngine.iOS.Device::get_advertisingTrackingEnabled", &FakeTrackingEnabled);
        add("VantoEngine.iOS.LocalNotification::InitWrapper", &FakeInitWrapper);
        add("VantoEngine.iOS.LocalNotification::Destroy", &FakeLocalDestroy);
        add("VantoEngine.iOS.LocalNotification::GetFireDate", &FakeGetFireDate);
        add("VantoEngine.iOS.LocalNotification::SetFireDate", &FakeSetFireDate);
        add("VantoEngine.iOS.NotificationServices::get_localNotificationCount", &FakeNotificationCount);
        add("VantoEngine.iOS.NotificationServices::GetLocalNotification", &FakeGetLocalNotification);
        const std::string gc = "VantoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::";
        add((gc + "Internal_Authenticated").c_str(), &FakeGcAuthenticated);
        add((gc + "Internal_Authenticate").c_str(), &FakeGcAuthenticate);
        add((gc + "Internal_UserName").c_str(), &FakeGcUserName);
        add((gc + "Internal_UserID").c_str(), &FakeGcUserID);
        add((gc + "Internal_Underage").c_str(), &FakeGcUnderage);
        add((gc + "Internal_UserImage").c_str(), &FakeGcUserImage);
        add((gc + "Internal_ShowLeaderboardUI").c_str(), &FakeGcShowLeaderboardUI);
        add((gc + "Internal_ShowSpecificLeaderboardUI").c_str(), &FakeGcShowSpecificLeaderboardUI);
        add((gc + "Internal_ResetAllAchievements").c_str(), &FakeGcResetAllAchievements);
        add((gc + "Internal_LoadFriends").c_str(), &FakeGcLoadFriends);
        add("VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores", &FakeLeaderboardLoadScores);
        add("VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", &FakeLeaderboardLoading);
        // Finalisers of the objects made here run later, in any test.
        add("VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", &FakeLeaderboardDispose);
        add("VantoEngine.Analytics.VantoAnalyticsHandler::InternalDestroy", &FakeHandlerDestroy);
        const std::string event = "VantoEngine.Analytics.CustomEventData::";
        add((event + "InternalCreate").c_str(), &FakeEventCreate);
        add((event + "InternalDestroy").c_str(), &FakeEventDestroy);
        add((event + "AddString").c_str(), &FakeAddString);
        add((event + "AddInt32").c_str(), &FakeAddInt32);
        add((event + "AddBool").c_str(), &FakeAddBool);
        add((event + "AddDouble").c_str(), &FakeAddDouble);
        const std::string handler = "VantoEngine.Analytics.VantoAnalyticsHandler::";
        add((handler + "InternalCreate").c_str(), &FakeHandlerCreate);
        add((handler + "SendCustomEventName").c_str(), &FakeSendName);
        add((handler + "SendCustomEvent").c_str(), &FakeSendEvent);
        add((handler + "InternalTransaction").c_str(), &FakeTransaction);
        GameCenterPlatform::ResetStaticState();
        Analytics::Analytics::s_Implementation = nullptr;
        Application::s_AdvertisingIdentifierCallback = nullptr;
    }
    void TearDown() override
    {
        GameCenterPlatform::ResetStaticState();
        Analytics::Analytics::s_Implementation = nullptr;
        Application::s_AdvertisingIdentifierCallback = nullptr;
        s_PlatformFake = PlatformFake{};
        ScriptingApiFakeTest::TearDown();
    }
    static std::vector<std::string> Logs()
    {
        std::vector<std::string> texts;
        for (const auto& entry : s_FakeEngine.logs)
            texts.push_back(entry.text);
        return texts;
    }
};

// ---- iOS -----------------------------------------------------------------------------------------------------

std::string s_AdvertisingHeard;
void HeardAdvertising(String* identifier, bool tracking, String*)
{
    s_AdvertisingHeard += Text(identifier) + (tracking ? ":on;" : ":off;");
}

TEST_F(PlatformServicesFakeTest, AdvertisingIdentifierFiresTheCallbackOnEveryReadWithTheFlagReadAfterTheIdentifier)
{
    s_AdvertisingHeard.clear();
    Application::s_AdvertisingIdentifierCallback =
        scriptrt::DelegateFromFunction<&HeardAdvertising>(Application::AdvertisingIdentifierCallback::StaticClass());
    s_PlatformFake.trackingEnabled = true;
    EXPECT_EQ("ad-id", Text(iOS::Device::get_advertisingIdentifier()));
    s_PlatformFake.trackingEnabled = false;
    EXPECT_EQ("ad-id", Text(iOS::Device::get_advertisingIdentifier()));
    EXPECT_EQ("ad-id:on;ad-id:off;", s_AdvertisingHeard);
    EXPECT_EQ((std::vector<std::string>{"GetAdvertisingIdentifier", "get_advertisingTrackingEnabled",
                                        "GetAdvertisingIdentifier", "get_advertisingTrackingEnabled"}),
              s_PlatformFake.calls);
}

constexpr int64_t kReferenceTicks = 631139040000000000;

TEST_F(PlatformServicesFakeTest, FireDateAtTheReferenceIsZeroSecondsAndReadsBackAs2001)
{
    iOS::LocalNotification* notification = iOS::LocalNotification::New();
    EXPECT_EQ(kReferenceTicks, iOS::LocalNotification::m_NSReferenceDateTicks);
    s_PlatformFake.fireDateSeconds = 99.0;
    notification->set_fireDate(DateTime::Make(kReferenceTicks, DateTimeKind::Utc));
    EXPECT_EQ(0.0, s_PlatformFake.fireDateSeconds);
    const DateTime read = notification->get_fireDate();
    EXPECT_EQ(kReferenceTicks, read.Ticks());
    EXPECT_EQ(DateTimeKind::Unspecified, read.Kind());
    EXPECT_EQ((std::vector<std::string>{"InitWrapper"}), s_PlatformFake.calls);
}

TEST_F(PlatformServicesFakeTest, LocalFireDateReadsBackAsTheSameUtcInstant)
{
    iOS::LocalNotification* notification = iOS::LocalNotification::New();
    const DateTime local = DateTime::Make(kReferenceTicks + 86400LL * 10000000 * 400, DateTimeKind::Local);
    notification->set_fireDate(local);
    EXPECT_EQ(scriptrt::DateTimeToUniversal(local).Ticks(), notification->get_fireDate().Ticks());
}

TEST_F(PlatformServicesFakeTest, FireDateKeeps100NanosecondsAndNegativeSecondsTruncateTowardZero)
{
    struct Case
    {
        double seconds;
        int64_t ticks;
    };
    for (const Case& c : {Case{1.5, kReferenceTicks + 15000000}, Case{0.0000001, kReferenceTicks + 1},
                          Case{-0.00000015, kReferenceTicks - 1}, Case{-1.25, kReferenceTicks - 12500000}})
    {
        s_PlatformFake.fireDateSeconds = c.seconds;
        EXPECT_EQ(c.ticks, iOS::LocalNotification::New()->get_fireDate().Ticks()) << c.seconds;
    }
    s_PlatformFake.fireDateSeconds = -1e12; // before year 1
    EXPECT_EQ("System.ArgumentOutOfRangeException: Ticks must be between DateTime.MinValue.Ticks and "
              "DateTime.MaxValue.Ticks.",
              Raised([] { iOS::LocalNotification::New()->get_fireDate(); }));
    s_PlatformFake.fireDateSeconds = std::nan("");
    EXPECT_NE("nothing raised", Raised([] { iOS::LocalNotification::New()->get_fireDate(); }));
}

TEST_F(PlatformServicesFakeTest, LocalNotificationsIsAnArrayOfEveryReceivedNotification)
{
    EXPECT_EQ(0u, iOS::NotificationServices::get_localNotifications()->Length());
    s_PlatformFake.notificationCount = 3;
    auto* notifications = iOS::NotificationServices::get_localNotifications();
    ASSERT_EQ(3u, notifications->Length());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(nullptr, (*notifications)[i]);
}

// ---- Records and results -------------------------------------------------------------------------------------

TEST_F(PlatformServicesFakeTest, RecordsConvertWithTheirFlagRulesAndEpochDates)
{
    GcUserProfileData profile{scriptrt::StringNew("Ann"), scriptrt::StringNew("A:1"), 2, nullptr};
    EXPECT_FALSE(profile.ToUserProfile()->get_isFriend());
    profile.isFriend = 1;
    UserProfile* converted = profile.ToUserProfile();
    EXPECT_TRUE(converted->get_isFriend());
    EXPECT_EQ(UserState::Offline, converted->get_state());
    EXPECT_EQ("Ann", Text(converted->get_userName()));

    GcAchievementData achievement{scriptrt::StringNew("ach"), 50.0, 2, 0, 0};
    Achievement* result = achievement.ToAchievement();
    EXPECT_TRUE(result->get_completed());
    EXPECT_FALSE(result->get_hidden());
    EXPECT_EQ(scriptrt::kDateTimeUnixEpochTicks, result->get_lastReportedDate().Ticks());
    achievement.m_LastReportedDate = 86400;
    EXPECT_EQ(scriptrt::kDateTimeUnixEpochTicks + 864000000000LL,
              achievement.ToAchievement()->get_lastReportedDate().Ticks());

    GcScoreData score{scriptrt::StringNew("board"), 1234, 86400, scriptrt::StringNew("1,234"),
                      scriptrt::StringNew("P:9"),   7};
    Score* made = score.ToScore();
    EXPECT_EQ("board", Text(made->get_leaderboardID()));
    EXPECT_EQ(1234, made->get_value());
    EXPECT_EQ("P:9", Text(made->get_userID()));
    EXPECT_EQ(7, made->get_rank());
    EXPECT_EQ(DateTimeKind::Unspecified, made->get_date().Kind());
}

TEST_F(PlatformServicesFakeTest, AddToArrayAtTheLengthLogsOnceAndLeavesTheArray)
{
    scriptrt::Array* array = scriptrt::ArrayNew(UserProfile::StaticClass(), 2);
    scriptrt::Array* before = array;
    GcUserProfileData profile{scriptrt::StringNew("Ann"), scriptrt::StringNew("A:1"), 1, nullptr};
    profile.AddToArray(&array, 2);
    EXPECT_EQ(before, array);
    EXPECT_EQ(nullptr, array->At<UserProfile*>(0));
    EXPECT_EQ(nullptr, array->At<UserProfile*>(1));
    EXPECT_EQ(1u, s_FakeEngine.logs.size());
    profile.AddToArray(&array, 1);
    EXPECT_EQ("A:1", Text(array->At<UserProfile*>(1)->get_id()));
    scriptrt::Array* none = nullptr;
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([&] { profile.AddToArray(&none, 0); }).substr(0, 84));
}

TEST_F(PlatformServicesFakeTest, FreshLeaderboardScoreAndUserCarryTheirDefaults)
{
    Leaderboard* board = Leaderboard::New();
    EXPECT_EQ(1, board->get_range().from);
    EXPECT_EQ(10, board->get_range().count);
    EXPECT_EQ(UserScope::Global, board->get_userScope());
    EXPECT_EQ(TimeScope::AllTime, board->get_timeScope());
    EXPECT_EQ(0u, board->get_maxRange());
    EXPECT_EQ(0u, board->get_scores()->Length());
    EXPECT_EQ(0u, board->GetUserFilter()->Length());
    EXPECT_EQ(Text(board->get_id()), Text(board->get_title()));
    EXPECT_EQ(Text(board->get_id()), Text(board->get_localUserScore()->get_leaderboardID()));
    EXPECT_EQ(-1, board->get_localUserScore()->get_rank());
    EXPECT_EQ("", Text(board->get_localUserScore()->get_formattedValue()));
    EXPECT_EQ(kPlaceholderUserID, Text(board->get_localUserScore()->get_userID()));
    board->SetUserFilter(nullptr);
    EXPECT_NE("nothing raised", Raised([&] { board->ToString(); }));

    const int32_t texturesBefore = s_FakeEngine.texturesCreated;
    LocalUser* user = LocalUser::New();
    EXPECT_EQ(texturesBefore + 1, s_FakeEngine.texturesCreated);
    EXPECT_EQ(kPlaceholderUserID, Text(user->get_id()));
    EXPECT_EQ(UserState::Offline, user->get_state());
    EXPECT_EQ(0u, user->get_friends()->Length());
    EXPECT_FALSE(user->get_authenticated());
    Achievement* achievement = Achievement::New();
    EXPECT_EQ(kPlaceholderAchievementID, Text(achievement->get_id()));
    EXPECT_EQ(0, achievement->get_lastReportedDate().Ticks());
    EXPECT_EQ(std::string(kPlaceholderUserID) + " - " + kPlaceholderUserName + " - False - Offline",
              Text(user->ToString()));
    EXPECT_NE(std::string::npos, Text(board->get_localUserScore()->ToString()).find("Rank: '-1'"));
    EXPECT_EQ(0u,
              Text(achievement->ToString()).find(std::string(kPlaceholderAchievementID) + " - 0 - False - False - "));
}

TEST_F(PlatformServicesFakeTest, GcLeaderboardStoresALoadIntoItsLeaderboardOnly)
{
    Leaderboard* board = Leaderboard::New();
    GcLeaderboard* request = GcLeaderboard::New(board);
    auto* records = scriptrt::NewArray<GcScoreData>(2);
    (*records)[0] = GcScoreData{scriptrt::StringNew("b"), 10, 0, nullptr, scriptrt::StringNew("P1"), 1};
    (*records)[1] = GcScoreData{scriptrt::StringNew("b"), 5, 0, nullptr, scriptrt::StringNew("P2"), 2};
    request->SetScores(records);
    request->SetMaxRange(40);
    request->SetTitle(scriptrt::StringNew("Best"));
    ASSERT_EQ(2u, board->get_scores()->Length());
    EXPECT_EQ("P2", Text(board->get_scores()->At<Score*>(1)->get_userID()));
    EXPECT_EQ(40u, board->get_maxRange());
    EXPECT_EQ("Best", Text(board->get_title()));
    EXPECT_TRUE(request->Contains(board));
    GcLeaderboard* orphan = GcLeaderboard::New(nullptr);
    orphan->SetScores(nullptr); // no leaderboard: nothing, not even the null test
    EXPECT_FALSE(orphan->Contains(board));
}

// ---- Game Center ----------------------------------------------------------------------------------------------

std::vector<std::string> s_GcHeard;
void HeardBool(bool value)
{
    s_GcHeard.push_back(value ? "true" : "false");
}
BoolCallback* BoolListener()
{
    return static_cast<BoolCallback*>(scriptrt::DelegateFromFunction<&HeardBool>(BoolCallback::StaticClass()));
}

TEST_F(PlatformServicesFakeTest, OneArgumentAuthenticateHearsTrueExactlyForResultOne)
{
    s_GcHeard.clear();
    GameCenterPlatform* platform = GameCenterPlatform::New();
    for (int32_t result : {1, 0, 2})
    {
        LocalUser* user = platform->get_localUser();
        platform->Authenticate(user, BoolListener());
        GameCenterPlatform::AuthenticateCallbackWrapper(result, scriptrt::StringNew("error text"));
        EXPECT_EQ(nullptr, GameCenterPlatform::s_AuthenticateCallback);
    }
    EXPECT_EQ((std::vector<std::string>{"true", "false", "false"}), s_GcHeard);
    EXPECT_EQ("Player One", Text(GameCenterPlatform::s_LocalUser->get_userName()));
}

TEST_F(PlatformServicesFakeTest, AnAnswerBeforeTheLocalUserWasReadRaisesNullReference)
{
    EXPECT_NE("nothing raised", Raised([] { GameCenterPlatform::AuthenticateCallbackWrapper(1, nullptr); }));
}

TEST_F(PlatformServicesFakeTest, ClearFriendsOfTheSameSizeKeepsTheArrayAndANewSizeReplacesIt)
{
    GameCenterPlatform::ClearFriends(3);
    scriptrt::Array* first = GameCenterPlatform::s_Friends;
    GameCenterPlatform::SetFriends(GcUserProfileData{nullptr, scriptrt::StringNew("F:0"), 1, nullptr}, 0);
    GameCenterPlatform::ClearFriends(3);
    EXPECT_EQ(first, GameCenterPlatform::s_Friends);
    EXPECT_EQ("F:0", Text(first->At<UserProfile*>(0)->get_id())); // kept until overwritten
    GameCenterPlatform::ClearFriends(2);
    EXPECT_NE(first, GameCenterPlatform::s_Friends);
    EXPECT_EQ(2u, GameCenterPlatform::s_Friends->Length());
}

TEST_F(PlatformServicesFakeTest, SetFriendImageOutsideTheArrayLogsTwiceAndChangesNothing)
{
    GameCenterPlatform::ClearFriends(1);
    GameCenterPlatform::SetFriends(GcUserProfileData{nullptr, scriptrt::StringNew("F:0"), 1, nullptr}, 0);
    s_FakeEngine.logs.clear();
    GameCenterPlatform::SetFriendImage(nullptr, -1);
    EXPECT_EQ(2u, s_FakeEngine.logs.size());
    GameCenterPlatform::SetFriendImage(nullptr, 1);
    EXPECT_EQ(4u, s_FakeEngine.logs.size());
    EXPECT_EQ(nullptr, GameCenterPlatform::s_Friends->At<UserProfile*>(0)->get_image());
}

TEST_F(PlatformServicesFakeTest, FriendsTriggerStoresTheArrayOnTheLocalUser)
{
    s_GcHeard.clear();
    GameCenterPlatform* platform = GameCenterPlatform::New();
    LocalUser* user = platform->get_localUser();
    GameCenterPlatform::ClearFriends(1);
    GameCenterPlatform::TriggerFriendsCallbackWrapper(BoolListener(), 1);
    EXPECT_EQ(GameCenterPlatform::s_Friends, user->get_friends());
    EXPECT_EQ((std::vector<std::string>{"true"}), s_GcHeard);
}

TEST_F(PlatformServicesFakeTest, LoadScoresPassesAnEmptyFilterAsNullAndGetLoadingAnswersForTheFirstRequest)
{
    s_PlatformFake.authenticated = true;
    GameCenterPlatform* platform = GameCenterPlatform::New();
    Leaderboard* board = Leaderboard::New();
    Leaderboard* other = Leaderboard::New();
    board->set_id(scriptrt::StringNew("top"));
    platform->LoadScores(board, nullptr); // the first request: the fake reports it loading
    EXPECT_EQ(nullptr, s_PlatformFake.lastFilter);
    EXPECT_EQ("GcLeaderboard.Internal_LoadScores(top,1,10,null,0,2)", s_PlatformFake.calls[0]);
    platform->LoadScores(other, nullptr);
    auto* filter = scriptrt::NewArray<String*>(1);
    (*filter)[0] = scriptrt::StringNew("P:1");
    board->SetUserFilter(filter);
    platform->LoadScores(board, nullptr);
    EXPECT_EQ(filter, s_PlatformFake.lastFilter);
    EXPECT_EQ(3, GameCenterPlatform::s_Leaderboards->Count());
    EXPECT_TRUE(platform->GetLoading(board)); // its oldest request, not the latest
    EXPECT_FALSE(platform->GetLoading(other));
    EXPECT_FALSE(platform->GetLoading(Leaderboard::New()));
    EXPECT_EQ("System.InvalidCastException",
              Raised(
                  [&] {
                      platform->LoadScores(static_cast<ManagedObject*>(scriptrt::StringNew("x")),
                                           static_cast<BoolCallback*>(nullptr));
                  })
                  .substr(0, 27));
}

TEST_F(PlatformServicesFakeTest, RequestsWithoutAuthenticationFailAtOnceButScopedScreenAndResetGoThrough)
{
    s_GcHeard.clear();
    GameCenterPlatform* platform = GameCenterPlatform::New();
    platform->LoadFriends(nullptr, BoolListener());
    platform->LoadFriends(nullptr, nullptr);
    platform->ShowLeaderboardUI();
    GameCenterPlatform::ShowLeaderboardUI(scriptrt::StringNew("top"), TimeScope::Week);
    BoolCallback* reset = BoolListener();
    GameCenterPlatform::ResetAllAchievements(reset);
    GameCenterPlatform::TriggerResetAchievementCallback(true);
    GameCenterPlatform::TriggerResetAchievementCallback(false);
    EXPECT_EQ(reset, GameCenterPlatform::s_ResetAchievementsCallback);
    EXPECT_EQ((std::vector<std::string>{"false", "true", "false"}), s_GcHeard);
    EXPECT_EQ((std::vector<std::string>{"Internal_ShowSpecificLeaderboardUI(top,1)", "Internal_ResetAllAchievements"}),
              s_PlatformFake.calls);
    EXPECT_EQ(3u, s_FakeEngine.logs.size()); // one refusal message per unauthenticated request
}

// A script that tries again from its failure callback stores a new callback while the answer is being told.
GameCenterPlatform* s_GcRetryPlatform = nullptr;
void HeardAuthenticationThenRetry(bool success, String*)
{
    s_GcHeard.push_back(success ? "first:true" : "first:false");
    if (!success)
        s_GcRetryPlatform->Authenticate(nullptr, BoolListener());
}

TEST_F(PlatformServicesFakeTest, AnAuthenticationRetriedFromItsCallbackIsToldTheNextAnswer)
{
    s_GcHeard.clear();
    s_GcRetryPlatform = GameCenterPlatform::New();
    s_GcRetryPlatform->get_localUser();
    s_GcRetryPlatform->Authenticate(
        nullptr, static_cast<BoolStringCallback*>(
                     scriptrt::DelegateFromFunction<&HeardAuthenticationThenRetry>(BoolStringCallback::StaticClass())));
    GameCenterPlatform::AuthenticateCallbackWrapper(0, scriptrt::StringNew("cancelled"));
    ASSERT_NE(nullptr, GameCenterPlatform::s_AuthenticateCallback);
    GameCenterPlatform::AuthenticateCallbackWrapper(1, nullptr);
    EXPECT_EQ((std::vector<std::string>{"first:false", "true"}), s_GcHeard);
    EXPECT_EQ(nullptr, GameCenterPlatform::s_AuthenticateCallback);
    s_GcRetryPlatform = nullptr;
}

// The native side answers on the platform's own thread, attached to the runtime, and finds every callback by
// its name; indices at the ends of the 32-bit range are logged and skipped, never stored.
TEST_F(PlatformServicesFakeTest, FriendsAnsweredByNameOnAnAttachedPlatformThreadReachTheLocalUser)
{
    s_GcHeard.clear();
    GameCenterPlatform* platform = GameCenterPlatform::New();
    LocalUser* user = platform->get_localUser();
    BoolCallback* listener = BoolListener();
    std::string failure = "not run";
    std::thread platformThread(
        [&]
        {
            scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
            const auto call = [](const char* name, std::vector<void*> args)
            {
                const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(GameCenterPlatform::StaticClass(),
                                                                                  name, static_cast<int>(args.size()));
                if (method == nullptr)
                    throw std::runtime_error(std::string("no callback named ") + name);
                method->invoker(method, nullptr, args.data());
            };
            try
            {
                int32_t size = 2;
                call("ClearFriends", {&size});
                for (int32_t index : {0, 1, 2, -1, INT32_MAX, INT32_MIN})
                {
                    GcUserProfileData data{scriptrt::StringNew("Friend"),
                                           scriptrt::StringNew(("F:" + std::to_string(index)).c_str()), 1, nullptr};
                    call("SetFriends", {&data, &index});
                }
                for (int32_t index : {INT32_MAX, INT32_MIN})
                    call("SetFriendImage", {nullptr, &index});
                int32_t result = 1;
                call("TriggerFriendsCallbackWrapper", {listener, &result});
                failure.clear();
            }
            catch (const scriptrt::ManagedException&)
            {
                failure = "raised";
            }
            catch (const std::exception& error)
            {
                failure = error.what();
            }
            scriptrt::ThreadDetach(attached);
        });
    platformThread.join();
    EXPECT_EQ("", failure);
    ASSERT_EQ(GameCenterPlatform::s_Friends, user->get_friends());
    ASSERT_EQ(2u, user->get_friends()->Length());
    EXPECT_EQ("F:1", Text(user->get_friends()->At<UserProfile*>(1)->get_id()));
    EXPECT_EQ((std::vector<std::string>{"true"}), s_GcHeard);
    EXPECT_EQ(4u + 4u, s_FakeEngine.logs.size()); // four skipped profiles, two messages per skipped image
}

// Sizes and indices from the native side at the ends of the 32-bit range: a negative size raises and keeps the
// array, a description index outside raises the index error, image indices outside are logged.
TEST_F(PlatformServicesFakeTest, NativeSizesAndIndicesAtTheEndsOfTheRangeNeverReachTheArrays)
{
    GameCenterPlatform::ClearAchievementDescriptions(1);
    GameCenterPlatform::ClearFriends(1);
    GameCenterPlatform::ClearUsers(1);
    scriptrt::Array* descriptions = GameCenterPlatform::s_AchievementDescriptions;
    scriptrt::Array* friends = GameCenterPlatform::s_Friends;
    scriptrt::Array* users = GameCenterPlatform::s_Users;
    for (int32_t size : {-1, INT32_MIN})
    {
        EXPECT_EQ("System.OverflowException",
                  Raised([&] { GameCenterPlatform::ClearAchievementDescriptions(size); }).substr(0, 24));
        EXPECT_EQ("System.OverflowException", Raised([&] { GameCenterPlatform::ClearFriends(size); }).substr(0, 24));
        EXPECT_EQ("System.OverflowException", Raised([&] { GameCenterPlatform::ClearUsers(size); }).substr(0, 24));
    }
    EXPECT_EQ(descriptions, GameCenterPlatform::s_AchievementDescriptions);
    EXPECT_EQ(friends, GameCenterPlatform::s_Friends);
    EXPECT_EQ(users, GameCenterPlatform::s_Users);
    GcAchievementDescriptionData data{};
    data.m_Identifier = scriptrt::StringNew("A:0");
    GameCenterPlatform::SetAchievementDescription(data, 0);
    s_FakeEngine.logs.clear();
    for (int32_t index : {1, -1, INT32_MAX, INT32_MIN})
    {
        EXPECT_EQ("System.IndexOutOfRangeException",
                  Raised([&] { GameCenterPlatform::SetAchievementDescription(data, index); }).substr(0, 31))
            << index;
        GameCenterPlatform::SetAchievementDescriptionImage(nullptr, index);
        GameCenterPlatform::SetUser(GcUserProfileData{}, index);
        GameCenterPlatform::SetUserImage(nullptr, index);
    }
    EXPECT_EQ(4u * (1u + 1u + 2u), s_FakeEngine.logs.size());
    EXPECT_EQ(nullptr, users->At<UserProfile*>(0));
    EXPECT_EQ("A:0", Text(descriptions->At<AchievementDescription*>(0)->get_id()));
}

scriptrt::Array* s_GcResults = nullptr;
void HeardResults(scriptrt::Array* results)
{
    s_GcResults = results;
}

TEST_F(PlatformServicesFakeTest, AchievementAnswerWithNoRecordsLogsAndStillCallsBack)
{
    s_GcResults = nullptr;
    auto* callback =
        static_cast<ResultsCallback*>(scriptrt::DelegateFromFunction<&HeardResults>(ResultsCallback::StaticClass()));
    GameCenterPlatform::AchievementCallbackWrapper(callback, scriptrt::NewArray<GcAchievementData>(0));
    ASSERT_NE(nullptr, s_GcResults);
    EXPECT_EQ(0u, s_GcResults->Length());
    EXPECT_EQ(Achievement::StaticClass(), scriptrt::ObjectGetClass(s_GcResults)->elementClass);
    EXPECT_EQ(1u, s_FakeEngine.logs.size());
    GameCenterPlatform::AchievementCallbackWrapper(nullptr, nullptr); // no callback: nothing
}

// ---- Analytics -------------------------------------------------------------------------------------------------

TEST_F(PlatformServicesFakeTest, EmptyEventNameThrowsAndANullDictionarySendsTheNameOnly)
{
    EXPECT_EQ("System.ArgumentException: Cannot set custom event name to an empty or null string",
              Raised([] { Analytics::Analytics::CustomEvent(scriptrt::StringNew(""), nullptr); }));
    EXPECT_NE("nothing raised", Raised([] { Analytics::Analytics::CustomEvent(nullptr); }));
    EXPECT_TRUE(s_PlatformFake.analytics.empty());
    EXPECT_EQ(Analytics::AnalyticsResult::Ok, Analytics::Analytics::CustomEvent(scriptrt::StringNew("start"), nullptr));
    EXPECT_EQ((std::vector<std::string>{"send name start"}), s_PlatformFake.analytics);
}

TEST_F(PlatformServicesFakeTest, WithoutAServiceEverySendAnswersNotInitialized)
{
    s_PlatformFake.serviceAvailable = false;
    EXPECT_EQ(Analytics::AnalyticsResult::NotInitialized, Analytics::Analytics::CustomEvent(scriptrt::StringNew("x")));
}

TEST_F(PlatformServicesFakeTest, DictionaryEntriesGoByExactTypeAndOthersAsTheirText)
{
    auto* values = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
    int32_t count = 3;
    float tenth = 0.1f;
    bool flag = true;
    VantoEngine::Vector3 vector{1.0f, 2.0f, 3.0f};
    values->Add(scriptrt::StringNew("count"), scriptrt::BoxValue(scriptrt::ClassFor<int32_t>(), &count));
    values->Add(scriptrt::StringNew("tenth"), scriptrt::BoxValue(scriptrt::ClassFor<float>(), &tenth));
    values->Add(scriptrt::StringNew("flag"), scriptrt::BoxValue(scriptrt::ClassFor<bool>(), &flag));
    values->Add(scriptrt::StringNew("none"), nullptr);
    const auto options = VantoEngine::SendMessageOptions::DontRequireReceiver;
    values->Add(scriptrt::StringNew("option"),
                scriptrt::BoxValue(scriptrt::ClassFor<VantoEngine::SendMessageOptions>(), &options));
    values->Add(scriptrt::StringNew("where"), scriptrt::BoxValue(VantoEngine::Vector3::StaticClass(), &vector));
    EXPECT_EQ(Analytics::AnalyticsResult::Ok, Analytics::Analytics::CustomEvent(scriptrt::StringNew("e"), values));
    std::vector<std::string> sent = s_PlatformFake.analytics;
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ((std::vector<std::string>{"count=int:3", "create e", "flag=bool:true", "none=string:null",
                                        "option=string:DontRequireReceiver", "send event",
                                        "tenth=double:0.10000000000000001", "where=string:(1.0, 2.0, 3.0)"}),
              sent);
}

TEST_F(PlatformServicesFakeTest, NestedDictionaryThrowsAndSendsNothing)
{
    auto* values = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
    values->Add(scriptrt::StringNew("inner"), scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
    const std::string raised = Raised([&] { Analytics::Analytics::CustomEvent(scriptrt::StringNew("e"), values); });
    EXPECT_EQ(0u, raised.find("System.ArgumentException: Invalid type: ")) << raised;
    for (const std::string& entry : s_PlatformFake.analytics)
        EXPECT_EQ(std::string::npos, entry.find("send")) << entry;
}

TEST_F(PlatformServicesFakeTest, SingleNaNRaisesTheDecimalOverflow)
{
    Analytics::CustomEventData* data = Analytics::CustomEventData::New(scriptrt::StringNew("e"));
    EXPECT_EQ("System.OverflowException: Value was either too large or too small for a Decimal.",
              Raised([&] { data->Add(scriptrt::StringNew("x"), std::nanf("")); }));
    EXPECT_TRUE(data->Add(scriptrt::StringNew("y"), 0.1f));
    EXPECT_EQ("y=double:0.10000000000000001", s_PlatformFake.analytics.back());
    data->Dispose();
    EXPECT_EQ(nullptr, data->m_Ptr);
}

TEST_F(PlatformServicesFakeTest, TransactionPassesNullReceiptAndSignatureAsEmptyTexts)
{
    scriptrt::Decimal amount = scriptrt::Decimal::FromText("0.99");
    Analytics::Analytics::Transaction(scriptrt::StringNew("gold"), amount, scriptrt::StringNew("EUR"), nullptr, nullptr,
                                      false);
    EXPECT_EQ((std::vector<std::string>{"transaction gold 0.98999999999999999 EUR '' '' direct"}),
              s_PlatformFake.analytics);
}
// ---- Analytics tracker ---------------------------------------------------------------------------------------

struct TrackedSize
{
    SCRIPTRT_MANAGED_CLASS(TrackedSize)
    int32_t width;
    int32_t height;
    int32_t get_area() { return width * height; }
};

class TrackedInnerProbe final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TrackedInnerProbe)
public:
    float get_depth() { return 2.5f; }
    VantoEngine::Vector3 where{1.0f, 2.0f, 3.0f};
    TrackedSize size{3, 4};
};

SCRIPTRT_VALUE_TYPE(TrackedSize, "PlatformServicesFakeTests.dll", "Tracking", "TrackedSize")
{
    c.AddMethod<&TrackedSize::get_area>("get_area");
    c.AddField("width", &TrackedSize::width);
    c.AddField("height", &TrackedSize::height);
}

class TrackedProbe final : public VantoEngine::Object
{
    SCRIPTRT_MANAGED_CLASS(TrackedProbe)
public:
    String* get_title() { return scriptrt::StringNew("Captain"); }
    String* get_broken() { scriptrt::RaiseCoreException("InvalidOperationException", "getter refuses"); }
    String* get_secret() { return scriptrt::StringNew("private getter"); }
    int32_t level = 7;
    String* broken = nullptr;
    String* secret = nullptr;
    TrackedInnerProbe* inner = nullptr;
    TrackedInnerProbe* empty = nullptr;
};

SCRIPTRT_CLASS(TrackedInnerProbe, "PlatformServicesFakeTests.dll", "Tracking", "TrackedInnerProbe", ManagedObject)
{
    c.AddMethod<&TrackedInnerProbe::get_depth>("get_depth");
    c.AddField("where", &TrackedInnerProbe::where);
    c.AddField("size", &TrackedInnerProbe::size);
}

SCRIPTRT_CLASS(TrackedProbe, "PlatformServicesFakeTests.dll", "Tracking", "TrackedProbe", VantoEngine::Object)
{
    c.AddMethod<&TrackedProbe::get_title>("get_title");
    c.AddMethod<&TrackedProbe::get_broken>("get_broken");
    c.AddMethod<&TrackedProbe::get_secret>("get_secret", scriptrt::kMethodPrivate);
    c.AddField("level", &TrackedProbe::level);
    c.AddField("broken", &TrackedProbe::broken);
    c.AddField("secret", &TrackedProbe::secret);
    c.AddField("inner", &TrackedProbe::inner);
    c.AddField("empty", &TrackedProbe::empty);
}

constexpr char kNullReference[] = "System.NullReferenceException: Object reference not set to an instance of an object";

class AnalyticsTrackerFakeTest : public PlatformServicesFakeTest
{
protected:
    static TrackedProbe* Probe(bool alive = true)
    {
        auto* probe = Handle<TrackedProbe>(alive ? &s_PlatformFake : nullptr);
        probe->broken = scriptrt::StringNew("from the field");
        probe->secret = scriptrt::StringNew("public field");
        probe->inner = static_cast<TrackedInnerProbe*>(scriptrt::ObjectNew(TrackedInnerProbe::StaticClass()));
        return probe;
    }
    // As the engine makes a component: the managed constructor runs, the saved data brings the list.
    static Analytics::AnalyticsTracker* Tracker(const char* eventName, bool withList = true)
    {
        auto* tracker = Handle<Analytics::AnalyticsTracker>(&s_PlatformFake);
        ManagedObject* exception = nullptr;
        scriptrt::ObjectInit(tracker, &exception);
        EXPECT_EQ(nullptr, exception);
        tracker->set_eventName(eventName != nullptr ? scriptrt::StringNew(eventName) : nullptr);
        if (withList)
            tracker->get_trackedFields()->set_fields(scriptrt::List<Analytics::TrackedField*>::New());
        return tracker;
    }
    static Analytics::TrackedField* Track(Analytics::AnalyticsTracker* tracker, const char* name,
                                          VantoEngine::Object* target, const char* path)
    {
        Analytics::TrackedField* field = Analytics::TrackedField::New();
        field->set_parameterName(scriptrt::StringNew(name));
        field->set_target(target);
        field->set_memberPath(scriptrt::StringNew(path));
        tracker->get_trackedFields()->get_fields()->Add(field);
        return field;
    }
    // What reached the service since the last call, sorted (the map's order is not the designer's).
    static std::vector<std::string> Sent()
    {
        std::vector<std::string> sent = s_PlatformFake.analytics;
        s_PlatformFake.analytics.clear();
        std::sort(sent.begin(), sent.end());
        return sent;
    }
};

TEST_F(AnalyticsTrackerFakeTest, EachNameOfThePathIsReadAsAPublicPropertyOrElseAsAField)
{
    const struct
    {
        const char* path;
        std::string text;
    } cases[] = {
        {"level", "7"},                     // a field
        {"title", "Captain"},               // a property
        {"broken", "from the field"},       // the getter throws: the field of that name
        {"secret", "public field"},         // a private getter is not looked up
        {"inner.depth", "2.5"},             // a field, then a property of its value
        {"inner.where", "(1.0, 2.0, 3.0)"}, // a value type's text
        {"inner.where.y", "2"},             // a field of a boxed value
        {"inner.size.area", "12"},          // a property of a boxed value, called on its payload
        {"inner.size.height", "4"},
    };
    for (const auto& c : cases)
    {
        Analytics::AnalyticsTracker* tracker = Tracker("e");
        Track(tracker, "v", Probe(), c.path);
        EXPECT_EQ("nothing raised", Raised([&] { tracker->Fire(); })) << c.path;
        EXPECT_EQ((std::vector<std::string>{"create e", "send event", "v=string:" + c.text}), Sent()) << c.path;
    }
}

TEST_F(AnalyticsTrackerFakeTest, APathNamingNothingOrPassingANullRaisesNullReferenceAndSendsNothing)
{
    for (const char* path : {"nothing", "inner.nothing", "empty.depth", "", "level."})
    {
        Analytics::AnalyticsTracker* tracker = Tracker("e");
        Track(tracker, "v", Probe(), path);
        EXPECT_EQ(kNullReference, Raised([&] { tracker->Fire(); })) << path;
        EXPECT_TRUE(Sent().empty()) << path;
    }
    Analytics::AnalyticsTracker* tracker = Tracker("e");
    Track(tracker, "v", Probe(), "empty");
    EXPECT_EQ(kNullReference, Raised([&] { tracker->Fire(); })) << "a value that reads as null";
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsTrackerFakeTest, ARenamedOrReorderedNameDropsStaleKeysWhileUnchangedNamesKeepTheirs)
{
    Analytics::AnalyticsTracker* tracker = Tracker("e");
    TrackedProbe* probe = Probe();
    Analytics::TrackedField* first = Track(tracker, "level", probe, "level");
    Analytics::TrackedField* second = Track(tracker, "title", probe, "title");
    tracker->Fire();
    EXPECT_EQ((std::vector<std::string>{"create e", "level=string:7", "send event", "title=string:Captain"}), Sent());

    // Same names, the target gone: the entry from the last refresh is sent again.
    second->set_target(Probe(false));
    probe->level = 8;
    tracker->Fire();
    EXPECT_EQ((std::vector<std::string>{"create e", "level=string:8", "send event", "title=string:Captain"}), Sent());

    first->set_parameterName(scriptrt::StringNew("rank"));
    tracker->Fire();
    EXPECT_EQ((std::vector<std::string>{"create e", "rank=string:8", "send event"}), Sent());

    // The same two names in the other order hash differently, so the map starts again.
    first->set_parameterName(scriptrt::StringNew("title"));
    second->set_parameterName(scriptrt::StringNew("rank"));
    second->set_target(probe);
    second->set_memberPath(scriptrt::StringNew("level"));
    tracker->Fire();
    first->set_target(nullptr);
    tracker->Fire();
    Sent();
    scriptrt::List<Analytics::TrackedField*>* fields = tracker->get_trackedFields()->get_fields();
    fields->Clear();
    fields->Add(second);
    fields->Add(first);
    tracker->Fire();
    EXPECT_EQ((std::vector<std::string>{"create e", "rank=string:8", "send event"}), Sent());
}

TEST_F(AnalyticsTrackerFakeTest, AFixedValueIsSentWithoutATargetAndSendCurrentParametersDoesNotRefresh)
{
    Analytics::AnalyticsTracker* tracker = Tracker("e");
    Analytics::TrackedField* fixed = Track(tracker, "mode", nullptr, "nothing");
    int32_t three = 3;
    fixed->set_useFixedValue(true);
    fixed->set_fixedValue(scriptrt::BoxValue(scriptrt::ClassFor<int32_t>(), &three));
    TrackedProbe* probe = Probe();
    Track(tracker, "level", probe, "level");
    Track(tracker, "never", Probe(false), "nothing"); // a destroyed target counts as none
    tracker->Fire();
    EXPECT_EQ((std::vector<std::string>{"create e", "level=string:7", "mode=string:3", "send event"}), Sent());

    probe->level = 9;
    tracker->SendCurrentParameters();
    EXPECT_EQ((std::vector<std::string>{"create e", "level=string:7", "mode=string:3", "send event"}), Sent());
}

TEST_F(AnalyticsTrackerFakeTest, EachTriggerSendsAtItsOwnMomentOnlyAndNoneNeverDoes)
{
    using Moment = void (*)(Analytics::AnalyticsTracker*);
    const Moment moments[] = {
        [](Analytics::AnalyticsTracker* t) { t->Awake(); },
        [](Analytics::AnalyticsTracker* t) { t->Start(); },
        [](Analytics::AnalyticsTracker* t) { t->OnEnable(); },
        [](Analytics::AnalyticsTracker* t) { t->OnDisable(); },
        [](Analytics::AnalyticsTracker* t) { t->OnApplicationPause(true); },
        [](Analytics::AnalyticsTracker* t) { t->OnDestroy(); },
    };
    for (int32_t trigger = 0; trigger <= 6; ++trigger)
    {
        Analytics::AnalyticsTracker* tracker = Tracker("moment");
        tracker->set_trigger(static_cast<Analytics::TrackerTrigger>(trigger));
        for (int32_t moment = 1; moment <= 6; ++moment)
        {
            moments[moment - 1](tracker);
            const std::vector<std::string> expected = moment == trigger
                                                          ? std::vector<std::string>{"create moment", "send event"}
                                                          : std::vector<std::string>{};
            EXPECT_EQ(expected, Sent()) << "trigger " << trigger << " at moment " << moment;
        }
    }
    // The engine finds the six handlers by their message names.
    for (const char* message : {"Awake", "Start", "OnEnable", "OnDisable", "OnApplicationPause", "OnDestroy"})
        EXPECT_NE(nullptr, scriptrt::ClassGetInstanceMethod(Analytics::AnalyticsTracker::StaticClass(), message))
            << message;
}

TEST_F(AnalyticsTrackerFakeTest, AnUnsetListANullNameOrAnEmptyEventNameSendsNothing)
{
    Analytics::AnalyticsTracker* unset = Tracker("e", false);
    EXPECT_EQ(nullptr, unset->get_trackedFields()->get_fields());
    EXPECT_EQ(0, unset->get_parameters()->Count());
    EXPECT_EQ(kNullReference, Raised([&] { unset->Fire(); }));

    Analytics::AnalyticsTracker* nullName = Tracker("e");
    Track(nullName, "v", Probe(), "level")->set_parameterName(nullptr);
    EXPECT_EQ(kNullReference, Raised([&] { nullName->Fire(); }));

    Analytics::AnalyticsTracker* missingEntry = Tracker("e");
    missingEntry->get_trackedFields()->get_fields()->Add(nullptr);
    EXPECT_EQ(kNullReference, Raised([&] { missingEntry->Fire(); }));

    Analytics::AnalyticsTracker* unnamed = Tracker("");
    Track(unnamed, "v", Probe(), "level");
    EXPECT_EQ("System.ArgumentException: Cannot set custom event name to an empty or null string",
              Raised([&] { unnamed->Fire(); }));
    EXPECT_TRUE(Sent().empty());
}
} // namespace platformservicesfaketests
