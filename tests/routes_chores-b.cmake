# Level 2 played from the level map: the dishes at the sink, the dish rack,
# and Next on to level 3, with no asset missing on the way.
if(NOT COMMAND wr_add_route)
  return()
endif()

set(WR_CHORES_B_CLEAN_ASSETS
    --no-log-match "missing picture" --no-log-match "unreadable picture" --no-log-match "not found"
    --no-log-match "cannot decode")

wr_add_route(dishes level2_dishes.txt 1024x768
             ARGS --start 20 --seed 12
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Dish_View,Dish_Second_View,LoadingScreen
                    --sound-played ViewDone.mp3
                    --sound-played "soap rub.mp3" --sound-played "Soap Rub.mp3"
                    --global whichLevel=3
                    ${WR_CHORES_B_CLEAN_ASSETS})

# Portrait: the play area keeps its landscape points, so level 2 cannot be
# finished there; the reachable part must play without a fault.
wr_add_route(dishes_portrait level2_dishes_portrait.txt 768x1024
             ARGS --start 2 --seed 12
             EXPECT --scene Dish_View --sound-played TapButton.mp3 --no-sound-played ViewDone.mp3
                    --exit-status 0
                    ${WR_CHORES_B_CLEAN_ASSETS})
