#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Navigation/Carving/CarveShape.h"

enum CarveStatus
{
    kCarveCarved = 0,
    kCarveRestoreSource = 1,
    kCarveFailed = 2,
};

// The source tile block with the shapes' footprints cut out, as a new block from navAlloc (null and 0 when
// no polygon is left or it cannot be allocated). Reads only its arguments; shapes must come sorted so the
// same obstacles give the same bytes.
int CarveTile(uint8_t** outData, int* outSize, const uint8_t* sourceData, int shapeCount, const CarveShape* shapes,
              float clearanceHeight, float clearanceRadius, float tileSize);

// The convex prism over the points' outline grown by the clearance radius, reaching the clearance height
// below the lowest point; points and planes are tile-local. False for an outline of fewer than 3 points.
bool BuildCarveHull(dynamic_array<Plane>& planes, const CarveShape& shape, const Vector3f& tileCenter,
                    const Vector3f* points, int count, float clearanceHeight, float clearanceRadius);

constexpr int kCapsuleCarvePoints = 34;
void CapsuleCarvePoints(const CarveShape& shape, const Vector3f& tileCenter, Vector3f* outPoints);
