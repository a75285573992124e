# The engine bench (level 15) played from the level map to its finish and on
# through Next, and the long drive (level 18) driven to a crash and its score
# screen, with no asset missing on the way.
if(NOT COMMAND wr_add_route)
  return()
endif()

set(WR_CARBENCH_CLEAN_ASSETS
    --no-log-match "missing picture" --no-log-match "not found" --no-log-match "cannot decode")

# Next in a car level sets the map driving on: the map adds the level.
wr_add_route(level15_engine level15_engine.txt 1024x768
             ARGS --start 20 --seed 15
             EXPECT --scene-sequence LevelScreen,LoadingScreen,EngineView,LoadingScreen,LevelScreen
                    --sound-played ViewDone.mp3 --sound-played "gas welding.mp3" --sound-played hammer.mp3
                    --sound-played Fuel_Filling.mp3
                    --global whichLevel=16
                    ${WR_CARBENCH_CLEAN_ASSETS})

# The car takes the lower lane and keeps it: the barriers that pass above it
# score, the first one in its lane stops it. The score screen stores that
# first best score, and retry comes back to the drive after a watched video.
# The lanes are the seed's draws, taken after every random draw the map's
# particles made on the way, so the exact score can move with a change
# there; the route asks for what the drive must show, a point at least
# before the crash, rather than for that score.
wr_add_route(level18_long_drive level18_long_drive.txt 1024x768
             ARGS --start 20 --seed 18
             EXPECT --scene-sequence LevelScreen,LoadingScreen,LongDriveView,LoadingVideo,LongDriveView
                    --setting-at-least Score=1 --setting isVideoCompleted=true
                    --global whichLevel=18
                    ${WR_CARBENCH_CLEAN_ASSETS})

# Both begin with the walk along the level map to their level, almost two
# game minutes each: on a loaded machine they need more than the usual time.
set_tests_properties(route_level15_engine route_level18_long_drive PROPERTIES TIMEOUT 1800)
