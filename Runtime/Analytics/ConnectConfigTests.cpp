/*
 * Feeds JSON text through a real ConfigSectionListeners and ConnectConfig pair and checks the
 * values that result. Most tests use ReadDocuments, which starts from defaults on each call; the
 * registration test drives the pair directly. Expected defaults are written out as literals, so
 * changing a member initialiser in the configuration records means changing them here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Analytics/ConfigSectionListeners.h"
#include "Runtime/Analytics/ConnectConfig.h"

using namespace VantoEngine::Analytics;

namespace
{
// Dispatches the documents in order to one fresh ConnectConfig and returns a copy of its final
// value, since the config itself is local. Calls share no state.
ConfigValue ReadDocuments(std::initializer_list<const char*> documents)
{
    ConfigSectionListeners listeners;
    ConnectConfig config;
    config.Register(listeners);
    // The result of Dispatch is ignored, so a list may include text that does not parse.
    for (const char* document : documents)
        listeners.Dispatch(document);
    // The config is destroyed before the listeners, being declared after them, so its pointer is
    // taken out first.
    config.Unregister(listeners);
    return config.GetValue();
}

using Delays = std::vector<int32_t>;
// Repeats the initialiser of SessionConfig::dispatchRetryInSec, for cases where the old delays
// must survive.
const Delays kDefaultDelays = {1, 2, 30, 60, 120, 300};

TEST(ConnectConfig, DocumentWithoutConnectKeepsEveryDefault)
{
    // Three ways to miss the section: known keys under another name, a root that is an array, and
    // text that ends too early. Dispatch returns true for the first, without calling the reader,
    // and false for the other two.
    const ConfigValue value = ReadDocuments({R"({"other":{"enabled":false,"protocol_version":3}})", "[1,2]", "{"});
    EXPECT_TRUE(value.enabled);
    EXPECT_EQ(-1, value.protocolVersion);
    EXPECT_EQ(0, value.ApplyProtocolVersion(0)) << "the client keeps protocol 0";
    EXPECT_EQ(3600u, value.appRunningEventTimeoutInSec);
    EXPECT_EQ(1800, value.session.resumeTimeoutInSec);
    EXPECT_EQ(kDefaultDelays, value.session.dispatchRetryInSec);
    const GroupingConfig& grouping = value.session.grouping;
    EXPECT_EQ(300u, grouping.maxNumInQueue);
    EXPECT_EQ(30u, grouping.maxNumInGroup);
    EXPECT_EQ(1u, grouping.minWaitNumInGroup);
    EXPECT_EQ(300u, grouping.maxTimeoutInSec);
    EXPECT_EQ(2592000u, grouping.archivedSessionExpiryTimeInSec);
    EXPECT_EQ(20u, grouping.maxContinuousRequest);
    EXPECT_EQ(60u, grouping.maxContinuousRequestTimeoutInSec);
}

TEST(ConnectConfig, ProtocolVersionAppliedOnlyFromZeroUp)
{
    // Zero is the lowest version that applies, so it replaces the client's 4.
    const ConfigValue zero = ReadDocuments({R"({"connect":{"protocol_version":0}})"});
    EXPECT_EQ(0, zero.protocolVersion);
    EXPECT_EQ(0, zero.ApplyProtocolVersion(4));
    // The read itself does not filter: -5 replaces the default -1, and only ApplyProtocolVersion
    // turns it down and hands back the current 0.
    const ConfigValue negative = ReadDocuments({R"({"connect":{"protocol_version":-5}})"});
    EXPECT_EQ(-5, negative.protocolVersion) << "stored";
    EXPECT_EQ(0, negative.ApplyProtocolVersion(0)) << "not applied";
}

TEST(ConnectConfig, ValuesFollowTheReaderRules)
{
    struct Case
    {
        const char* document;
        bool enabled;
        int32_t resume;
        uint32_t maxInGroup;
    };
    // The rows cover values the reader converts, such as the text "900" read as 900 and the number
    // 0 read as false, and values that must change nothing. A resume timeout of 0 counts as not
    // set. An array or string where "connect", "session" or "grouping" should be an object stops
    // ReadObject, so the 5 inside the session array is never reached and 1800 stays.
    const Case cases[] = {
        {R"({"connect":{"session":{"resume_timeout_in_sec":0}}})", true, 1800, 30},
        {R"({"connect":{"session":{"resume_timeout_in_sec":"900"}}})", true, 900, 30},
        {R"({"connect":{"enabled":"TRUE"}})", true, 1800, 30},
        {R"({"connect":{"enabled":0}})", false, 1800, 30},
        {R"({"connect":{"session":{"grouping":{"max_num_in_group":10}}}})", true, 1800, 10},
        {R"({"connect":{"session":{"grouping":[10]}}})", true, 1800, 30},
        {R"({"connect":{"session":[{"resume_timeout_in_sec":5}]}})", true, 1800, 30},
        {R"({"connect":[false]})", true, 1800, 30},
        {R"({"connect":"enabled"})", true, 1800, 30},
    };
    for (const Case& c : cases)
    {
        const ConfigValue value = ReadDocuments({c.document});
        EXPECT_EQ(c.enabled, value.enabled) << c.document;
        EXPECT_EQ(c.resume, value.session.resumeTimeoutInSec) << c.document;
        EXPECT_EQ(c.maxInGroup, value.session.grouping.maxNumInGroup) << c.document;
        // No row sets this key, so reading max_num_in_group must leave its neighbour at 300.
        EXPECT_EQ(300u, value.session.grouping.maxNumInQueue) << c.document;
    }
}

TEST(ConnectConfig, RetryDelaysKeepOnlyPositiveEntries)
{
    // Builds the text "[1,2,...,25]" and the expected list 1 to 20. All entries are positive, so
    // only the limit of 20 shortens the list.
    std::string twentyFive = "[";
    Delays firstTwenty;
    for (int i = 1; i <= 25; ++i)
    {
        twentyFive += std::to_string(i) + (i < 25 ? "," : "]");
        if (i <= 20)
            firstTwenty.push_back(i);
    }
    struct Case
    {
        std::string retry;
        Delays expected;
    };
    // Rows that leave no positive delay fall back to the defaults, while [5,0,10] closes up to 5
    // and 10. The quoted "5" is a string, not an array, so it is not read at all.
    const Case cases[] = {
        {"[0,-5,30]", {30}},
        {"[0,0]", kDefaultDelays},
        {"[-1]", kDefaultDelays},
        {"[]", kDefaultDelays},
        {"[5,0,10]", {5, 10}},
        {"\"5\"", kDefaultDelays},
        {twentyFive, firstTwenty},
        // Only the first 20 entries count, so a positive 21st does not save an all-zero head.
        {"[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7]", kDefaultDelays},
    };
    for (const Case& c : cases)
    {
        // The retry text goes in as raw JSON, and the three braces close session, connect and the
        // root.
        const std::string document = R"({"connect":{"session":{"dispatch_retry_in_sec":)" + c.retry + "}}}";
        EXPECT_EQ(c.expected, ReadDocuments({document.c_str()}).session.dispatchRetryInSec) << c.retry;
    }
}

TEST(ConnectConfig, LaterDocumentsReadOverEarlierOnes)
{
    const ConfigValue value = ReadDocuments({R"({"connect":{"app_running_event_timeout_in_sec":60,
                                                 "session":{"dispatch_retry_in_sec":[9]}}})",
                                             R"({"connect":{"protocol_version":2}})"});
    // The second document has neither key, so 60 and the single delay 9 must outlast it.
    EXPECT_EQ(60u, value.appRunningEventTimeoutInSec);
    EXPECT_EQ(Delays{9}, value.session.dispatchRetryInSec);
    EXPECT_EQ(2, value.protocolVersion);
}

TEST(ConnectConfig, EndpointsNeverComeFromADocument)
{
    const ConfigValue value = ReadDocuments(
        {R"({"connect":{"events_end_point":"https://a.invalid/v1/events","events_new_end_point":"https://b.invalid"}})"});
    // Comparing with the built-in values holds whatever they are; the two checks for empty strings
    // below hold only while the build leaves those endpoints empty.
    EXPECT_STREQ(GetBuiltInConnectEndpoints().events.c_str(), value.eventsEndPoint.c_str());
    EXPECT_STREQ(GetBuiltInConnectEndpoints().newEvents.c_str(), value.newEventsEndPoint.c_str());
    EXPECT_TRUE(value.eventsEndPoint.empty()) << "this build has nowhere to send";
    EXPECT_TRUE(value.configEndPoint.empty());
}

TEST(ConnectConfig, RegistersOnce)
{
    ConfigSectionListeners listeners;
    ConnectConfig config;
    config.Register(listeners);
    // Stops at the registered flag; a second Add would make the count 2.
    config.Register(listeners);
    EXPECT_EQ(1u, listeners.GetCount(ConnectConfig::kSectionName));
    config.Unregister(listeners);
    // Also does nothing, because the first call cleared the flag.
    config.Unregister(listeners);
    EXPECT_EQ(0u, listeners.GetCount(ConnectConfig::kSectionName));
    EXPECT_FALSE(config.IsRegistered());
    // Unregistered: a document no longer reaches the record.
    listeners.Dispatch(R"({"connect":{"enabled":false}})");
    EXPECT_TRUE(config.GetValue().enabled);
}
} // namespace
