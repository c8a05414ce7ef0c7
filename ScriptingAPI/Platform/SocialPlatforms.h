/*
 * Declares the objects through which scripts read social data, and the record layouts in which the
 * native side delivers it. Native data arrives in the plain Gc records, whose const conversion
 * methods turn it into profiles, achievements and scores; GcLeaderboard connects a native request
 * with the Leaderboard a script holds. The result classes are simple holders: their inline getters
 * hand out the stored pointers themselves, and their inline setters overwrite fields without any
 * check. Static assertions pin the record layouts, so a field can't be moved or resized on this
 * side alone.
 */
#pragma once

// VantoEngine.SocialPlatforms: the result objects scripts get from a social platform (profiles,
// achievements, scores, leaderboards), and in .GameCenter the flat records the native Game Center glue
// fills element by element, with their conversions into results.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine::SocialPlatforms
{
// Passed to the platform unchanged as 32-bit integers.
enum class UserState : int32_t
{
    // The numbers are the contract with the platform, so an extra state belongs after 4; putting
    // one in between would shift the meaning of those behind it.
    Online = 0,
    OnlineAndAway = 1,
    OnlineAndBusy = 2,
    Offline = 3,
    Playing = 4,
};
enum class UserScope : int32_t
{
    // Leaderboard starts with this scope, and with Today for the time, as both are 0.
    Global = 0,
    FriendsOnly = 1,
};
enum class TimeScope : int32_t
{
    Today = 0,
    Week = 1,
    AllTime = 2,
};
} // namespace VantoEngine::SocialPlatforms

// The namespace is closed around these lines so that the macro expands at global scope, which is
// why the enum names are fully qualified.
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::SocialPlatforms::UserState)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::SocialPlatforms::UserScope)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::SocialPlatforms::TimeScope)

namespace VantoEngine::SocialPlatforms
{
// Shared placeholder texts of fresh result objects.
inline constexpr const char* kPlaceholderUserName = "Uninitialized";
// These are C strings: a scriptrt::String has to be made from one before it can go into a field
// such as m_ID. The placeholder is the character 0, not a number.
inline constexpr const char* kPlaceholderUserID = "0";
inline constexpr const char* kPlaceholderLeaderboardID = "unkown";
inline constexpr const char* kPlaceholderAchievementID = "unknown";

// The interfaces of the results, each exposing its class's getters.
struct IUserProfile
{
    // Apart from what the macro adds, the interface structs declare no functions, so C++ code that
    // holds only an IUserProfile* can't call get_userName through it and needs the class type.
    SCRIPTRT_MANAGED_CLASS(IUserProfile)
};
struct ILocalUser
{
    SCRIPTRT_MANAGED_CLASS(ILocalUser)
};
struct IAchievement
{
    SCRIPTRT_MANAGED_CLASS(IAchievement)
};
struct IAchievementDescription
{
    SCRIPTRT_MANAGED_CLASS(IAchievementDescription)
};
struct IScore
{
    SCRIPTRT_MANAGED_CLASS(IScore)
};
struct ILeaderboard
{
    SCRIPTRT_MANAGED_CLASS(ILeaderboard)
};
struct ISocialPlatform
{
    SCRIPTRT_MANAGED_CLASS(ISocialPlatform)
};

// The scripts' callbacks: a success flag; a flag and an error text; an array of results.
class BoolCallback final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(BoolCallback)
};
class BoolStringCallback final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(BoolStringCallback)
};
class ResultsCallback final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(ResultsCallback)
};

// A start and a length, not a start and an end: Make(11, 10) gives from 11 and count 10, so it
// spans 11 to 20. Neither number is checked, and a zero or negative length is kept as given.
struct Range
{
    SCRIPTRT_MANAGED_CLASS(Range)
    int32_t from = 0;
    int32_t count = 0;
    static Range Make(int32_t first, int32_t length) { return {first, length}; }
};
// Two 32-bit integers without padding; a further or wider field stops the build here.
static_assert(sizeof(Range) == 8);

// Left open for derivation because LocalUser extends it, unlike the other result classes, which
// are final.
class UserProfile : public scriptrt::ManagedObject, public IUserProfile
{
    SCRIPTRT_MANAGED_CLASS(UserProfile)
public:
    // Defaults: placeholder name and identifier, not a friend, state 3, a new 32 x 32 texture.
    static UserProfile* New();
    static UserProfile* New(scriptrt::String* name, scriptrt::String* id, bool isFriend, UserState state,
                            Texture2D* image);
    void Construct();
    // The arguments follow the order in which the fields are declared below.
    void Construct(scriptrt::String* name, scriptrt::String* id, bool isFriend, UserState state, Texture2D* image);
    scriptrt::String* ToString();

