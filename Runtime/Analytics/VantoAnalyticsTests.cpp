/*
 * Exercises the service through its public calls, with an event ring as sink, an in-memory period
 * store and a clock the tests set by hand. Tests send events, then compare the result code, the
 * events in the ring and the stored hourly count, so a refusal has to show in all three. One test
 * uses the plain Create instead, to cover the service's own sink and its reference count.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "Runtime/Analytics/VantoAnalytics.h"

namespace
{
using namespace VantoEngine::Analytics;

// The service's clock is a plain function pointer and can carry no state, so the time lives in a
// static.
int64_t s_NowMs = 0;
int64_t TestClock()
{
    return s_NowMs;
}

class VantoAnalyticsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Reset for each test, since the static would otherwise keep the time a previous test
        // left.
        s_NowMs = 5000000;
        m_Service = VantoAnalytics::Create(m_Ring, m_Periods, &TestClock);
    }
    // Drops the only reference, freeing the service while the ring and the store it refers to
    // still exist.
    void TearDown() override { m_Service->Release(); }

    const UserCustomEvent& OnlyCustomEvent() const
    {
        EXPECT_EQ(1u, m_Ring.GetEvents().size());
        // std::get throws if the event is of another kind, which fails the test.
        return std::get<UserCustomEvent>(m_Ring.GetEvents().front());
    }

    AnalyticsEventRing m_Ring{256};
    RunCustomEventPeriodStore m_Periods;
    VantoAnalytics* m_Service = nullptr;
};

TEST_F(VantoAnalyticsTest, AcceptedEventReachesTheSinkOnceWithItsTypedValues)
{
    UserCustomEvent event("game_start");
    event.AddString("nation", "Aurelia");
    event.AddString("scenario", "Grand Campaign");
    event.AddInt32("year", 1936);
    event.AddBool("loaded", false);
    EXPECT_EQ(ResultOk, m_Service->SendCustomEvent(event));

    const UserCustomEvent& kept = OnlyCustomEvent();
    EXPECT_EQ(kept.GetName(), "game_start");
    ASSERT_EQ(4u, kept.GetParameters().size());
    EXPECT_EQ(kept.Find("nation")->text, "Aurelia");
    EXPECT_EQ(kept.Find("year")->kind, UserCustomEvent::ValueKind::Int32);
    EXPECT_EQ(kept.Find("year")->integer, 1936);
    EXPECT_EQ(kept.Find("loaded")->kind, UserCustomEvent::ValueKind::Bool);
    // Parameters appear in the order they were added, with numbers and booleans unquoted.
    EXPECT_EQ(FormatAnalyticsEventLine(m_Ring.GetEvents().front()),
              R"({"type":"custom","name":"game_start","custom_params":{"nation":"Aurelia",)"
              R"("scenario":"Grand Campaign","year":1936,"loaded":false}})");
    EXPECT_EQ(1u, m_Periods.ReadCustomEventPeriod().count);
}

TEST_F(VantoAnalyticsTest, LimitsRefuseWithTheirCodesAndCountNothing)
{
    struct Case
    {
        const char* what;
        size_t nameLength;
        int parameters;   // named "p0".."p9", "pa": 2 bytes of name and 4 of value each
        size_t textBytes; // an extra string parameter "t" with this many bytes
        int32_t expected;
    };
    // Each pair sits on both sides of one limit. For the size, the key "t" counts 1 byte, so 499
    // bytes of text make 500 and pass, while 500 make 501 and fail. Ten integers count only 10 * 6
    // = 60 bytes, so the parameter cases do not touch the size limit.
    const Case cases[] = {
        {"name of 100 bytes", 100, 0, 0, ResultOk}, {"name of 101 bytes", 101, 0, 0, ResultTooLarge},
        {"ten parameters", 4, 10, 0, ResultOk},     {"eleven parameters", 4, 11, 0, ResultTooManyParameters},
        {"500 counted bytes", 4, 0, 499, ResultOk}, {"501 counted bytes", 4, 0, 500, ResultTooLarge},
    };
    for (const Case& c : cases)
    {
        m_Ring.Clear();
        // The ring is cleared for each case but the period store is not, so the count is compared
        // with its value before the send.
        const CustomEventPeriod before = m_Periods.ReadCustomEventPeriod();
        UserCustomEvent event(std::string(c.nameLength, 'n'));
        // Indexing the literal yields a single character: i = 10 gives "pa", which keeps the keys
        // distinct and equally long.
        for (int i = 0; i < c.parameters; ++i)
            EXPECT_TRUE(event.AddInt32(std::string("p") + "0123456789a"[i], i)) << c.what;
        if (c.textBytes > 0)
            event.AddString("t", std::string(c.textBytes, 'x'));
        EXPECT_EQ(c.expected, m_Service->SendCustomEvent(event)) << c.what;
        EXPECT_EQ(c.expected == ResultOk ? 1u : 0u, m_Ring.GetEvents().size()) << c.what;
        EXPECT_EQ(before.count + (c.expected == ResultOk ? 1u : 0u), m_Periods.ReadCustomEventPeriod().count) << c.what;
    }
}

TEST_F(VantoAnalyticsTest, HourlyLimitHoldsForAFixedHourFromItsFirstEvent)
{
    const int64_t start = s_NowMs;
    for (int i = 0; i < 100; ++i)
    {
        // One event per second: the last of the hundred is sent at start + 99000 ms, well inside
        // the hour.
        s_NowMs = start + i * 1000;
        ASSERT_EQ(ResultOk, m_Service->SendCustomEventName("tick")) << i;
    }
    // One millisecond before the hour ends. The period is measured from its first event, not from
    // the latest one.
    s_NowMs = start + 3599999;
    EXPECT_EQ(ResultHourlyLimit, m_Service->SendCustomEventName("tick"));
    // The refused event must neither raise the count nor move the start of the period.
    EXPECT_EQ(100u, m_Periods.ReadCustomEventPeriod().count);
    EXPECT_EQ(start, m_Periods.ReadCustomEventPeriod().startMs);
    EXPECT_EQ(100u, m_Ring.GetEvents().size());

    // Transactions count nothing and pass the used-up limit.
    EXPECT_EQ(ResultOk, m_Service->Transaction("gems", "EUR", "", "", false, 0.99));

    // Exactly 3600000 ms after the start a new period opens, with this event as its first.
    s_NowMs = start + 3600000;
    EXPECT_EQ(ResultOk, m_Service->SendCustomEventName("tick"));
    EXPECT_EQ(1u, m_Periods.ReadCustomEventPeriod().count);
    EXPECT_EQ(s_NowMs, m_Periods.ReadCustomEventPeriod().startMs);
}

TEST_F(VantoAnalyticsTest, DisabledAndBadArgumentsAreRefusedBeforeAnythingIsKept)
{
    // Bad arguments are tried while the service is enabled, because the disabled check comes first
    // and would hide them.
    EXPECT_EQ(ResultBadArgument, m_Service->Transaction("", "EUR", "", "", false, 1.0));
    EXPECT_EQ(ResultBadArgument, m_Service->Transaction("gems", "", "", "", false, 1.0));
    m_Service->GetConfig().enabled = false;
    EXPECT_FALSE(m_Service->IsEnabled());
    EXPECT_EQ(ResultDisabled, m_Service->SendCustomEventName("x"));
    // Valid arguments, so the refusal can only come from the switch.
    EXPECT_EQ(ResultDisabled, m_Service->Transaction("gems", "EUR", "", "", false, 1.0));
    EXPECT_TRUE(m_Ring.GetEvents().empty());
    EXPECT_EQ(0u, m_Periods.ReadCustomEventPeriod().count);
}

TEST_F(VantoAnalyticsTest, TransactionLineCarriesAReceiptOnlyWhenThereIsOne)
{
    ASSERT_EQ(ResultOk, m_Service->Transaction("gems", "EUR", "", "", true, 0.5));
    // The receipt data is empty, but a signature alone is enough to produce the receipt object.
    // Its quote character checks the escaping.
    ASSERT_EQ(ResultOk, m_Service->Transaction("gold", "USD", "", "sig\"1", false, 2.0));
    const std::string bare = FormatAnalyticsEventLine(m_Ring.GetEvents()[0]);
    const std::string signedLine = FormatAnalyticsEventLine(m_Ring.GetEvents()[1]);
    EXPECT_EQ(bare.find("receipt"), std::string::npos) << bare;
    // The line is matched only up to the transaction number, which is random for each purchase.
    EXPECT_NE(bare.find(R"("productid":"gems","amount":0.5,"currency":"EUR","transactionid":)"), std::string::npos)
        << bare;
    EXPECT_NE(bare.find(R"("iap_service":true})"), std::string::npos) << bare;
    EXPECT_NE(signedLine.find(R"("receipt":{"signature":"sig\"1"}})"), std::string::npos) << signedLine;
}

TEST(VantoAnalyticsService, SharedReferencesKeepItUntilTheLastRelease)
{
    // No fixture here: this service runs on the wall clock and the connect client's period store.
    VantoAnalytics* service = VantoAnalytics::Create();
    service->Retain();
    EXPECT_EQ(2, service->GetReferenceCount());
    EXPECT_EQ(ResultOk, service->SendCustomEventName("kept"));
    // Takes the count from 2 to 1, so the service and its ring can still be read on the next line.
    service->Release();
    EXPECT_EQ(1u, service->GetLocalSink().GetRing().GetEvents().size());
    // The last reference: the service is destroyed here and must not be used afterwards.
    service->Release();
}
} // namespace

namespace
{
TEST_F(VantoAnalyticsTest, SceneEventsPassNoLimitAndSkipScenesOutsideTheBuild)
{
    // With no hourly allowance at all, the events kept below cannot have relied on one.
    m_Service->GetConfig().maxEventsPerHour = 0;
    // These values are exact in binary floating point, so the nanosecond results can be compared
    // for equality: 0.25 ms is exactly 250000 ns.
    const float timings[4] = {1.5f, 0.25f, -3.0f, 2.0f};
    m_Service->OnScenePerformance(timings, "Loading level1");
    m_Service->OnSceneLoaded("Menu", 0, 3);
    // Refused for its negative build index, and the next call for its empty name; build index 0
    // above is valid.
    m_Service->OnSceneLoaded("Streamed", -1, 3);
    m_Service->OnSceneLoaded("", 2, 3);
    // One performance record and one scene load, in the order they were sent.
    ASSERT_EQ(2u, m_Ring.GetEvents().size());
    const auto& performance = std::get<ScenePerformanceRecord>(m_Ring.GetEvents()[0]);
    EXPECT_EQ(performance.sceneName, "Loading level1");
    EXPECT_EQ(1500000u, performance.backgroundTime);
    EXPECT_EQ(250000u, performance.integrateTime);
    EXPECT_EQ(0u, performance.threadedIntegrateTime); // negative times give 0
    EXPECT_EQ(2000000u, performance.totalTime);
    EXPECT_EQ(FormatAnalyticsEventLine(m_Ring.GetEvents()[1]),
              R"({"type":"custom","name":"vanto.sceneLoad","custom_params":{"level_name":"Menu","level_num":0,)"
              R"("total_levels":3}})");
    EXPECT_EQ(0u, m_Periods.ReadCustomEventPeriod().count);

    // The switch is the one check scene events share with custom events, so the ring must stay at
    // two.
    m_Service->GetConfig().enabled = false;
    m_Service->OnScenePerformance(timings, "Loading level1");
    m_Service->OnSceneLoaded("Menu", 0, 3);
    EXPECT_EQ(2u, m_Ring.GetEvents().size());
}
} // namespace
