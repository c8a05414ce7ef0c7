#pragma once

#include "Shims/AudioKit/Result.h"

// A kit call whose failure is only reported: "file(line) : Error executing call (kit text)", and the
// caller goes on with its next step. The result is handed back so that steps needing it may be skipped.
audiokit::Result ReportAudioKitResult(audiokit::Result result, const char* file, int line, const char* call);

#define AUDIOKIT_REPORT(file, call) ReportAudioKitResult((call), (file), __LINE__, #call)

// The same failure printed to the console only, as "FMOD error in file line N: code=text (N)".
audiokit::Result PrintAudioKitResult(audiokit::Result result, const char* file, int line);

#define AUDIOKIT_PRINT(file, call) PrintAudioKitResult((call), (file), __LINE__)
