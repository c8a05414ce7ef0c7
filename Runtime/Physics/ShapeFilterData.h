#pragma once

#include <cstdint>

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
} // namespace ShapeFilterData
