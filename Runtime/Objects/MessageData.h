#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

struct TypeRecord;

// What a sender passes with a message: the value's type (null for none), the value itself
// (an int32, float or bool in the low bytes, or an object pointer) and, for "NovaObject"
// data, the managed object.
struct MessageData
{
    const TypeRecord* type = nullptr;
    uint64_t value = 0;
    void* scriptingObject = nullptr;

    MessageData() = default;

    template <class T> MessageData(T data, const TypeRecord* dataType) : type(dataType) { SetData(data, dataType); }

    template <class T> void SetData(T data, const TypeRecord* dataType)
    {
        static_assert(sizeof(T) <= sizeof(value) && std::is_trivially_copyable_v<T>, "message data is 8 bytes");
        type = dataType;
        value = 0;
        std::memcpy(&value, &data, sizeof(T));
    }

    template <class T> T GetData() const
    {
        static_assert(sizeof(T) <= sizeof(value) && std::is_trivially_copyable_v<T>, "message data is 8 bytes");
        T data;
        std::memcpy(&data, &value, sizeof(T));
        return data;
    }
};
