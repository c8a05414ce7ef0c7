/*
 * Formats data texts without letting a managed exception out, and words the log line from the
 * failure message that formatting leaves behind.
 */
#include "Game/Data/Text/GameTextFormat.h"

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
scriptrt::String* FormatGameText(scriptrt::String* format, const scriptrt::Array* arguments, std::string& failure)
{
    // Cleared first, so a string the caller reuses carries no old message past a success or a null
    // format.
    failure.clear();
    if (format == nullptr)
        return scriptrt::StringNew("");
    try
    {
        return scriptrt::FormatComposite(format, arguments);
    }
    catch (const scriptrt::ManagedException& error)
    {
        // A thrown object that is no Exception, or has no message, is reported as kFormatBadInput.
        auto* exception = dynamic_cast<scriptrt::Exception*>(error.Object());
        failure = exception != nullptr && exception->GetMessage() != nullptr
                      ? scriptrt::StringToUTF8(exception->GetMessage())
                      : std::string(scriptrt::kFormatBadInput);
        return format;
    }
}

std::string UnformattableTextLine(const char* what, scriptrt::String* format, const std::string& failure)
{
    return std::string(what) + " \"" + (format != nullptr ? scriptrt::StringToUTF8(format) : std::string()) +
           "\" cannot be formatted and is shown as it stands: " + failure;
}
} // namespace Game