    scriptrt::String* get_userName() { return m_UserName; }
    scriptrt::String* get_id() { return m_ID; }
    bool get_isFriend() { return m_IsFriend; }
    UserState get_state() { return m_State; }
    Texture2D* get_image() { return m_Image; }

    scriptrt::String* m_UserName = nullptr;
    scriptrt::String* m_ID = nullptr;
    bool m_IsFriend = false;
    // The initial 0 reads as Online, whereas default construction sets state 3, Offline; the two
    // differ until Construct has run.
    UserState m_State = UserState::Online;
    Texture2D* m_Image = nullptr;
};

// Declaring New and Construct here hides all the overloads of UserProfile, so the five-argument
// Construct can be called on a LocalUser only with the UserProfile:: qualifier.
class LocalUser final : public UserProfile, public ILocalUser
{
    SCRIPTRT_MANAGED_CLASS(LocalUser)
public:
    static LocalUser* New();
    void Construct();

    // Returns the stored array itself, so a caller that replaces an element changes this user's
    // friend list too.
    scriptrt::Array* get_friends() { return m_Friends; }
    bool get_authenticated() { return m_Authenticated; }
    bool get_underage() { return m_Underage; }

    scriptrt::Array* m_Friends = nullptr; // of IUserProfile
    bool m_Authenticated = false;
    bool m_Underage = false;
};

class Achievement final : public scriptrt::ManagedObject, public IAchievement
{
    SCRIPTRT_MANAGED_CLASS(Achievement)
public:
    static Achievement* New();
    static Achievement* New(scriptrt::String* id, double percent);
    static Achievement* New(scriptrt::String* id, double percent, bool completed, bool hidden,
                            scriptrt::DateTime lastReportedDate);
    void Construct();
    void Construct(scriptrt::String* id, double percent);
    // The argument order differs from the field order below: identifier and percentage come first
    // here but last among the fields. The two adjacent bools are completed, then hidden, and the
    // compiler won't notice if they are swapped.
    void Construct(scriptrt::String* id, double percent, bool completed, bool hidden,
                   scriptrt::DateTime lastReportedDate);
    scriptrt::String* ToString();

    bool get_completed() { return m_Completed; }
    bool get_hidden() { return m_Hidden; }
    scriptrt::DateTime get_lastReportedDate() { return m_LastReportedDate; }
    scriptrt::String* get_id() { return m_ID; }
    double get_percentCompleted() { return m_PercentCompleted; }
    // Stores the number as given and leaves m_Completed alone: setting 100.0 on an achievement
    // that isn't completed still leaves get_completed false.
    void set_percentCompleted(double value) { m_PercentCompleted = value; }

    bool m_Completed = false;
    bool m_Hidden = false;
    scriptrt::DateTime m_LastReportedDate;
    scriptrt::String* m_ID = nullptr;
    double m_PercentCompleted = 0.0;
};

class AchievementDescription final : public scriptrt::ManagedObject, public IAchievementDescription
{
    SCRIPTRT_MANAGED_CLASS(AchievementDescription)
public:
    static AchievementDescription* New(scriptrt::String* id, scriptrt::String* title, Texture2D* image,
                                       scriptrt::String* achievedDescription, scriptrt::String* unachievedDescription,
                                       bool hidden, int32_t points);
    void Construct(scriptrt::String* id, scriptrt::String* title, Texture2D* image,
                   scriptrt::String* achievedDescription, scriptrt::String* unachievedDescription, bool hidden,
                   int32_t points);
    scriptrt::String* ToString();

    scriptrt::String* get_title() { return m_Title; }
    Texture2D* get_image() { return m_Image; }
    // Both texts are held side by side. This class doesn't know whether the achievement has been
    // reached, which is kept in Achievement::m_Completed, so choosing between them is up to the
    // reader.
    scriptrt::String* get_achievedDescription() { return m_AchievedDescription; }
    scriptrt::String* get_unachievedDescription() { return m_UnachievedDescription; }
    bool get_hidden() { return m_Hidden; }
    int32_t get_points() { return m_Points; }
    scriptrt::String* get_id() { return m_ID; }

    scriptrt::String* m_Title = nullptr;
    Texture2D* m_Image = nullptr;
    scriptrt::String* m_AchievedDescription = nullptr;
    scriptrt::String* m_UnachievedDescription = nullptr;
    bool m_Hidden = false;
    int32_t m_Points = 0;
    scriptrt::String* m_ID = nullptr;
};

