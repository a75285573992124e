# Levels 11 and 12, the dress-up, played from the level map to Next: every
# category dressed, one locked item unlocked by a watched video, a photo
# taken. The same scripts with the video skipped and offline show the item
# staying locked; a second run on the data of the first finds it free.
if(NOT COMMAND wr_add_route)
  return()
endif()

set(WR_DRESSUP_CLEAN_ASSETS
    --no-log-match "missing picture" --no-log-match "missing sound" --no-log-match "not found"
    --no-log-match "cannot decode" --no-log-match "could not save")
set(WR_DRESSUP_GIRL_SCENES
    LevelScreen,LoadingScreen,DressUpView_Girl,LoadingVideo,DressUpView_Girl,LoadingScreen,DressUpView_Daddy)
set(WR_DRESSUP_DADDY_SCENES
    LevelScreen,LoadingScreen,DressUpView_Daddy,LoadingVideo,DressUpView_Daddy,LoadingScreen,LevelScreen)
# What every run of a route shows, whatever became of the video.
set(WR_DRESSUP_GIRL_COMMON
    --sound-played It'sDressupTime.mp3 --sound-played ViewDone.mp3 --sound-played camera.mp3
    --file-written saveImage.png --global whichLevel=12
    --global Girl_Dress=3 --global Girl_Bracelet=3 --global Girl_Necklace=1 --global Girl_Shoes=3
    --global Girl_HairBand=5 --global Girl_Glass=3
    ${WR_DRESSUP_CLEAN_ASSETS})
set(WR_DRESSUP_DADDY_COMMON
    --sound-played It'sDressupTime.mp3 --sound-played ViewDone.mp3 --sound-played camera.mp3
    --file-written saveImage.png --global isDriveOn=false --global whichLevel=13
    --global Daddy_Hair=3 --global Daddy_Dress=3 --global Daddy_Shoes=1 --global Daddy_Shirt=3
    ${WR_DRESSUP_CLEAN_ASSETS})

# The three runs of one character's route: the video watched (the item
# unlocked, stored and worn), skipped and offline (it stays locked and the
# item before it stays worn).
function(wr_add_dressup_routes name script scenes flag global unlocked fallback)
  wr_add_route(${name} ${script} 1024x768
               ARGS --start 20 --seed 3 --video watched
               EXPECT --scene-sequence ${scenes}
                      --sound-played check_sound.mp3 --setting ${flag}=true --global ${global}=${unlocked}
                      --host-call-count ShowRewardedVideo=1
                      ${ARGN})
  wr_add_route(${name}_skipped ${script} 1024x768
               ARGS --start 20 --seed 3 --video skipped
               EXPECT --scene-sequence ${scenes}
                      --no-sound-played check_sound.mp3 --no-setting ${flag} --global ${global}=${fallback}
                      --host-call-count ShowRewardedVideo=2
                      ${ARGN})
  wr_add_route(${name}_offline ${script} 1024x768
               ARGS --start 20 --seed 3 --offline
               EXPECT --scene-sequence ${scenes}
                      --message-box Whoops! --no-host-call ShowRewardedVideo
                      --no-sound-played check_sound.mp3 --no-setting ${flag} --global ${global}=${fallback}
                      ${ARGN})
endfunction()

# ---- the girl: ear ring 2 ----
wr_add_dressup_routes(level11_dressup_girl level11_dressup_girl.txt ${WR_DRESSUP_GIRL_SCENES}
                      GirlDPVideoBtn_2_2 Girl_EarRing 2 1 ${WR_DRESSUP_GIRL_COMMON})
# The program again on the first run's data: ear ring 2 is free at once.
wr_add_route(level11_dressup_girl_relaunch level11_dressup_relaunch.txt 1024x768
             ARGS --start 20 --seed 3 --data ${WR_ROUTES_OUT}/level11_dressup_girl.data
             EXPECT --scene-sequence LevelScreen,LoadingScreen,DressUpView_Girl
                    --no-scene LoadingVideo --no-sound-played check_sound.mp3
                    --setting GirlDPVideoBtn_2_2=true --global Girl_EarRing=2
                    ${WR_DRESSUP_CLEAN_ASSETS})
set_tests_properties(route_level11_dressup_girl PROPERTIES FIXTURES_SETUP dressup_girl_flag)
set_tests_properties(route_level11_dressup_girl_relaunch PROPERTIES FIXTURES_REQUIRED dressup_girl_flag)

# ---- Daddy: glasses 2 ----
wr_add_dressup_routes(level12_dressup_daddy level12_dressup_daddy.txt ${WR_DRESSUP_DADDY_SCENES}
                      BoyDPVideoBtn_4_2 Daddy_Glass 2 1 ${WR_DRESSUP_DADDY_COMMON})

# ---- both in one run: the outfit carried on to the map and the story ----
wr_add_route(dressup_outfit dressup_outfit.txt 1024x768
             ARGS --start 20 --seed 3 --video watched
             EXPECT --scene-sequence LevelScreen,DressUpView_Girl,DressUpView_Daddy,LevelScreen,Ironing_Fun_View
                    --global whichLevel=10 --global Girl_Dress=3 --global Girl_EarRing=2 --global Girl_Glass=3
                    --global Daddy_Hair=3 --global Daddy_Shirt=3 --global Daddy_Glass=2
                    ${WR_DRESSUP_CLEAN_ASSETS})
# Twice the length of one level's route.
set_tests_properties(route_dressup_outfit PROPERTIES TIMEOUT 1500)
