#pragma once

// The kit's result codes. Every call answers one; 0 is success. The numbers are the ones its callers
// compare against, so they are fixed.
namespace audiokit
{
enum Result : int
{
    kOk = 0,
    kErrChannelAlloc = 10,     // every virtual channel is in use
    kErrDSPConnection = 14,    // the connection would make a cycle, or joins units of two systems
    kErrFileBad = 19,          // a file callback failed
    kErrFileCouldNotSeek = 20, // seek past the available bytes
    kErrFileEOF = 22,          // fewer bytes than asked
    kErrFileNotFound = 23,
    kErrFormat = 25, // the bytes are no format the kit decodes
    kErrInvalidFileHandle = 33,
    kErrInvalidFloat = 35,  // a parameter of a unit of the caller's own was not a number
    kErrInvalidHandle = 36, // the object was released, or the channel has ended and been reused
    kErrInvalidParam = 37,
    kErrInvalidSpeaker = 38,
    kErrMemory = 43,
    kErrNotReady = 54,
    kErrOutputInit = 60,
    kErrUninitialized = 67,
    kErrUnsupported = 80,
};

// The text of a result; "Unknown error." for codes above 95 (and below 0).
const char* ErrorString(int result);
} // namespace audiokit
