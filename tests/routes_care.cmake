# Levels 4 to 7, the manicure and the pedicure with its fish spa, for the
# girl and for Daddy, each played from the level map to its finish and on
# through Next, with no asset missing on the way.
if(NOT COMMAND wr_add_route)
  return()
endif()

set(WR_CARE_CLEAN_ASSETS
    --no-log-match "missing picture" --no-log-match "unreadable picture" --no-log-match "not found"
    --no-log-match "cannot decode")

wr_add_route(level4_manicure_girl level4_manicure_girl.txt 1024x768
             ARGS --start 20 --seed 4
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Manicure_Girl,LoadingScreen
                    --sound-count ViewDone.mp3=1
                    --sound-played "Shower Effect.mp3" --sound-played "Vacum Cleaner.mp3"
                    --sound-played "Mask Apply.mp3" --sound-played itsmenicuretime.mp3
                    --global whichLevel=5
                    ${WR_CARE_CLEAN_ASSETS})

wr_add_route(level6_manicure_daddy level6_manicure_daddy.txt 1024x768
             ARGS --start 20 --seed 6
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Manicure_Daddy,LoadingScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=7
                    ${WR_CARE_CLEAN_ASSETS})

wr_add_route(level5_pedicure_girl level5_pedicure_girl.txt 1024x768
             ARGS --start 20 --seed 5
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Pedicure_Leg_Part_Girl,Pedicure_Girl,LoadingScreen
                    --sound-count ViewDone.mp3=1
                    --sound-played itspedicuretime.mp3 --sound-played "Mask Apply.mp3"
                    --global whichLevel=6
                    ${WR_CARE_CLEAN_ASSETS})

wr_add_route(level7_pedicure_daddy level7_pedicure_daddy.txt 1024x768
             ARGS --start 20 --seed 7
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Pedicure_Leg_Part_Daddy,Pedicure_Daddy,LoadingScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=8
                    ${WR_CARE_CLEAN_ASSETS})

# Portrait: the play areas keep their landscape points. The pedicure's all
# lie inside the 768-wide design, so level 5 can be finished there; the
# manicure's shower and dryer wait beyond the right edge, so levels 4 and 6
# cannot (the monkey runs cover that nothing breaks there).
wr_add_route(level5_pedicure_portrait level5_pedicure_portrait.txt 768x1024
             ARGS --start 5 --seed 5
             EXPECT --scene-sequence Pedicure_Leg_Part_Girl,Pedicure_Girl,LoadingScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=6
                    ${WR_CARE_CLEAN_ASSETS})