class Score final : public scriptrt::ManagedObject, public IScore
{
    SCRIPTRT_MANAGED_CLASS(Score)
public:
    // Dated now (local time), no formatted text, the placeholder user, rank -1.
    static Score* New(scriptrt::String* leaderboardID, int64_t value);
    static Score* New(scriptrt::String* leaderboardID, int64_t value, scriptrt::String* userID, scriptrt::DateTime date,
                      scriptrt::String* formattedValue, int32_t rank);
    void Construct(scriptrt::String* leaderboardID, int64_t value);
    void Construct(scriptrt::String* leaderboardID, int64_t value, scriptrt::String* userID, scriptrt::DateTime date,
                   scriptrt::String* formattedValue, int32_t rank);
    scriptrt::String* ToString();

    scriptrt::DateTime get_date() { return m_Date; }
    // The text is stored separately from m_Value, and reading it formats nothing; it is null for a
    // score made with the short form.
    scriptrt::String* get_formattedValue() { return m_FormattedValue; }
    scriptrt::String* get_userID() { return m_UserID; }
    int32_t get_rank() { return m_Rank; }
    scriptrt::String* get_leaderboardID() { return m_LeaderboardID; }
    int64_t get_value() { return m_Value; }

    scriptrt::DateTime m_Date;
    scriptrt::String* m_FormattedValue = nullptr;
    scriptrt::String* m_UserID = nullptr;
    // Signed, which the short form needs for its rank of -1.
    int32_t m_Rank = 0;
    scriptrt::String* m_LeaderboardID = nullptr;
    int64_t m_Value = 0;
};

class Leaderboard final : public scriptrt::ManagedObject, public ILeaderboard
{
    SCRIPTRT_MANAGED_CLASS(Leaderboard)
public:
    static Leaderboard* New();
    void Construct();
    // NullReferenceException when scores or the user filter is null.
    scriptrt::String* ToString();

    bool get_loading() { return m_Loading; }
    Score* get_localUserScore() { return m_LocalUserScore; }
    uint32_t get_maxRange() { return m_MaxRange; }
    scriptrt::Array* get_scores() { return m_Scores; }
    scriptrt::String* get_title() { return m_Title; }
    scriptrt::TypedArray<scriptrt::String*>* GetUserFilter() { return m_UserIDs; }
    // Keeps the caller's array rather than a copy, so later changes to its elements show through
    // GetUserFilter. Null is accepted here and only makes itself felt in ToString, which raises on
    // it.
    void SetUserFilter(scriptrt::TypedArray<scriptrt::String*>* value) { m_UserIDs = value; }
    scriptrt::String* get_id() { return m_ID; }
    void set_id(scriptrt::String* value) { m_ID = value; }
    UserScope get_userScope() { return m_UserScope; }
    void set_userScope(UserScope value) { m_UserScope = value; }
    // Returns a copy: changing its from or count has no effect on the leaderboard until it is
    // given back to set_range.
    Range get_range() { return m_Range; }
    void set_range(Range value) { m_Range = value; }
    TimeScope get_timeScope() { return m_TimeScope; }
    void set_timeScope(TimeScope value) { m_TimeScope = value; }

    bool m_Loading = false;
    Score* m_LocalUserScore = nullptr;
    // Unsigned, while Range::count is signed; comparing the two directly turns a negative count
    // into a huge number, -1 into 4294967295.
    uint32_t m_MaxRange = 0;
    scriptrt::Array* m_Scores = nullptr; // of IScore
    scriptrt::String* m_Title = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* m_UserIDs = nullptr;
    scriptrt::String* m_ID = nullptr;
    UserScope m_UserScope = UserScope::Global;
    Range m_Range;
    TimeScope m_TimeScope = TimeScope::Today;
};
} // namespace VantoEngine::SocialPlatforms

namespace VantoEngine::SocialPlatforms::GameCenter
{
struct GcUserProfileData
{
    SCRIPTRT_MANAGED_CLASS(GcUserProfileData)
    scriptrt::String* userName = nullptr;
    scriptrt::String* userID = nullptr;
    // A 32-bit integer rather than a bool, to keep the native layout; four bytes of padding follow
    // it so that the image pointer is aligned.
    int32_t isFriend = 0; // 1: a friend
    Texture2D* image = nullptr;

