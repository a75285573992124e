# The living room and the toilet, each played from the level map to its
# finish and on through Next, with no asset missing on the way.
if(NOT COMMAND wr_add_route)
  return()
endif()

set(WR_CHORES_A_CLEAN_ASSETS
    --no-log-match "missing picture" --no-log-match "not found" --no-log-match "cannot decode")

wr_add_route(living_room living_room.txt 1024x768
             ARGS --start 20 --seed 11
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Leaving_Room_View,LoadingScreen
                    --sound-played ViewDone.mp3
                    --global whichLevel=2
                    ${WR_CHORES_A_CLEAN_ASSETS})

wr_add_route(toilet toilet.txt 1024x768
             ARGS --start 20 --seed 13
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Toilet_View,LoadingScreen
                    --sound-played ViewDone.mp3 --sound-played "Cream Pour.mp3" --sound-played "Clock Timer.mp3"
                    --global whichLevel=4
                    ${WR_CHORES_A_CLEAN_ASSETS})
