/*
 * Turns a result code into fixed English text. Codes named in the switch get their own sentence,
 * other codes from 0 to 95 share a general one, and the rest count as unknown. The texts are
 * string literals, so they stay valid for the whole run and the caller must not free them.
 */
#include "Shims/AudioKit/Result.h"

const char* audiokit::ErrorString(int result)
{
    switch (result)
    {
    case kOk:
        return "No errors.";
    case kErrChannelAlloc:
        return "Every channel is in use; no channel could be allocated.";
    case kErrDSPConnection:
        return "The effect units cannot be connected that way.";
    case kErrFileBad:
        return "Error reading or closing the file.";
    case kErrFileCouldNotSeek:
        return "The file could not be seeked to that position.";
    case kErrFileEOF:
        return "End of file reached while reading.";
    case kErrFileNotFound:
        return "File not found.";
    case kErrFormat:
        return "Unsupported sound format.";
    case kErrInvalidFileHandle:
        return "The file handle is not valid.";
    case kErrInvalidFloat:
        return "A value passed as a float was not a number.";
    case kErrInvalidHandle:
        return "The object handle is not valid (released or ended).";
    case kErrInvalidParam:
        return "An invalid parameter was passed.";
    case kErrInvalidSpeaker:
        return "The speaker mode is not valid for this output.";
    case kErrMemory:
        return "Not enough memory.";
    case kErrNotReady:
        return "The sound or stream is not ready yet.";
    case kErrOutputInit:
        return "The output device could not be initialised.";
    case kErrUninitialized:
        return "The system is not initialised.";
    case kErrUnsupported:
        return "The operation is not supported by this build.";
    default:
        break;
    }
    // Reached by codes that have no case: 11 gives the general text, while -1 and 96 give the
    // unknown one. A new code above 95 needs its own case, or it is reported as unknown.
    if (result < 0 || result > 95)
        return "Unknown error.";
    return "Audio kit error.";
}
