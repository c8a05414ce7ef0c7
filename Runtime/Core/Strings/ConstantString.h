#pragma once

#include "Runtime/Core/Memory/MemLabel.h"

// An immutable text shared by reference. Common strings are pointed at inside the common string buffer
// and never counted; any other text lives in a heap block laid out as a 32-bit reference count, the
// 32-bit memory label and then the characters with their terminator. Copies share the text; the last
// owner frees it with its label. Copying and releasing are safe from any thread.
class ConstantString
{
public:
    // The empty common string.
    ConstantString();
    ConstantString(const char* text, MemLabelIdentifier label);
    ConstantString(const ConstantString& other);
    ConstantString& operator=(const ConstantString& other);
    ~ConstantString();

    // The common entry when the text is one, else a counted copy with the label. The text may be this
    // string's own.
    void Assign(const char* text, MemLabelIdentifier label);
    // Shares the other's text.
    void AssignFrom(const ConstantString& other);
    // Releases the text; the string becomes the empty common string.
    void Clear();

    const char* c_str() const { return m_Buffer; }
    bool empty() const { return m_Buffer[0] == '\0'; }
    // True for a text that is one of the common strings (uncounted).
    bool IsCommon() const;

private:
    void Destroy();

    const char* m_Buffer;
};
