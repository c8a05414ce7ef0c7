// The logger's filter and texts, and the Debug facade routed through the default logger to the
// engine's log (a fake Internal_Log).

#include <gtest/gtest.h>

#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace loggerfaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptrt::ManagedObject;
using scriptrt::String;
using VantoEngine::Debug;
using VantoEngine::LogType;
using VantoEngine::ObjectArray;

// What a handler was handed (engine memory; the objects stay alive on the test's stack).
struct LoggerHandlerCall
{
    int32_t logType = -1; // -1: LogException
    ManagedObject* context = nullptr;
    std::string format;
    // The array object itself, kept beside its joined texts so that a test can check identity and
    // not only equal content.
    ObjectArray* args = nullptr;
    std::string argsText; // the arguments' texts, joined with '|'
    ManagedObject* exception = nullptr;
};
// Shared by the handlers of this class, so a test reads the calls without holding a typed pointer
// to the handler. The fixture empties it before and after each test, and indexes below count from
// that empty state.
std::vector<LoggerHandlerCall> s_LoggerHandlerCalls;

// A handler written by script code: implements ILogHandler and records.
class RecordingLogHandler final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RecordingLogHandler)
public:
    // The arguments are cast to String without a check, so this recorder suits only calls whose
    // array holds strings. A boxed number handed over directly would be misread here.
    void LogFormat(LogType logType, VantoEngine::Object* context, String* format, ObjectArray* args)
    {
        LoggerHandlerCall call{
            static_cast<int32_t>(logType), context, scriptrt::StringToUTF8(format), args, {}, nullptr};
        // A null array leaves the text empty. The separator goes before every element but the
        // first, so "tag" and "said" give "tag|said".
        for (size_t i = 0; args != nullptr && i < args->Length(); ++i)
            call.argsText += (i > 0 ? "|" : "") + scriptrt::StringToUTF8(static_cast<String*>((*args)[i]));
        s_LoggerHandlerCalls.push_back(call);
    }
    void LogException(scriptrt::Exception* exception, VantoEngine::Object* context)
    {
        s_LoggerHandlerCalls.push_back({-1, context, {}, nullptr, {}, exception});
    }
};
SCRIPTRT_CLASS(RecordingLogHandler, "LoggerFakeTests.dll", "Logging", "RecordingLogHandler", ManagedObject)
{
    // Declaring the interface is what lets the logger call this class as its handler. The last
    // test shows an object without it ending in InvalidCastException.
    c.Interface(VantoEngine::ILogHandler::StaticClass());
    c.AddMethod<&RecordingLogHandler::LogFormat>("LogFormat");
    c.AddMethod<&RecordingLogHandler::LogException>("LogException");
}

class LoggerFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the handler and logger objects are created.
        ScriptingApiFakeTest::SetUp();
        s_LoggerHandlerCalls.clear();
        logger = VantoEngine::Logger::New(scriptrt::ObjectNew(RecordingLogHandler::StaticClass()));
    }
    void TearDown() override
    {
        s_LoggerHandlerCalls.clear();
        ScriptingApiFakeTest::TearDown();
    }
    // Builds the exception object without raising it, so a test can pass it on as plain data.
    static scriptrt::Exception* Error(const char* message)
    {
        return static_cast<scriptrt::Exception*>(scriptrt::ExceptionFromNameMessage(
            scriptrt::GetCoreLibraryImage(), "System", "InvalidOperationException", message));
    }

    VantoEngine::Logger* logger = nullptr;
};

