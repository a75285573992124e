/*
 * Maps a scene number to the function that creates the scene. A lookup goes through the rows added
 * at run time first and the fixed table second, so an added row covers a built-in one until it is
 * removed. Both searches are linear, and the fixed table never changes.
 */
#include "game/SceneTable.h"

#include <vector>

#include "game/scenes/car/CarRepairLevel3.h"
#include "game/scenes/car/CarWashLevel2.h"
#include "game/scenes/car/Car_Makeover.h"
#include "game/scenes/car/EngineView.h"
#include "game/scenes/car/LongDriveView.h"
#include "game/scenes/care/Manicure.h"
#include "game/scenes/care/Pedicure_Leg_Part.h"
#include "game/scenes/care/Spa.h"
#include "game/scenes/car/TyreRepair.h"
#include "game/scenes/chores/Dish_View.h"
#include "game/scenes/chores/Ironing_Fun_View.h"
#include "game/scenes/chores/Leaving_Room_View.h"
#include "game/scenes/chores/Toilet_View.h"
#include "game/scenes/dressup/DressUpView.h"
#include "game/scenes/shell/LevelScreen.h"
#include "game/scenes/shell/MainScreen.h"

namespace {

// One row per scene that exists; a scene joins the table when it is built.
const std::vector<SceneRoute> kRoutes = {
    {0, "MainScreen", &MainScreen::createScene},
    {1, "Leaving_Room_View", &Leaving_Room_View::createScene},
    {2, "Dish_View", &Dish_View::createScene},
    {3, "Toilet_View", &Toilet_View::createScene},
    {4, "Manicure_Girl", &Manicure_Girl::createScene},
    {5, "Pedicure_Leg_Part_Girl", &Pedicure_Leg_Part_Girl::createScene},
    {6, "Manicure_Daddy", &Manicure_Daddy::createScene},
    {7, "Pedicure_Leg_Part_Daddy", &Pedicure_Leg_Part_Daddy::createScene},
    {8, "Spa_Girl", &Spa_Girl::createScene},
    {9, "Spa_Daddy", &Spa_Daddy::createScene},
    {10, "Ironing_Fun_View", &Ironing_Fun_View::createScene},
    {11, "DressUpView_Girl", &DressUpView_Girl::createScene},
    {12, "DressUpView_Daddy", &DressUpView_Daddy::createScene},
    {13, "TyreRepair", &TyreRepair::createScene},
    {14, "CarRepairLevel3", &CarRepairLevel3::createScene},
    {15, "EngineView", &EngineView::createScene},
    {16, "CarWashLevel2", &CarWashLevel2::createScene},
    {17, "Car_Makeover", &Car_Makeover::createScene},
    {18, "LongDriveView", &LongDriveView::createScene},
    {20, "LevelScreen", &LevelScreen::createScene},
};

// Built at the first call, so rows can be added even while other static objects are still being
// set up.
std::vector<SceneRoute>& addedRoutes() {
    static std::vector<SceneRoute> routes;
    return routes;
}

}  // namespace

// The first added row with the number decides, even when its maker is null: with {2, "X", nullptr}
// added, 2 gives null and not Dish_View. Don't hold on to the result: adding or removing a row can
// move or erase the one it points to.
const SceneRoute* findSceneRoute(SceneId id) {
    for (const SceneRoute& route : addedRoutes()) {
        if (route.id == id) return route.make ? &route : nullptr;
    }
    for (const SceneRoute& route : kRoutes) {
        if (route.id == id) return &route;
    }
    return nullptr;
}

// Removing first keeps at most one added row per number. The row is copied but className is only a
// pointer, so its text must live as long as the row.
void addSceneRoute(const SceneRoute& route) {
    removeAddedSceneRoute(route.id);
    addedRoutes().push_back(route);
}

void removeAddedSceneRoute(SceneId id) {
    std::vector<SceneRoute>& routes = addedRoutes();
    for (auto it = routes.begin(); it != routes.end(); ++it) {
        if (it->id == id) {
            // The erase invalidates the iterator, so the loop must end here; one row per number
            // means nothing is left to find.
            routes.erase(it);
            return;
        }
    }
}
