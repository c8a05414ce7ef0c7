/*
 * Runs CheckGLErrors against a scripted GL error queue and compares its result, its log reports
 * and what it leaves queued. The fake glGetError pops codes from s_GLESErrorsQueue, while the
 * console override stores formatted lines in s_GLESErrorsConsole; both are file-wide because the
 * two hooks are free functions with no state of their own. Each case therefore refills the queue
 * and clears the console lines before the call.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <deque>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/GLESErrors.h"
#include "Testing/LogCapture.h"

namespace
{
std::deque<GLenum> s_GLESErrorsQueue;
std::vector<std::string> s_GLESErrorsConsole;

GLenum GL_APIENTRY GLESErrorsTestGetError()
{
    // An empty queue must answer GL_NO_ERROR, or CheckGLErrors would run on to its cap.
    if (s_GLESErrorsQueue.empty())
        return GL_NO_ERROR;
    const GLenum error = s_GLESErrorsQueue.front();
    s_GLESErrorsQueue.pop_front();
    return error;
}

bool GLESErrorsTestConsole(int, const char* format, va_list args)
{
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    s_GLESErrorsConsole.emplace_back(text);
    return false;
}

TEST(GLESErrors, DrainsAtMostElevenReports)
{
    ApiGLES api;
    EXPECT_TRUE(CheckGLErrors(api, "ctx", "file", 1)); // no entry point at all
    api.gl.glGetError = &GLESErrorsTestGetError;
    const ConsolePrintOverride previous = SetConsolePrintOverride(&GLESErrorsTestConsole);
    struct Case
    {
        std::vector<GLenum> queued;
        const char* context;
        bool result;
        std::vector<std::string> reports;
        // Codes still queued after the call: in the last case 12 queued less 11 reported leaves 1.
        size_t left;
    };
    const std::string invalidEnum = "ctx: GL_INVALID_ENUM: enum argument out of range";
    const Case cases[] = {
        {{}, "ctx", true, {}, 0},
        {{GL_INVALID_ENUM}, "ctx", false, {invalidEnum}, 0},
        {{0x0507}, "ctx", false, {"ctx: Unknown error"}, 0},
        {{GL_OUT_OF_MEMORY}, nullptr, false, {"GL_OUT_OF_MEMORY: Not enough memory left to execute command"}, 0},
        {std::vector<GLenum>(12, GL_INVALID_ENUM), "ctx", false, std::vector<std::string>(11, invalidEnum), 1},
    };
    for (const Case& c : cases)
    {
        s_GLESErrorsQueue.assign(c.queued.begin(), c.queued.end());
        s_GLESErrorsConsole.clear();
        // Made inside the loop, so each case reads from its own capture.
        LogCapture capture;
        EXPECT_EQ(c.result, CheckGLErrors(api, c.context, "file", 7));
        std::vector<std::string> reports;
        for (const LogCapture::Message& message : capture.Messages())
            reports.push_back(message.text);
        EXPECT_EQ(c.reports, reports);
        EXPECT_EQ(c.left, s_GLESErrorsQueue.size());
        const bool overflow = c.queued.size() > 11;
        EXPECT_EQ(overflow,
                  std::find(s_GLESErrorsConsole.begin(), s_GLESErrorsConsole.end(),
                            "GLES: error count exceeds 10, stop reporting errors\n") != s_GLESErrorsConsole.end());
    }
    // Puts back the earlier override so that later tests do not print into this one's vector.
    SetConsolePrintOverride(previous);
    s_GLESErrorsQueue.clear();
}
} // namespace
