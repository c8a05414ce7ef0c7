/*
 * Turns a failed kit result into a message, either an engine error or a console line, and stays
 * silent on success; callers can wrap a call in place because its result passes through.
 */
#include "Runtime/Audio/AudioKitReport.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"

audiokit::Result ReportAudioKitResult(audiokit::Result result, const char* file, int line, const char* call)
{
    if (result != audiokit::kOk)
        ErrorString(
            Format("%s(%d) : Error executing %s (%s)", file, line, call, audiokit::ErrorString(result)).c_str());
    return result;
}

audiokit::Result PrintAudioKitResult(audiokit::Result result, const char* file, int line)
{
    if (result != audiokit::kOk)
        PrintfConsole("FMOD error in %s line %d: code=%s (%d)\n", file, line, audiokit::ErrorString(result),
                      int(result));
    return result;
}
