#pragma once

// Recognises the texts of the common string buffer; answers with the buffer's own copy, so a common
// text has one address engine-wide. Built on first use, read-only afterwards (safe from any thread).
class CommonStringRegistry
{
public:
    // The entry of the common buffer equal to text, else null (also for null). A pointer into the buffer
    // is answered unchanged.
    static const char* Find(const char* text);
};
