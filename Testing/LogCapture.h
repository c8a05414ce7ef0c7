#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Records every message reported through ReportLogMessage while alive, from any thread.
// Captures nest: each message goes to every live capture. The outermost replaces the log observer
// and restores the previous one.
class LogCapture
{
public:
    struct Message
    {
        std::string text; // the message without the stack-trace part
        int line;
        int mode;
        int instanceID;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Message> Messages() const;
    size_t Count() const;
    // How many captured messages have exactly this text.
    size_t CountOf(const std::string& text) const;
    bool Contains(const std::string& text) const { return CountOf(text) != 0; }
    void Clear();

private:
    static void Observe(const char* text, int errorNum, const char* file, int line, int mode, int instanceID,
                        int identifier, int64_t extra);

    mutable std::mutex m_Mutex;
    std::vector<Message> m_Messages;
    void* m_PreviousObserver = nullptr;
    LogCapture* m_Outer = nullptr;
};
