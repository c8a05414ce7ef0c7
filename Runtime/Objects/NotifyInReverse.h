#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"

class Object;
struct MessageData;
class MessageIdentifier;

// Sends `message` to every object of `list` that handles it, from the last entry to the
// first. Receivers may remove entries while the walk runs: after each call the walk goes on
// below both the entry it just visited and the list's new end, so no entry is visited twice
// and none past the end. Null entries are skipped. Main thread only.
void NotifyInReverse(const dynamic_array<Object*>& list, const MessageIdentifier& message, const MessageData& data);
