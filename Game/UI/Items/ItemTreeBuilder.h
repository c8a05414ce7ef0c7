#pragma once

// The item tree window's pages, made from a scenario's item trees: one tree layout per category with
// its node widgets and connectors laid out by the layout's own build, the node and connector prefabs
// beside them, all asleep under one holder placed under the scenario; the scenario's catalogue lists
// the pages. Run by the data tool for the scene that describes the scenario, and by tests in process.

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class ScenarioDefinition;
} // namespace Game

namespace Game::Authoring
{
// The holder of the pages (null when the scenario has no item trees).
VantoEngine::GameObject* BuildItemTreePages(ScenarioDefinition& scenario);
} // namespace Game::Authoring
