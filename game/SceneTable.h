// The route table: which scene each router scene number opens. A number that
// has no row (a scene not built yet, 19, anything out of range) opens nothing:
// the router logs it and stays where it is.
#pragma once

#include "game/helpers/Globals.h"

namespace eng {
class Scene;
}

// 21 is no scene: the router pops itself and the pushed-over scene runs again.
constexpr SceneId kSceneIdPopPushed = 21;
constexpr SceneId kSceneIdMainScreen = 0;
constexpr SceneId kSceneIdLevelMap = 20;

using SceneMaker = eng::Scene* (*)();

struct SceneRoute {
    SceneId id;
    const char* className;  // for log lines
    SceneMaker make;
};

// The row for the number, or null when the table has none.
const SceneRoute* findSceneRoute(SceneId id);

// Rows added at run time stand before the built-in ones: tests route to
// scenes of their own through them, and a row with a null maker hides a
// built-in row. Adding a number again replaces its added row.
void addSceneRoute(const SceneRoute& route);
void removeAddedSceneRoute(SceneId id);
