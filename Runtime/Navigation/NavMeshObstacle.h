#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"

struct CarveShape;
class Transform;

// A capsule or box that agents avoid. While added to the managers it is in the navigation manager's
// obstacle list; each frame the manager hands it to the crowd while it moves, and to the carver, which cuts
// it out of the mesh, while it carves and stands still. Main thread only.
class NavMeshObstacle final : public Behaviour
{
public:
    enum Shape : int32_t
    {
        kCapsule = 0,
        kBox = 1,
    };
    // What changed since the last snapshot.
    enum ChangeFlags : int32_t
    {
        kMoved = 1,
        kTurned = 2,
        kRescaled = 4,
        kRecompute = 8,
    };

    explicit NavMeshObstacle(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    static void InitializeClass();

    // The setters clamp and make the carve shape be recomputed.
    int32_t GetShape() const { return m_Shape; }
    void SetShape(int32_t shape);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Capsule: x the radius, y the half height; box: the half sizes.
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    bool GetCarving() const { return m_Carve; }
    void SetCarving(bool carve);
    bool GetCarveOnlyStationary() const { return m_CarveOnlyStationary; }
    void SetCarveOnlyStationary(bool onlyStationary);
    float GetMoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float threshold);
    float GetTimeToStationary() const { return m_TimeToStationary; }
    void SetTimeToStationary(float seconds);
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const Vector3f& velocity) { m_Velocity = velocity; }

    // The size under the absolute lossy scale; a capsule's radius takes the larger of the x and z scales.
    Vector3f GetScaledSize() const;
    // The world point of the centre and the world axes (columns of the world rotation).
    void GetWorldFrame(Vector3f& outCenter, Vector3f outAxes[3]) const;
    void ComputeCarveShape(CarveShape& outShape) const;
    // Once a frame from the manager's obstacle slot: raises the carve version when the shape must be cut
    // anew and, for an obstacle that carves only while stationary, tracks whether it moves.
    void UpdateCarveState(float dt);

    bool IsMoving() const { return m_Moving != 0; }
    uint32_t GetCarveVersion() const { return m_CarveVersion; }
    int32_t GetChangeFlags() const { return m_ChangeFlags; }
    int32_t& ManagerIndex() { return m_ManagerIndex; }
    int32_t GetManagerIndex() const { return m_ManagerIndex; }

private:
    void AddToManager() override;
    void RemoveFromManager() override;
    const Transform& GetTransform() const;
    bool HasMovedMoreThan(float distance) const;
    void TakeSnapshot();
    static void TransformChanged(Object* receiver, int messageID, const MessageData& data);

    int32_t m_Shape;
    Vector3f m_Center;
    Vector3f m_Size;
    bool m_Carve;
    bool m_CarveOnlyStationary;
    float m_MoveThreshold;
    float m_TimeToStationary;

    int32_t m_ManagerIndex = -1;
    Vector3f m_Velocity{0.0f, 0.0f, 0.0f};
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_LastRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f m_LastScale{1.0f, 1.0f, 1.0f};
    float m_LastExtent = 0.0f;
    int32_t m_ChangeFlags = kRecompute;
    int32_t m_Moving = 0;
    float m_RestTime = 0.0f;
    uint32_t m_CarveVersion = 0;
};
