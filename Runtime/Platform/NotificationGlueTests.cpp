/*
 * Exercises the two-way conversion between platform property-list values and managed script
 * objects, and the notification code that rests on it. Remote notifications are parsed or queued
 * and then read back as records, while local ones are made empty through a
 * LocalNotificationWrapper and changed through accessors. Conversion failures surface as managed
 * exceptions, which the fixture turns into plain message text so that a test can compare them.
 * Received notifications and the switch for the local notification class outlive a single test, so
 * whoever changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "Runtime/Platform/NotificationGlue.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using osshim::PlistValue;

// Shared ground for the tests: it starts the script runtime before managed objects are made, and
// wraps boxing, unboxing and string conversion so that expectations can be written in C++ values.
class NotificationGlue : public testing::Test
{
protected:
    // Runs before each test, so Initialize is called again and again in one process. Clearing here
    // as well as in TearDown lets a test count on index 0 being the notification it queued itself.
    void SetUp() override
    {
        scriptrt::Initialize();
        ClearReceivedNotifications();
    }
    void TearDown() override { ClearReceivedNotifications(); }

    static scriptrt::String* Managed(const char* text) { return scriptrt::StringNew(text); }
    static std::string Text(scriptrt::ManagedObject* string)
    {
        return scriptrt::StringToUTF8(static_cast<scriptrt::String*>(string));
    }
    // The class must match exactly, so reading a value also proves its width: an int boxed as 32
    // bits fails when asked for as int64_t, even if the number is the same.
    template <class T> static T Unboxed(scriptrt::ManagedObject* boxed)
    {
        EXPECT_NE(boxed, nullptr);
        EXPECT_EQ(scriptrt::ObjectGetClass(boxed), scriptrt::ClassFor<T>());
        return *static_cast<T*>(scriptrt::ObjectUnbox(boxed));
    }
    // The value is taken by copy so that there is a local whose address ValueBox can read from.
    template <class T> static scriptrt::ManagedObject* Box(T value)
    {
        return scriptrt::ValueBox(scriptrt::ClassFor<T>(), &value);
    }
    static scriptrt::Hashtable* NewHashtable()
    {
        return static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
    }
    static scriptrt::ArrayList* NewArrayList()
    {
        return static_cast<scriptrt::ArrayList*>(scriptrt::ObjectNew(scriptrt::ArrayList::StaticClass()));
    }
    // Boxes a bare 64-bit tick count under the DateTime class, which works only while a DateTime's
    // value is laid out as that one integer.
    static scriptrt::ManagedObject* NewDateTime(int64_t ticks)
    {
        return scriptrt::ValueBox(scriptrt::DateTime::StaticClass(), &ticks);
    }
    // The message of the managed exception the call raised; empty when it raised none.
    static std::string RaisedMessage(const std::function<void()>& call)
    {
        // Only managed exceptions are turned into text. Any other C++ exception passes through and
        // fails the test in the framework.
        try
        {
            call();
        }
        catch (const scriptrt::ManagedException& raised)
        {
            auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
            return scriptrt::StringToUTF8(exception->message);
        }
        // A call that raises nothing yields the empty text, so comparing with a non-empty message
        // also proves that something was raised.
        return "";
    }
};

TEST_F(NotificationGlue, RemoteNotificationsAreParsed)
{
    // One input for the "aps" key and the record fields expected from it. With nothing usable in
    // "aps" the fields are empty text, hasAction 1, badge 0 and no sound.
    struct Case
    {
        const char* name;
        PlistValue aps;
        const char* body;
        int32_t hasAction;
        int32_t badge;
        const char* sound;
    };
    PlistValue alertWithView = PlistValue::Dictionary();
    alertWithView.Set("body", PlistValue::String("Your turn"));
    // The only input here that turns hasAction to 0; a plain text alert or a missing one leaves it
    // at 1.
    alertWithView.Set("show-view", PlistValue::Bool(false));
    PlistValue plainAps = PlistValue::Dictionary();
    plainAps.Set("alert", PlistValue::String("Hello"));
    PlistValue viewAps = PlistValue::Dictionary();
    viewAps.Set("alert", alertWithView);
    viewAps.Set("badge", PlistValue::Int32(7));
    viewAps.Set("sound", PlistValue::String("ping.caf"));
    PlistValue textBadgeAps = PlistValue::Dictionary();
    // A badge sent as text is read as a number, so "12" gives 12.
    textBadgeAps.Set("badge", PlistValue::String("12"));
    PlistValue wrongKinds = PlistValue::Dictionary(); // damaged input reads as absent fields
    wrongKinds.Set("alert", PlistValue::Int32(3));
    wrongKinds.Set("sound", PlistValue::Array());
    const Case cases[] = {
        {"plain alert text", plainAps, "Hello", 1, 0, ""},
        {"alert dictionary", viewAps, "Your turn", 0, 7, "ping.caf"},
        {"badge as text", textBadgeAps, "", 1, 12, ""},
        {"aps not a dictionary", PlistValue::String("x"), "", 1, 0, ""},
        {"fields of other kinds", wrongKinds, "", 1, 0, ""},
    };
    for (const Case& c : cases)
    {
        PlistValue dictionary = PlistValue::Dictionary();
        dictionary.Set("aps", c.aps);
        const RemoteNotificationRecord record = ParseRemoteNotification(dictionary);
        EXPECT_EQ(record.alertBody, c.body) << c.name;
        EXPECT_EQ(record.hasAction, c.hasAction) << c.name;
        EXPECT_EQ(record.badgeNumber, c.badge) << c.name;
        EXPECT_EQ(record.soundName, c.sound) << c.name;
        // "aps" is the sole key of the dictionary, so nothing is left over for the user info and
        // it stays absent rather than becoming an empty dictionary.
        EXPECT_FALSE(record.userInfo.has_value()) << c.name;
    }
}

// Covers a notification without "aps": the record gets the default fields, and the user info holds
// the whole dictionary.
TEST_F(NotificationGlue, KeysOtherThanApsGoToTheUserInfo)
{
    PlistValue dictionary = PlistValue::Dictionary();
    dictionary.Set("level", PlistValue::Int32(3));
    dictionary.Set(PlistValue::Int32(9), PlistValue::String("number key")); // kept as the platform value
    QueueRemoteNotification(dictionary);

    // Fatal on purpose of order: the next line dereferences the entry at index 0, which exists
    // only if the count is right.
    ASSERT_EQ(GetRemoteNotificationCount(), 1u);
    const RemoteNotificationRecord& record = *GetRemoteNotificationAt(0);
    EXPECT_EQ(record.alertBody, "");
    EXPECT_EQ(record.hasAction, 1);
    EXPECT_EQ(record.badgeNumber, 0);
    ASSERT_TRUE(record.userInfo.has_value());
    // The number key is still there after queueing. Conversion to managed objects waits until
    // GetRemoteUserInfo is called, so that is where the bad key raises.
    EXPECT_EQ(*record.userInfo, dictionary);
    // Reading a key that is not a string back into scripts raises.
    EXPECT_EQ(RaisedMessage([&] { GetRemoteUserInfo(record); }), "Invalid key/value type.");
}

// Goes through the platform kinds one by one and checks both the managed class and the value that
// come out.
TEST_F(NotificationGlue, PlatformValuesBecomeManagedObjects)
{
    PlistValue userInfo = PlistValue::Dictionary();
    userInfo.Set("a", PlistValue::Array({PlistValue::Int32(1), PlistValue::String("x")}));
    userInfo.Set("b", PlistValue::Data({1, 2, 255}));
    // Seconds after the reference date. A tick is 100 nanoseconds, so 1.5 seconds are 15000000
    // ticks on top of kReferenceDateTicks.
    userInfo.Set("date", PlistValue::Date(1.5));
    userInfo.Set("flag", PlistValue::Bool(true));
    // Needs more than 32 bits, so a conversion that narrowed the value on its way would be
    // noticed.
    userInfo.Set("long", PlistValue::Int64(INT64_C(1) << 40));
    userInfo.Set("single", PlistValue::Float(0.25f));
    userInfo.Set("double", PlistValue::Double(-2.5));
    userInfo.Set("short", PlistValue::Number("s", 4, 0.0)); // no managed counterpart: left out
    userInfo.Set("nested", PlistValue::Dictionary());

    auto* table = static_cast<scriptrt::Hashtable*>(PlatformDictionaryToManaged(userInfo));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(scriptrt::ObjectGetClass(table), scriptrt::Hashtable::StaticClass());
    // Nine keys went in and "short" was left out, which leaves eight.
    EXPECT_EQ(table->Count(), 8);

    auto* a = static_cast<scriptrt::ArrayList*>(table->Get(Managed("a")));
    ASSERT_EQ(scriptrt::ObjectGetClass(a), scriptrt::ArrayList::StaticClass());
    ASSERT_EQ(a->Count(), 2);
    EXPECT_EQ(Unboxed<int32_t>(a->Get(0)), 1);
    EXPECT_EQ(Text(a->Get(1)), "x");
    // Binary data has no class of its own on the managed side: it arrives as an ArrayList with one
    // boxed uint8_t per byte.
    auto* b = static_cast<scriptrt::ArrayList*>(table->Get(Managed("b")));
    ASSERT_EQ(b->Count(), 3);
    EXPECT_EQ(Unboxed<uint8_t>(b->Get(0)), 1);
    EXPECT_EQ(Unboxed<uint8_t>(b->Get(2)), 255);
    EXPECT_EQ(Unboxed<scriptrt::DateTime>(table->Get(Managed("date"))).Ticks(), kReferenceDateTicks + 15000000);
    EXPECT_TRUE(Unboxed<bool>(table->Get(Managed("flag"))));
    EXPECT_EQ(Unboxed<int64_t>(table->Get(Managed("long"))), INT64_C(1) << 40);
    // 0.25 and -2.5 have exact binary forms, so comparing with plain equality is valid here and on
    // the next line.
    EXPECT_EQ(Unboxed<float>(table->Get(Managed("single"))), 0.25f);
    EXPECT_EQ(Unboxed<double>(table->Get(Managed("double"))), -2.5);
    EXPECT_EQ(table->Get(Managed("short")), nullptr);
    EXPECT_EQ(scriptrt::ObjectGetClass(table->Get(Managed("nested"))), scriptrt::Hashtable::StaticClass());
}

// The opposite direction, from managed containers and boxed values to property-list kinds.
TEST_F(NotificationGlue, ManagedObjectsBecomePlatformValues)
{
    auto* bytes = scriptrt::List<uint8_t>::New();
    for (uint8_t byte : {1, 2, 3})
        bytes->Add(byte);
    auto* mixed = NewArrayList();
    mixed->Add(Box<int32_t>(5));
    mixed->Add(nullptr); // skipped
    mixed->Add(Managed("five"));
    scriptrt::Hashtable* inner = NewHashtable();
    inner->Add(Managed("ok"), Box<bool>(true));
    scriptrt::Hashtable* table = NewHashtable();
    table->Add(Managed("bytes"), bytes);
    // An empty byte list comes out as an empty Array and not as empty Data, unlike the filled list
    // above it.
    table->Add(Managed("empty bytes"), scriptrt::List<uint8_t>::New());
    table->Add(Managed("mixed"), mixed);
    table->Add(Managed("epoch"), NewDateTime(kReferenceDateTicks));
    table->Add(Managed("later"), NewDateTime(kReferenceDateTicks + 20000000));
    table->Add(Managed("long"), Box<int64_t>(-7));
    table->Add(Managed("single"), Box<float>(1.5f));
    table->Add(Managed("double"), Box<double>(3.25));
    table->Add(Managed("inner"), inner);
    table->Add(Managed("nothing"), nullptr); // skipped

    const PlistValue converted = ManagedDictionaryToPlatform(table);
    ASSERT_EQ(converted.kind, PlistValue::Kind::Dictionary);
    // Ten entries were added and the null one was dropped, so nine remain. In the same way the
    // three-element mixed list shrinks to two.
    EXPECT_EQ(converted.entries.size(), 9u);
    EXPECT_EQ(*converted.Find("bytes"), PlistValue::Data({1, 2, 3}));
    EXPECT_EQ(*converted.Find("empty bytes"), PlistValue::Array());
    EXPECT_EQ(*converted.Find("mixed"), PlistValue::Array({PlistValue::Int32(5), PlistValue::String("five")}));
    EXPECT_EQ(*converted.Find("epoch"), PlistValue::Date(0.0));
    // 20000000 ticks past the reference date, at 10000000 ticks a second, make 2.0 seconds.
    EXPECT_EQ(*converted.Find("later"), PlistValue::Date(2.0));
    EXPECT_EQ(*converted.Find("long"), PlistValue::Int64(-7));
    EXPECT_EQ(*converted.Find("single"), PlistValue::Float(1.5f));
    EXPECT_EQ(*converted.Find("double"), PlistValue::Double(3.25));
    PlistValue expectedInner = PlistValue::Dictionary();
    expectedInner.Set("ok", PlistValue::Bool(true));
    EXPECT_EQ(*converted.Find("inner"), expectedInner);
    EXPECT_EQ(converted.Find("nothing"), nullptr);
}

// Sends a dictionary to managed objects and back by way of a local notification's user info, and
// expects equal values and kinds at the end.
TEST_F(NotificationGlue, ValuesSurviveTheRoundTrip)
{
    PlistValue userInfo = PlistValue::Dictionary();
    // The last two bytes are one non-ASCII character in UTF-8, so the text has to survive the
    // string conversion both ways.
    userInfo.Set("name", PlistValue::String("Ada \xc3\xa9"));
    userInfo.Set("level", PlistValue::Int32(-3));
    userInfo.Set("score", PlistValue::Int64(INT64_C(5000000000)));
    userInfo.Set("at", PlistValue::Date(86400.0));
    userInfo.Set("items", PlistValue::Array({PlistValue::Bool(false), PlistValue::Double(0.5)}));
    // Travels as a list of boxed bytes and has to be recognised as Data again on the way back.
    userInfo.Set("blob", PlistValue::Data({9, 8}));
    PlistValue inner = PlistValue::Dictionary();
    inner.Set("k", PlistValue::Float(2.0f));
    userInfo.Set("inner", inner);

    LocalNotificationWrapper wrapper;
    CreateLocalNotification(wrapper);
    SetNotificationUserInfo(wrapper, PlatformDictionaryToManaged(userInfo));
    ASSERT_TRUE(wrapper.notification->userInfo.has_value());
    const PlistValue& back = *wrapper.notification->userInfo;
    // A Hashtable has no order: compare entry by entry.
    ASSERT_EQ(back.entries.size(), userInfo.entries.size());
    // With the entry counts equal, finding each original entry with an equal value also rules out
    // extra ones.
    for (const osshim::PlistEntry& entry : userInfo.entries)
    {
        // Stops the test before the next line would dereference a missing entry.
        ASSERT_NE(back.Find(entry.key.text), nullptr) << entry.key.text;
        EXPECT_EQ(*back.Find(entry.key.text), entry.value) << entry.key.text;
    }
}

// Bad keys, foreign value classes, mixed byte lists and excessive nesting share one message, so
// scripts can't tell the causes apart by its text.
TEST_F(NotificationGlue, UnconvertibleValuesRaise)
{
    struct Case
    {
        const char* name;
        std::function<void()> call;
    };
    PlistValue numberKey = PlistValue::Dictionary();
    numberKey.Set(PlistValue::Int32(1), PlistValue::String("x"));
    PlistValue otherValue = PlistValue::Dictionary();
    // A default-made PlistValue is of a kind the converter refuses. This differs from the short
    // number in PlatformValuesBecomeManagedObjects, which is left out without a raise.
    otherValue.Set("x", PlistValue());
    const Case cases[] = {
        {"platform key that is not a string", [&] { PlatformDictionaryToManaged(numberKey); }},
        {"platform value of another class", [&] { PlatformDictionaryToManaged(otherValue); }},
        {"managed key that is not a string",
         []
         {
             scriptrt::Hashtable* table = NewHashtable();
             table->Add(Box<int32_t>(1), Managed("x"));
             ManagedDictionaryToPlatform(table);
         }},
        {"managed value of another class",
         []
         {
             scriptrt::Hashtable* table = NewHashtable();
             // A boxed 16-bit integer raises in this direction, while a platform short is silently
             // skipped in the other.
             table->Add(Managed("x"), Box<int16_t>(1));
             ManagedDictionaryToPlatform(table);
         }},
        {"byte list with another element",
         []
         {
             auto* list = NewArrayList();
             // A list that begins with a byte is held to bytes throughout, so the int32_t after it
             // raises. The mixed list that converts elsewhere begins with an int32_t.
             list->Add(Box<uint8_t>(1));
             list->Add(Box<int32_t>(2));
             ManagedObjectToPlatform(list);
         }},
        {"dictionary that contains itself",
         []
         {
             scriptrt::Hashtable* table = NewHashtable();
             // Following this reference would never end; the expected raise shows that the descent
             // is cut off.
             table->Add(Managed("self"), table);
             ManagedDictionaryToPlatform(table);
         }},
        {"platform value nested too deep",
         []
         {
             PlistValue deep = PlistValue::Array();
             // Each pass wraps the previous value in a new one-element array, giving 1001 arrays
             // inside one another at the end.
             for (int i = 0; i < 1000; ++i)
                 deep = PlistValue::Array({std::move(deep)});
             PlatformObjectToManaged(deep);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedMessage(c.call), "Invalid key/value type.") << c.name;
    // A raise leaves the depth count balanced: a shallow value still converts.
    EXPECT_NE(PlatformObjectToManaged(PlistValue::Array({PlistValue::Array()})), nullptr);
}

// A later token replaces the earlier one in full instead of being appended, and a null error text
// is stored as "unknown error" over the previous message.
TEST_F(NotificationGlue, RegistrationResultsAreKept)
{
    StoreDeviceToken({0xAB, 0x01});
    StoreDeviceToken({0x02});
    EXPECT_EQ(GetDeviceToken(), std::vector<uint8_t>({0x02}));
    StoreRemoteRegistrationError("no network");
    EXPECT_EQ(GetRemoteRegistrationError(), "no network");
    StoreRemoteRegistrationError(nullptr);
    EXPECT_EQ(GetRemoteRegistrationError(), "unknown error");
}

TEST_F(NotificationGlue, AccessorsWithoutAPlatformNotificationAnswerEmpty)
{
    // The switch holds for the whole process. It is turned back on right after the creation and
    // before the ASSERT, so a failing assertion that leaves the test early can't pass the setting
    // on to later tests.
    osshim::SetLocalNotificationClassAvailable(false);
    LocalNotificationWrapper wrapper;
    CreateLocalNotification(wrapper);
    osshim::SetLocalNotificationClassAvailable(true);
    ASSERT_EQ(wrapper.notification, nullptr);

    // With no platform notification behind the wrapper the setters have nowhere to store, so the
    // getters below must still give their empty answers and not the values passed here.
    SetNotificationFireDate(wrapper, 5.0);
    SetNotificationText(wrapper, NotificationText::AlertBody, "x");
    SetNotificationHasAction(wrapper, true);
    SetNotificationBadgeNumber(wrapper, 3);
    SetNotificationRepeatCalendar(wrapper, 2);
    EXPECT_EQ(GetNotificationFireDate(wrapper), 0.0);
    EXPECT_FALSE(GetNotificationText(wrapper, NotificationText::AlertBody).has_value());
    EXPECT_FALSE(GetNotificationHasAction(wrapper));
    EXPECT_EQ(GetNotificationBadgeNumber(wrapper), 0);
    EXPECT_EQ(GetNotificationUserInfo(wrapper), nullptr);
    EXPECT_EQ(GetNotificationRepeatCalendar(&wrapper), 0); // the current calendar, Gregorian
}

TEST_F(NotificationGlue, RepeatCalendarsMapToTheirNumbers)
{
    LocalNotificationWrapper wrapper;
    CreateLocalNotification(wrapper);
    // A fresh notification has no repeat calendar set and reads as number 0.
    EXPECT_EQ(GetNotificationRepeatCalendar(&wrapper), 0);
    for (int32_t number = 0; number < kCalendarCount; ++number)
    {
        SetNotificationRepeatCalendar(wrapper, number);
        EXPECT_EQ(GetNotificationRepeatCalendar(&wrapper), number);
    }
    SetNotificationRepeatCalendar(wrapper, 3);
    // Numbers outside the table are ignored, so the 3 set before stays. Resetting to the default
    // instead would read as 0 and fail.
    for (int32_t outside : {11, -1, 1000})
    {
        SetNotificationRepeatCalendar(wrapper, outside);
        EXPECT_EQ(GetNotificationRepeatCalendar(&wrapper), 3) << outside;
    }
    // The notification stores the platform's calendar identifier, not the number: 3 stands for the
    // Hebrew calendar.
    EXPECT_EQ(*wrapper.notification->repeatCalendar, osshim::kHebrewCalendar);
}

TEST_F(NotificationGlue, TimeZonesMustBeKnown)
{
    LocalNotificationWrapper wrapper;
    CreateLocalNotification(wrapper);
    EXPECT_FALSE(GetNotificationTimeZone(wrapper).has_value());
    SetNotificationTimeZone(wrapper, "UTC");
    EXPECT_EQ(*GetNotificationTimeZone(wrapper), "UTC");
    // Names with path steps or a leading slash must be refused even when they would lead to an
    // existing file: "Europe/../UTC" would resolve to a known zone, yet it is not accepted as a
    // name.
    for (const char* unknown : {"Nowhere/Atlantis", "../../../etc/passwd", "/etc/passwd", "Europe/../UTC", ""})
    {
        // Set afresh on each pass, so that an empty answer shows the unknown name cleared the zone
        // rather than that none was there.
        SetNotificationTimeZone(wrapper, "UTC");
        SetNotificationTimeZone(wrapper, unknown);
        EXPECT_FALSE(GetNotificationTimeZone(wrapper).has_value()) << unknown;
    }
    SetNotificationTimeZone(wrapper, "UTC");
    // Null clears the zone just as an unknown name does.
    SetNotificationTimeZone(wrapper, nullptr);
    EXPECT_FALSE(GetNotificationTimeZone(wrapper).has_value());
}
} // namespace
