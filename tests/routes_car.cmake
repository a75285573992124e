# Levels 13, 14 and 16, the car tool games, each played from the level map
# to its finish and Next, and the map driving the car on to the next level,
# with no asset missing on the way. The scripts are written by
# scripts/car_routes.py.
if(NOT COMMAND wr_add_route)
  return()
endif()

set(WR_CAR_CLEAN_ASSETS
    --no-log-match "missing picture" --no-log-match "not found" --no-log-match "cannot decode")

wr_add_route(level13_tyre level13_tyre.txt 1024x768
             ARGS --start 20 --seed 3
             EXPECT --scene-sequence LevelScreen,LoadingScreen,TyreRepair,LoadingScreen,LevelScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=14
                    ${WR_CAR_CLEAN_ASSETS})

wr_add_route(level14_dents level14_dents.txt 1024x768
             ARGS --start 20 --seed 3
             EXPECT --scene-sequence LevelScreen,LoadingScreen,CarRepairLevel3,LoadingScreen,LevelScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=15
                    ${WR_CAR_CLEAN_ASSETS})

wr_add_route(level16_wash level16_wash.txt 1024x768
             ARGS --start 20 --seed 3
             EXPECT --scene-sequence LevelScreen,LoadingScreen,CarWashLevel2,LoadingScreen,LevelScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=17
                    ${WR_CAR_CLEAN_ASSETS})

# Level 13 can also be finished in a portrait window (levels 14 and 16
# cannot: their towel icon and the car's right end lie past the 768-wide
# screen).
wr_add_route(level13_tyre_portrait level13_tyre_portrait.txt 768x1024
             ARGS --start 20 --seed 3
             EXPECT --scene-sequence LevelScreen,LoadingScreen,TyreRepair,LoadingScreen,LevelScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=14
                    ${WR_CAR_CLEAN_ASSETS})

# Each route plays two to three minutes of game time; on a busy machine
# that takes longer than the usual route limit.
set_tests_properties(route_level13_tyre route_level14_dents route_level16_wash route_level13_tyre_portrait
                     PROPERTIES TIMEOUT 1500)

# A held tool's loop sound goes with its scene when the back key leaves it.
wr_add_route(loop_held_back_key loop_held_back_key.txt 1024x768
             ARGS --start 16 --seed 3
             EXPECT --scene-sequence CarWashLevel2,LoadingScreen,LevelScreen
                    --sound-played Shower.mp3
                    --no-loop-into LoadingScreen --no-loop-into LevelScreen)
