# The whole story by real touches: from a fresh data directory at the main
# screen through every level on this tree, in order, to the long drive's
# score screen. The script is put together by scripts/full_story.py from
# the levels' own routes (run it again when one of them changes); the
# scenes to expect stand in its "# scene-sequence:" line.
#
# It plays for many game minutes, so it runs in the normal build only, at a
# quarter of the pixels of the 1024x768 window its touches were written for
# (the sanitizer build's routes of each level cover the same scenes).
if(NOT COMMAND wr_add_route OR WR_SANITIZE)
  return()
endif()

set(full_story_script ${CMAKE_CURRENT_LIST_DIR}/routes/full_story.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${full_story_script})
file(STRINGS ${full_story_script} full_story_scenes REGEX "^# scene-sequence: ")
string(REGEX REPLACE "^# scene-sequence: " "" full_story_scenes "${full_story_scenes}")

wr_add_route(full_story full_story.txt 256x192
             ARGS --seed 1 --video watched --script-window 1024x768
             EXPECT --scene-sequence ${full_story_scenes}
                    --no-log-match "did not run within"
                    --no-log-match "missing picture 'CV_" --no-log-match "not found"
                    --no-log-match "cannot decode")
set_tests_properties(route_full_story PROPERTIES TIMEOUT 3600 LABELS full_story)
