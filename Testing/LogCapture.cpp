#include "Testing/LogCapture.h"

#include <cassert>

#include "Runtime/Core/Log/LogAssert.h"

namespace
{
// The live captures, innermost last: a fixture's quiet step inside a test that captures reports
// each message to both, so the test's own capture keeps seeing what happens after the step.
std::mutex s_ChainMutex;
LogCapture* s_Innermost = nullptr;
} // namespace

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> chain(s_ChainMutex);
    m_Outer = s_Innermost;
    s_Innermost = this;
    if (m_Outer == nullptr)
        m_PreviousObserver = reinterpret_cast<void*>(SetLogObserver(&LogCapture::Observe));
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> chain(s_ChainMutex);
    assert(s_Innermost == this && "captures end in the reverse order of their start");
    s_Innermost = m_Outer;
    if (m_Outer == nullptr)
        SetLogObserver(reinterpret_cast<LogObserver>(m_PreviousObserver));
}

void LogCapture::Observe(const char* text, int, const char*, int line, int mode, int instanceID, int, int64_t)
{
    // The observer receives the message, a newline and the (here always empty) stripped trace.
    std::string message(text);
    if (!message.empty() && message.back() == '\n')
        message.pop_back();
    std::lock_guard<std::mutex> chain(s_ChainMutex);
    for (LogCapture* capture = s_Innermost; capture != nullptr; capture = capture->m_Outer)
    {
        std::lock_guard<std::mutex> lock(capture->m_Mutex);
        capture->m_Messages.push_back({message, line, mode, instanceID});
    }
}

std::vector<LogCapture::Message> LogCapture::Messages() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Messages;
}

size_t LogCapture::Count() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Messages.size();
}

size_t LogCapture::CountOf(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    size_t count = 0;
    for (const Message& message : m_Messages)
        count += message.text == text ? 1 : 0;
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Messages.clear();
}
