#pragma once

#include <cstdint>

#include "Runtime/Core/Utilities/CRC32.h"

// The record the sound core hangs on kit channels and sounds as user data. Whatever the kit hands
// back is trusted only when its tag is the CRC-32 of the owner type's text and the owner is set.
template <class T> struct SoundUserDataType;

struct SoundUserDataGeneric
{
    uint32_t tag = 0;
    void* owner = nullptr;
    const char* typeText = nullptr;

    template <class T> static uint32_t TagOf()
    {
        static const uint32_t tag = CRC32OfText(SoundUserDataType<T>::kText);
        return tag;
    }

    template <class T> void Set(T* newOwner)
    {
        tag = TagOf<T>();
        owner = newOwner;
        typeText = SoundUserDataType<T>::kText;
    }

    // The owner when the record is one of T's, else null.
    template <class T> static T* OwnerOf(const void* userData)
    {
        const auto* record = static_cast<const SoundUserDataGeneric*>(userData);
        if (record == nullptr || record->tag != TagOf<T>() || record->owner == nullptr)
            return nullptr;
        return static_cast<T*>(record->owner);
    }
};
