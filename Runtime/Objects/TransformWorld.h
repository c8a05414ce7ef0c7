#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

struct TransformHierarchy;

// World values of a slot, evaluated from the local values of the block on every call by walking
// parent indices. Position and rotation compose the decomposed values (no shear); matrices and the
// world scale are exact products that keep shear.
Vector3f GetWorldPosition(const TransformHierarchy& hierarchy, int32_t slot);
Quaternionf GetWorldRotation(const TransformHierarchy& hierarchy, int32_t slot);
void GetWorldPositionAndRotation(const TransformHierarchy& hierarchy, int32_t slot, Vector3f& position,
                                 Quaternionf& rotation);
void GetLocalToWorldMatrix(const TransformHierarchy& hierarchy, int32_t slot, Matrix4x4f& out);
// Scale components below 1e-9 in magnitude are inverted as 1, so the result stays finite.
void GetWorldToLocalMatrix(const TransformHierarchy& hierarchy, int32_t slot, Matrix4x4f& out);
// The product of the rotation-scale matrices from the root down to the slot.
Matrix3x3f GetWorldRotationAndScale(const TransformHierarchy& hierarchy, int32_t slot);
// The world rotation-scale matrix with the world rotation taken out.
Matrix3x3f GetWorldScale(const TransformHierarchy& hierarchy, int32_t slot);
Vector3f TransformPointInHierarchy(const TransformHierarchy& hierarchy, int32_t slot, const Vector3f& point);
// Scale magnitudes are ignored; negative components mirror the direction.
Vector3f TransformDirectionInHierarchy(const TransformHierarchy& hierarchy, int32_t slot, const Vector3f& direction);
// The slot's stored type combined with its ancestors': two mirrored levels cancel.
uint32_t GetCombinedTransformType(const TransformHierarchy& hierarchy, int32_t slot);

// World values into the space of `slot` (its own local values applied last).
Vector3f InverseTransformPointRecursive(const TransformHierarchy& hierarchy, int32_t slot, const Vector3f& point);
Quaternionf InverseTransformRotationRecursive(const TransformHierarchy& hierarchy, int32_t slot,
                                              const Quaternionf& rotation);
// The mirror of a level's negative scale is applied only for ancestors (isAncestor).
Vector3f InverseTransformDirectionRecursive(const TransformHierarchy& hierarchy, int32_t slot,
                                            const Vector3f& direction, bool isAncestor);
// Both into the space of `parentSlot` in one descent from the root. No effect on the block.
void WorldToLocalPose(const TransformHierarchy& hierarchy, int32_t parentSlot, Vector3f& position,
                      Quaternionf& rotation);

// The stored rotation of all rotation setters: q / |q|, or the identity when |q|² <= 1e-30.
Quaternionf NormalizeStoredRotation(const Quaternionf& rotation);

// Stores the local values under the slot's parent that give the world position, rotation and
// rotation-scale matrix, marking the changes; no message and no queue. True when anything changed.
bool CalculateLocalTRSForNewParent(TransformHierarchy& hierarchy, int32_t slot, const Vector3f& position,
                                   const Quaternionf& rotation, const Matrix3x3f& worldRotationAndScale);
