# Level 17, the car makeover, played from the level map to its finish and
# Next with one seat unlocked by a watched rewarded video; the map then
# drives the decorated car on to level 18.
if(NOT COMMAND wr_add_route)
  return()
endif()

wr_add_route(level17_makeover level17_makeover.txt 1024x768
             ARGS --start 20 --seed 3 --video watched
             EXPECT --scene-sequence LevelScreen,LoadingScreen,Car_Makeover,LoadingVideo,Car_Makeover,LoadingScreen,LevelScreen
                    --sound-played ViewDone.mp3 --sound-played check_sound.mp3
                    --host-call ShowRewardedVideo
                    --setting CarDecoVideoBtn_1_1=true
                    --global whichLevel=18 --global isDriveOn=false
                    --global Car_Color=3 --global Car_Sit=2 --global Car_Glass=5
                    --global Car_Stiker=1 --global Car_Tyer=7
                    --no-log-match "missing picture 'CV_" --no-log-match "missing picture 'Panel.png'"
                    --no-log-match "missing picture 'VideoBtn" --no-log-match "not found"
                    --no-log-match "cannot decode")
