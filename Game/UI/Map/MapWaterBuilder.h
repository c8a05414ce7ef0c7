#pragma once

// The map's sea as water: an object on the water layer, just under the provinces and above the ground tiles, with
// the water material controller (at the display settings' water detail), the mirror renderer and the vertex-wave
// switch, and one water tile per square of the map's rectangle widened by the twin band each side. Made asleep.

#include <cstdint>

namespace VantoEngine
{
class GameObject;
class Material;
class Mesh;
} // namespace VantoEngine

namespace Game::Authoring
{
struct SeaObjects
{
    VantoEngine::GameObject* sea = nullptr;
    VantoEngine::Mesh* tileMesh = nullptr; // shared by the tiles
    int32_t tiles = 0;
};

struct SeaArea
{
    float westX, eastX, southZ, northZ;
    float tileSize;
    float height; // of the water plane
};

// A sea tile: a square of the given side face up in the water's plane, its uv over the square.
VantoEngine::Mesh* SeaTileMesh(float size);

SeaObjects BuildSea(const SeaArea& area, VantoEngine::Material* waterMaterial, int32_t detail);
} // namespace Game::Authoring
