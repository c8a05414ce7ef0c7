#pragma once

// The developer console's scene commands: list the province views, inspect a named game object (its
// components and each one's registered fields), and the list as the body of a web answer. Output goes
// to ConsoleLog. Main thread only.

#include <string>
#include <vector>

namespace Game
{
class HttpResponse;

class ConsoleCommands
{
public:
    // One line per province view of the scene: its object's name.
    static void ListObjects();
    // Without arguments the usage line. Otherwise the game object named by the first argument: a
    // not-found line, or its name, then per component its type and one line per registered field
    // (C++ has no declared-field walk, so the fields are those the class registered with AddField).
    static void Inspect(const std::vector<std::string>& arguments);
    // The province views' names as a JSON array, the response's body.
    static void ListObjectsToRequest(HttpResponse& response);
};
} // namespace Game
