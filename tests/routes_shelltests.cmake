# The main screen played through the host program: its buttons, play to the
# level map and back home, and the back key before the screen takes touches.
if(NOT COMMAND wr_add_route)
  return()
endif()

wr_add_route(main_screen_buttons main_screen_buttons.txt 1024x768
             ARGS --seed 21
             EXPECT --scene-sequence LoadingScreen,MainScreen,LoadingScreen,LevelScreen,LoadingScreen,MainScreen
                    --host-call-count moreApps=1 --host-call-count rateUs=1 --host-call-count shareImage=1
                    --host-call-count ShowFullScreenAd=1
                    --file-written imageNameToSave.png
                    --sound-played sparkle.mp3 --sound-played TapItem.mp3
                    --global Music=0 --global keyBackPopupAction=-1
                    --no-host-call exitGameAdPopup
                    --no-log-match "missing picture" --exit-status 0)

wr_add_route(main_screen_back_early main_screen_back_early.txt 1024x768
             ARGS --seed 23
             EXPECT --scene MainScreen --no-scene LevelScreen
                    --no-host-call exitGameAdPopup
                    --exit-status 0)
