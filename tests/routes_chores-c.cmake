# Level 10, the ironing and its wardrobe stage, played from the level map to
# its finish and on through Next, with no asset missing on the way.
if(NOT COMMAND wr_add_route)
  return()
endif()

set(WR_CHORES_C_CLEAN_ASSETS
    --no-log-match "missing picture" --no-log-match "not found" --no-log-match "cannot decode")

wr_add_route(level10_ironing level10_ironing.txt 1024x768
             ARGS --start 20 --seed 3
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Ironing_Fun_View,Ironing_Fun_Third_View,LoadingScreen
                    --sound-played ViewDone.mp3
                    --global whichLevel=11
                    ${WR_CHORES_C_CLEAN_ASSETS})
