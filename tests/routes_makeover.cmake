# Level 17, the car makeover, played from the level map to its finish and
# Next with one seat unlocked by a watched rewarded video; the map then
# drives the decorated car on to level 18.
if(NOT COMMAND wr_add_route)
  return()
endif()

# The script's pixels are for 1024x768; it plays in a quarter of the
# pixels, which lands every touch on the same design point.
wr_add_route(level17_makeover level17_makeover.txt 512x384
             ARGS --start 20 --seed 3 --video watched --script-window 1024x768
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

# The same level in a portrait window: the panels are wider than the
# portrait design, but the inner halves of their arrows and close button
# are on the screen, and the level is finished there too.
wr_add_route(level17_makeover_portrait level17_makeover_portrait.txt 384x512
             ARGS --start 17 --seed 3 --script-window 768x1024
             EXPECT --scene-sequence LoadingScreen,Car_Makeover,LoadingScreen,LevelScreen
                    --sound-played ViewDone.mp3
                    --global whichLevel=18 --global Car_Tyer=7 --global Car_Sit=3
                    --no-log-match "missing picture 'CV_" --no-log-match "not found")
