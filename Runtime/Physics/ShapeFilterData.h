#pragma once

#include <cstdint>

#include "Runtime/Objects/Component.h"

// The words of a shape's filter data as colliders write them and the filter shader and the queries read
// them. Word 0 (simulation and query data alike): the layer in bits 0-7, the pair flags the collider asks
// for in bits 8-23. Word 2 of the simulation data: the actor kind, the body's continuous detection and
// whether the shape's collisions are switched off.
namespace ShapeFilterData
{
inline constexpr uint32_t kLayerBits = 0xFF;
// Contact reports (found, persists, lost and their points) and without the persists report, shifted left
// by 8 into word 0.
inline constexpr uint32_t kReportContactsAndStay = 0x21C00;
inline constexpr uint32_t kReportContacts = 0x21400;
inline constexpr uint32_t kStaticActor = 1;
inline constexpr uint32_t kDynamicActor = 2;
inline constexpr uint32_t kContinuous = 4;
inline constexpr uint32_t kContinuousDynamic = 12;
inline constexpr uint32_t kCollisionsSuppressed = 0x10;

// The report bits of word 0 for the collision messages a game object's components handle (the
// supported-message mask of the collider's and the body's game objects together).
inline constexpr uint32_t ContactReportRequest(int32_t supportedMessages)
{
    if ((supportedMessages & kHasCollisionStay) != 0)
        return kReportContactsAndStay;
    if ((supportedMessages & kHasCollisionEnterExit) != 0)
        return kReportContacts;
    return 0;
}
} // namespace ShapeFilterData
