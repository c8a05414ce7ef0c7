/*
 * Feeds JSON text through real section listeners into a store and checks the typed entries, the
 * number of notifications and the effect of registering twice. A counting function stands in for
 * the scripting call, which a second test makes directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Analytics/RemoteSettingsStore.h"

using namespace VantoEngine::Analytics;

namespace
{
// File-level because the store takes a plain function pointer, which can carry no state; the test
// sets it to zero first.
int s_Notified = 0;
void CountNotification()
{
    ++s_Notified;
}

TEST(RemoteSettingsStore, APrefsSectionGivesTypedEntriesAndOneNotification)
{
    s_Notified = 0;
    ConfigSectionListeners listeners;
    RemoteSettingsStore store(&CountNotification);
    store.Register(listeners);
    store.Register(listeners);
    EXPECT_EQ(1u, listeners.GetCount("prefs"));
    // Nine members give five entries: the second "a" loses to the first, and the null, the array
    // and the object are skipped.
    ASSERT_TRUE(listeners.Dispatch(
        R"({"prefs":{"a":1,"b":2.5,"c":true,"d":"x","a":7,"big":4294967296,"n":null,"arr":[1],"o":{}}})"));
    EXPECT_EQ(1, s_Notified);
    const auto entries = store.GetEntries();
    ASSERT_EQ(5u, entries.size());
    EXPECT_EQ(RemoteSetting::kInt, entries.at("a").kind);
    EXPECT_EQ(1, entries.at("a").intValue) << "the first of duplicate names wins";
    EXPECT_EQ(RemoteSetting::kFloat, entries.at("b").kind);
    EXPECT_EQ(2.5, entries.at("b").floatValue);
    EXPECT_EQ(RemoteSetting::kBool, entries.at("c").kind);
    EXPECT_TRUE(entries.at("c").boolValue);
    EXPECT_EQ(RemoteSetting::kString, entries.at("d").kind);
    EXPECT_EQ("x", entries.at("d").text);
    EXPECT_EQ(RemoteSetting::kFloat, entries.at("big").kind);
    // Two to the power 32 is exact in a double, so plain equality holds.
    EXPECT_EQ(4294967296.0, entries.at("big").floatValue);

    // Not an object, absent, or a document that does not parse: entries kept, nobody told.
    for (const char* text : {R"({"prefs":[1,2]})", R"({"connect":{}})", R"({"prefs":{"a":)", "[]"})
    {
        SCOPED_TRACE(text);
        listeners.Dispatch(text);
        EXPECT_EQ(1, s_Notified);
        EXPECT_EQ(5u, store.GetEntries().size());
    }
    // A new section replaces every entry.
    listeners.Dispatch(R"({"prefs":{"z":false}})");
    EXPECT_EQ(2, s_Notified);
    ASSERT_EQ(1u, store.GetEntries().size());
    EXPECT_FALSE(store.GetEntries().at("z").boolValue);

    store.Unregister(listeners);
    store.Unregister(listeners);
    EXPECT_EQ(0u, listeners.GetCount("prefs"));
    listeners.Dispatch(R"({"prefs":{"q":1}})");
    EXPECT_EQ(2, s_Notified);
}

TEST(RemoteSettingsStore, TheScriptingNotificationWithoutTheClassDoesNothing)
{
    // There is nothing to compare; the test passes when the method lookup finds nothing and the
    // call simply returns.
    NotifyRemoteSettingsUpdated();
}
} // namespace