// Which calls reach the handler, per filter and switch.
TEST_F(LoggerFakeTest, FilterTable)
{
    struct Case
    {
        bool enabled;
        int32_t filter;
        const char* reached; // e: error, w: warning, l: log, x: exception
    };
    // A message passes when its type's number is not above the filter: error is 0, warning 2, log
    // 3. Filter 2 therefore stops only the log, and filter 0 leaves just the error. Exceptions
    // ignore the number, as the row with -1 shows, but the enabled switch stops them too.
    const Case cases[] = {
        {true, 3, "ewlx"}, {true, 2, "ewx"}, {true, 0, "ex"}, {true, -1, "x"},
        {true, 4, "ewlx"}, {false, 3, ""},   {false, 0, ""},
    };
    String* tag = scriptrt::StringNew("Tag");
    for (const Case& test : cases)
    {
        logger->logEnabled = test.enabled;
        logger->filterLogType = static_cast<LogType>(test.filter);
        // The rows share one logger and one list, so without this a row would also count the calls
        // of the rows before it.
        s_LoggerHandlerCalls.clear();
        logger->LogError(tag, scriptrt::StringNew("e"));
        logger->LogWarning(tag, scriptrt::StringNew("w"));
        logger->Log(scriptrt::StringNew("l"));
        logger->LogException(Error("x"), nullptr);
        std::string reached;
        // Rebuilds the letters in call order. "Tag|e" is cut after the separator and gives "e".
        // The untagged "l" has no separator, so find returns npos, npos + 1 wraps to 0 and the
        // whole text is kept.
        for (const LoggerHandlerCall& call : s_LoggerHandlerCalls)
            reached += call.logType < 0 ? "x" : call.argsText.substr(call.argsText.find('|') + 1);
        EXPECT_EQ(test.reached, reached) << "enabled " << test.enabled << " filter " << test.filter;
    }
}

TEST_F(LoggerFakeTest, TextsAndArgumentsReachTheHandler)
{
    // A null message is the fixed null text; a message object is its own ToString.
    logger->Log(LogType::Warning, nullptr);
    int32_t number = 12;
    logger->Log(LogType::Log, scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &number));
    logger->Log(scriptrt::StringNew("tag"), scriptrt::StringNew("said"));
    // An ASSERT and not an EXPECT, because the lines below index into the list and must not run if
    // a call is absent.
    ASSERT_EQ(3u, s_LoggerHandlerCalls.size());
    EXPECT_EQ(2, s_LoggerHandlerCalls[0].logType);
    EXPECT_EQ(VantoEngine::kLoggerMessageFormat, s_LoggerHandlerCalls[0].format);
    EXPECT_EQ(VantoEngine::kLoggerNullMessage, s_LoggerHandlerCalls[0].argsText);
    EXPECT_EQ("12", s_LoggerHandlerCalls[1].argsText);
    EXPECT_EQ(VantoEngine::kLoggerTagFormat, s_LoggerHandlerCalls[2].format);
    EXPECT_EQ("tag|said", s_LoggerHandlerCalls[2].argsText);

    // LogFormat hands over the caller's format and array objects unchanged.
    ObjectArray* args = scriptrt::NewArray<ManagedObject*>(1);
    (*args)[0] = scriptrt::StringNew("x");
    logger->LogFormat(LogType::Error, scriptrt::StringNew("{0}!"), args);
    ASSERT_EQ(4u, s_LoggerHandlerCalls.size());
    EXPECT_EQ(args, s_LoggerHandlerCalls[3].args);
    EXPECT_EQ("{0}!", s_LoggerHandlerCalls[3].format);
}

TEST_F(LoggerFakeTest, ANullHandlerRaisesOnlyForAMessageThatPasses)
{
    // With the filter at Error, the plain log is stopped before the handler is needed, so it must
    // return quietly. The error passes the filter and only then meets the null handler.
    logger->logHandler = nullptr;
    logger->filterLogType = LogType::Error;
    logger->Log(scriptrt::StringNew("filtered out"));
    EXPECT_NE(std::string::npos,
              scriptingapitests::Raised([&] { logger->LogError(scriptrt::StringNew("t"), scriptrt::StringNew("m")); })
                  .find("NullReferenceException"));
}

