# Levels 8 and 9, the facial spa for the girl and for Daddy, played from the
# level map through all five panel pages to the finish and Next, with no
# asset missing on the way.
if(NOT COMMAND wr_add_route)
  return()
endif()

set(WR_SPA_CLEAN_ASSETS
    --no-log-match "missing picture" --no-log-match "unreadable picture" --no-log-match "not found"
    --no-log-match "cannot decode")
set(WR_SPA_SOUNDS
    --sound-played "Mask Apply.mp3" --sound-played "Shower Effect.mp3" --sound-played Use_Towel.mp3
    --sound-played "Cucumber put.mp3" --sound-played "steam machine.mp3" --sound-played "Powder Sound.mp3"
    --sound-played LetsDotheSpa.mp3 --sound-played Cool.mp3 --sound-played Wipeitplease.mp3)

wr_add_route(level8_spa_girl level8_spa_girl.txt 1024x768
             ARGS --start 20 --seed 8
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Spa_Girl,LoadingScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=9
                    ${WR_SPA_SOUNDS}
                    ${WR_SPA_CLEAN_ASSETS})

wr_add_route(level9_spa_daddy level9_spa_daddy.txt 1024x768
             ARGS --start 20 --seed 9
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Spa_Daddy,LoadingScreen
                    --sound-count ViewDone.mp3=1
                    --global whichLevel=10
                    ${WR_SPA_SOUNDS}
                    ${WR_SPA_CLEAN_ASSETS})

# Portrait: the spa keeps its landscape points, so the right page arrow lies
# beyond the 768-wide design and the level cannot be finished there; the
# soap of page 1 must play without a fault.
wr_add_route(level8_spa_portrait level8_spa_portrait.txt 768x1024
             ARGS --start 8 --seed 8
             EXPECT --scene Spa_Girl --sound-played "Mask Apply.mp3" --sound-played Particle_Sound.mp3
                    --no-sound-played ViewDone.mp3 --exit-status 0
                    ${WR_SPA_CLEAN_ASSETS})
