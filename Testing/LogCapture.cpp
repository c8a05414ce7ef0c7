#include "Testing/LogCapture.h"

#include <atomic>
#include <cassert>

#include "Runtime/Core/Log/LogAssert.h"

namespace
{
std::atomic<LogCapture*> s_ActiveCapture{nullptr};
}

LogCapture::LogCapture()
{
    LogCapture* expected = nullptr;
    bool installed = s_ActiveCapture.compare_exchange_strong(expected, this);
    assert(installed && "only one LogCapture may be alive at a time");
    (void)installed;
    m_PreviousObserver = reinterpret_cast<void*>(SetLogObserver(&LogCapture::Observe));
}

LogCapture::~LogCapture()
{
    SetLogObserver(reinterpret_cast<LogObserver>(m_PreviousObserver));
    s_ActiveCapture.store(nullptr);
}

void LogCapture::Observe(const char* text, int, const char*, int line, int mode, int instanceID, int, int64_t)
{
    LogCapture* capture = s_ActiveCapture.load();
    if (capture == nullptr)
        return;
    // The observer receives the message, a newline and the (here always empty) stripped trace.
    std::string message(text);
    if (!message.empty() && message.back() == '\n')
        message.pop_back();
    std::lock_guard<std::mutex> lock(capture->m_Mutex);
    capture->m_Messages.push_back({std::move(message), line, mode, instanceID});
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
