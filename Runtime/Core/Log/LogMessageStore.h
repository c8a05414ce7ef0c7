#pragma once

// Reports a message only the first time its (text, mode, object) combination is seen. The
// seen set lives between the init and cleanup callbacks; outside that span every call
// reports. Main thread only: the set has no lock.
void ReportLogMessageOnce(const char* message, int mode, int instanceID);

// Forgets every combination seen so far, so that they report again; called when a scene
// load operation completes.
void ClearLogMessagesOnce();
