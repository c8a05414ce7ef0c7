#include "Runtime/Physics/PhysicsFilterShader.h"

#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/ShapeFilterData.h"

namespace
{
// Continuous detection when one side's body bits meet the other side's shifted bits: a continuous body
// against static shapes, a continuous-dynamic one against static and dynamic shapes.
constexpr uint32_t kContinuousPairMask = 0x3FF3;
constexpr physkit::PairFlags kContinuousPairFlags = physkit::kPairSolveContact | physkit::kPairDetectCcdContact;
} // namespace

physkit::FilterFlags PhysicsFilterShader(physkit::FilterObjectAttributes attributes0, physkit::FilterData filterData0,
                                         physkit::FilterObjectAttributes attributes1, physkit::FilterData filterData1,
                                         physkit::PairFlags& pairFlags, const void*, uint32_t)
{
    if ((filterData0.word2 & ShapeFilterData::kCollisionsSuppressed) != 0)
        return physkit::kFilterSuppress;
    // Layers beyond the matrix (a damaged game object's) collide, and are not reported from the step's threads.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const int layer0 = static_cast<int>(filterData0.word0 & ShapeFilterData::kLayerBits);
    const int layer1 = static_cast<int>(filterData1.word0 & ShapeFilterData::kLayerBits);
    if (manager != nullptr && layer0 < PhysicsManager::kLayerCount && layer1 < PhysicsManager::kLayerCount &&
        manager->GetIgnoreCollision(layer0, layer1))
        return physkit::kFilterSuppress;
    if ((filterData1.word2 & ShapeFilterData::kCollisionsSuppressed) != 0)
        return physkit::kFilterSuppress;

    const bool trigger = ((attributes0 | attributes1) & physkit::kFilterObjectTrigger) != 0;
    pairFlags = trigger ? physkit::kPairTriggerDefault : physkit::kPairContactDefault;
    pairFlags |= ((filterData0.word0 | filterData1.word0) >> 8) & 0xFFFF;
    const uint32_t body0 = filterData0.word2;
    const uint32_t body1 = filterData1.word2;
    if ((((body0 & (body1 >> 2)) | (body1 & (body0 >> 2))) & kContinuousPairMask) != 0)
        pairFlags |= kContinuousPairFlags;
    return physkit::kFilterKeep;
}