    UserProfile* ToUserProfile() const;
    // Stores ToUserProfile at the index; an index outside the array is logged and skipped.
    void AddToArray(scriptrt::Array** array, int32_t index) const;
};
// With 64-bit pointers: 8 + 8 + 4 + 4 of padding + 8 = 32. A build with 32-bit pointers would fail
// here.
static_assert(sizeof(GcUserProfileData) == 32);

struct GcAchievementDescriptionData
{
    SCRIPTRT_MANAGED_CLASS(GcAchievementDescriptionData)
    scriptrt::String* m_Identifier = nullptr;
    scriptrt::String* m_Title = nullptr;
    Texture2D* m_Image = nullptr;
    scriptrt::String* m_AchievedDescription = nullptr;
    scriptrt::String* m_UnachievedDescription = nullptr;
    int32_t m_Hidden = 0;
    int32_t m_Points = 0;

    AchievementDescription* ToAchievementDescription() const;
};
// Five pointers and two 32-bit integers: 40 + 8 = 48, with no padding.
static_assert(sizeof(GcAchievementDescriptionData) == 48);

struct GcAchievementData
{
    SCRIPTRT_MANAGED_CLASS(GcAchievementData)
    scriptrt::String* m_Identifier = nullptr;
    double m_PercentCompleted = 0.0;
    int32_t m_Completed = 0;
    int32_t m_Hidden = 0;
    // Being signed and 32 bits wide, it reaches to 2147483647, which is 2038-01-19 03:14:07;
    // negative values lie before 1970.
    int32_t m_LastReportedDate = 0; // seconds since 1970-01-01 00:00:00

    Achievement* ToAchievement() const;
};
// The fields end at byte 28 and the record is rounded up to 32 for its 8-byte alignment. In an
// array that rounding is the distance between elements, so it matters as much as the fields.
static_assert(sizeof(GcAchievementData) == 32);

struct GcScoreData
{
    SCRIPTRT_MANAGED_CLASS(GcScoreData)
    scriptrt::String* m_Category = nullptr;
    int64_t m_Value = 0;
    // Takes bytes 16 to 19; the pointer after it starts at 24, not 20.
    int32_t m_Date = 0; // seconds since 1970-01-01 00:00:00
    scriptrt::String* m_FormattedValue = nullptr;
    scriptrt::String* m_PlayerID = nullptr;
    int32_t m_Rank = 0;

    Score* ToScore() const;
};
static_assert(sizeof(GcScoreData) == 48 && alignof(GcScoreData) == 8);
// The size alone wouldn't reveal two fields of equal width changing places or padding that moved,
// so the offsets after the 64-bit value and after the date are pinned as well. The rank at 40 ends
// at 44, and tail padding makes up the 48.
static_assert(offsetof(GcScoreData, m_Value) == 8 && offsetof(GcScoreData, m_FormattedValue) == 24 &&
              offsetof(GcScoreData, m_Rank) == 40);

// Ties a native leaderboard request to the script-side leaderboard it serves.
class GcLeaderboard final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GcLeaderboard)
public:
    static GcLeaderboard* New(Leaderboard* board);
    // Stores the link only; m_InternalLeaderboard isn't touched.
    void Construct(Leaderboard* board) { m_GenericLeaderboard = board; }
    void Finalize() override;

    // Compares pointers, not identifiers: two Leaderboard objects with the same m_ID don't match.
    // Null matches while no leaderboard is set.
    bool Contains(Leaderboard* board) { return m_GenericLeaderboard == board; }
    // Called by the native side when a load finishes; nothing happens without a leaderboard.
    void SetScores(scriptrt::TypedArray<GcScoreData>* scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(scriptrt::String* title);

    // The range and both scopes come as plain integers, so a caller holding a Range, UserScope or
    // TimeScope must split or cast it; the fixed enum numbers, such as 1 for FriendsOnly, are what
    // then travels.
    void Internal_LoadScores(scriptrt::String* category, int32_t from, int32_t count,
                             scriptrt::TypedArray<scriptrt::String*>* userIDs, int32_t playerScope, int32_t timeScope,
                             scriptrt::ManagedObject* callback);
    bool Loading();
    void Dispose();

    // An opaque handle that must not be deleted from this side.
    void* m_InternalLeaderboard = nullptr; // the native request, owned by the native side
    Leaderboard* m_GenericLeaderboard = nullptr;
};

// 1970-01-01 00:00:00 without a kind, plus whole seconds.
scriptrt::DateTime GcEpochPlusSeconds(int32_t seconds);
} // namespace VantoEngine::SocialPlatforms::GameCenter
