#pragma once

struct AABB;
class GameObject;

// The world bounds of the game object's first renderer. False, with a zero box, without a renderer or
// when the bounds have no extent.
bool GetRendererWorldAABB(GameObject& gameObject, AABB& out);
AABB GetRendererWorldAABB(GameObject& gameObject);

// The renderer's local bounds carried into the space of the transform it is drawn under; colliders and
// agents size themselves from it. False, with a zero box, without a renderer or local extent.
bool GetRendererLocalAABB(GameObject& gameObject, AABB& out);
