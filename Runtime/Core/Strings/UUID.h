#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

constexpr int kUUIDByteCount = 16;

// A new random (version 4) UUID.
void CreateUUID(uint8_t (&out)[kUUIDByteCount]);

// The 16 bytes are read as four little-endian 32-bit words; each word gives eight digits
// from its least significant nibble up, so the bytes 01 02 03 04 give "10203040".
void UUIDToHexChars(const uint8_t (&uuid)[kUUIDByteCount], char (&out)[2 * kUUIDByteCount]);
EngineString UUIDToString(const uint8_t (&uuid)[kUUIDByteCount]);
