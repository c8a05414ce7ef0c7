#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"

class b2BodyShape;
class b2PhysicsBody;
struct b2BodyShapeDef;
class GameObject;
class Rigidbody2D;

// The argument of "OnSetPolygon2D": point paths, each a list of points in the collider's local space.
struct Polygon2DPaths
{
    const dynamic_array<Vector2f>* paths = nullptr;
    size_t count = 0;
};

// The base of the 2D collision components. A collider owns the shapes it made on one body: that of the
// nearest live Rigidbody2D on its game object or above it, else the world's static ground body. The
// shapes are built in that body's frame, so scale, skew and the transforms between collider and body are
// baked into their vertices; the collider keeps the collider-to-body matrix of the last build and
// rebuilds only when that changes. Every shape's user data is the collider. While the game object is
// active and the component enabled it has its shapes (when its geometry is valid). Main thread only.
class Collider2D : public Behaviour
{
public:
    static constexpr float kMaximumDensity = 1000000.0f;

    explicit Collider2D(MemLabelIdentifier label);
    ~Collider2D() override;

    const TypeRecord* GetType() const override;
    // After the behaviour registered itself: a load or activation rebuilds and wakes the body.
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Shapes go silently, and the pairs the listener and the manager keep of the collider with them.
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    // "OnTransformChanged", "OnLayersChanged" and "OnSetPolygon2D" for every kind.
    static void InitializeClass();

    const Vector2f& GetOffset() const { return m_Offset; }
    // Within 0.00001 of the current offset nothing happens; otherwise stored as given and rebuilt.
    void SetOffset(const Vector2f& offset);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    float GetDensity() const { return m_Density; }
    bool GetUsedByEffector() const { return m_UsedByEffector; }
    int32_t GetMaterial() const { return m_Material; }

    // The rigid body of the shapes' body; without shapes, with `search`, the first Rigidbody2D on the game
    // object or its nearest ancestor that has one, live or not.
    Rigidbody2D* GetAttachedRigidbody(bool search) const;
    // Destroys the shapes (with exit reports when asked and enabled) and, when enabled, builds them again
    // on the nearest body but `ignored`'s.
    void Recreate(bool reportExits, const Rigidbody2D* ignored);
    void DestroyShapes(bool reportExits);
    // Friction and bounciness of the first material that resolves: the collider's, its rigid body's, the
    // settings' default; without one 0.4 and 0.
    void GetFrictionAndBounciness(float& friction, float& bounciness) const;
    // Writes the material rule's values into the shapes, without a rebuild.
    void UpdateMaterial();
    // Any shape holds the world point.
    bool OverlapPoint(const Vector2f& point) const;
    // The world z of the collider's transform: its depth for the queries.
    float GetDepth() const;

    const dynamic_array<b2BodyShape*>& GetShapes() const { return m_Shapes; }
    b2PhysicsBody* GetShapesBody() const;
    // The world went with the shapes in it: the collider holds none from now on.
    void ForgetShapes();
    const Matrix4x4f& GetShapeMatrix() const { return m_ShapeMatrix; }

    // The body the collider's shapes belong on and the collider-to-body matrix: only the z turn of a rigid
    // body's transform is removed, its scale and tilt stay in the matrix.
    b2PhysicsBody* GetBodyAndShapeMatrix(const Rigidbody2D* ignored, Matrix4x4f& matrix) const;

protected:
    // Each kind builds its shapes through AttachShapes.
    virtual void CreateShapes(const Rigidbody2D* ignored) = 0;
    virtual void FitToPolygonPaths(const Polygon2DPaths& /*paths*/) {}
    void AddToManager() override;
    void RemoveFromManager() override;
    // Makes the kind's one shape from `definition` on `body`: material, density, trigger and user data
    // filled in here. Nothing without an active game object or while disabled.
    void AttachShape(const Matrix4x4f& matrix, b2BodyShapeDef& definition, b2PhysicsBody& body);

    Vector2f m_Offset = Vector2f::zero;

private:
    friend struct Collider2DMessages;
    void TransformChanged(uint32_t changeFlags);
    void LayersChanged();
    void WakeTouchingBodies();

    int32_t m_Material = 0;
    float m_Density = 1.0f;
    bool m_IsTrigger = false;
    bool m_UsedByEffector = false;
    dynamic_array<b2BodyShape*> m_Shapes;
    Matrix4x4f m_ShapeMatrix = Matrix4x4f::identity;
    Vector3f m_BodyScale = Vector3f::zero;
};

// The Rigidbody2D of the game object, else of its nearest ancestor with one, skipping `ignored` and those
// whose game object is not active.
Rigidbody2D* FindRigidbody2D(const GameObject& gameObject, const Rigidbody2D* ignored);

// Whether n points make a polygon the 2D solver takes: 3..8 points, near duplicates welded, a hull of
// at least three points with edges and area above the solver's limits.
bool ValidatePolygonPoints(const Vector2f* points, int32_t count);