// The facade, through the default logger and the debug log handler, to the engine's log.
TEST_F(LoggerFakeTest, DebugReachesTheEnginesLogThroughTheDefaultLogger)
{
    auto* defaultLogger = static_cast<VantoEngine::Logger*>(Debug::get_logger());
    // The cast above is unchecked, so the class is verified before any member of the logger is
    // used.
    ASSERT_EQ(VantoEngine::Logger::StaticClass(), defaultLogger->GetClass());
    EXPECT_EQ(defaultLogger, Debug::get_logger());
    EXPECT_EQ(VantoEngine::DebugLogHandler::StaticClass(), defaultLogger->logHandler->GetClass());

    auto* context = Handle<VantoEngine::Object>();
    ObjectArray* args = scriptrt::NewArray<ManagedObject*>(2);
    (*args)[0] = scriptrt::StringNew("a");
    // 1.25 is exact in binary, so F1 meets a true tie. The expected "1.3" pins rounding away from
    // zero, where round-half-to-even would give 1.2.
    float value = 1.25f;
    (*args)[1] = scriptrt::ValueBox(scriptrt::ClassFor<float>(), &value);
    Debug::Log(nullptr);
    Debug::LogWarning(scriptrt::StringNew("careful"), context);
    Debug::LogErrorFormat(context, scriptrt::StringNew("{0}={1:F1}"), args);
    // The same array serves a format that uses only its first argument. The width 3 pads "a" on
    // the left, giving "[  a]".
    Debug::LogFormat(scriptrt::StringNew("[{0,3}]"), args);
    scriptrt::Exception* error = Error("broken");
    Debug::LogException(error);
    // The five facade calls above leave one entry each, in call order, so index 0 is the null
    // message and index 4 the exception.
    ASSERT_EQ(5u, s_FakeEngine.logs.size());
    EXPECT_EQ(3, s_FakeEngine.logs[0].logType);
    EXPECT_EQ(VantoEngine::kLoggerNullMessage, s_FakeEngine.logs[0].text);
    EXPECT_EQ(nullptr, s_FakeEngine.logs[0].context);
    EXPECT_EQ(2, s_FakeEngine.logs[1].logType);
    EXPECT_EQ(context, s_FakeEngine.logs[1].context);
    EXPECT_EQ(0, s_FakeEngine.logs[2].logType);
    EXPECT_EQ("a=1.3", s_FakeEngine.logs[2].text);
    EXPECT_EQ(context, s_FakeEngine.logs[2].context);
    EXPECT_EQ("[  a]", s_FakeEngine.logs[3].text);
    EXPECT_EQ(error, s_FakeEngine.logs[4].exception);
    EXPECT_EQ(nullptr, s_FakeEngine.logs[4].context);

    // The facade's filter is the logger's; a format item without argument never reaches the engine.
    defaultLogger->filterLogType = LogType::Warning;
    Debug::Log(scriptrt::StringNew("dropped"));
    EXPECT_EQ(5u, s_FakeEngine.logs.size());
    // The array holds items 0 and 1, so "{2}" has no argument. The call is a warning because it
    // must pass the filter just set: a filtered message would not be formatted and nothing would
    // be raised.
    EXPECT_NE(std::string::npos,
              scriptingapitests::Raised([&] { Debug::LogWarningFormat(scriptrt::StringNew("{2}"), args); })
                  .find("FormatException"));
    EXPECT_EQ(5u, s_FakeEngine.logs.size());
    // get_logger returns the same object on each call, so a narrowed filter would stay in force
    // for later calls.
    defaultLogger->filterLogType = LogType::Log;
}

TEST_F(LoggerFakeTest, AScriptHandlerSwappedInReceivesTheFacadesCalls)
{
    auto* defaultLogger = static_cast<VantoEngine::Logger*>(Debug::get_logger());
    ManagedObject* original = defaultLogger->logHandler;
    defaultLogger->logHandler = scriptrt::ObjectNew(RecordingLogHandler::StaticClass());
    Debug::LogError(scriptrt::StringNew("to the script"));
    // Put back before the first ASSERT, which leaves the test function when it fails and would
    // otherwise leave the recorder in the default logger.
    defaultLogger->logHandler = original;
    ASSERT_EQ(1u, s_LoggerHandlerCalls.size());
    EXPECT_EQ(0, s_LoggerHandlerCalls[0].logType);
    EXPECT_EQ("to the script", s_LoggerHandlerCalls[0].argsText);
    // The handler replaces the route to the engine and does not add a second one.
    EXPECT_TRUE(s_FakeEngine.logs.empty());

    // An object that is no log handler: the runtime's invalid-cast error.
    defaultLogger->logHandler = scriptrt::StringNew("not a handler");
    EXPECT_NE(std::string::npos,
              scriptingapitests::Raised([&] { Debug::Log(scriptrt::StringNew("m")); }).find("InvalidCastException"));
    defaultLogger->logHandler = original;
}
} // namespace loggerfaketests
