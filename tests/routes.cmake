# Autoplay routes: each route plays a script headless and checks the run's
# report, as one CTest entry.
#
#   wr_add_route(<name> <script> <WxH>
#                [ARGS <more wimbleroost options>...]
#                [EXPECT <routes_check expectations>...]
#                [EXIT <status>])
#
# runs   wimbleroost --headless --window WxH --script tests/routes/<script>
#                    --report <build>/routes/<name>.json --data <fresh dir> ARGS...
# and then   routes_check <report> EXPECT...
# (see desktop/ReportCheck.h for the expectations). Words before ARGS count
# as ARGS. A script given as an absolute path is used as it is.
#
# This file is also the runner: CTest calls it with cmake -P. Values must
# not contain '|', which carries list separators through the command line.

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" game_args "${WR_GAME_ARGS}")
  string(REPLACE "|" ";" expectations "${WR_EXPECT}")
  if("${WR_EXIT}" STREQUAL "")
    set(WR_EXIT 0)
  endif()

  if(WR_ROUTE_MODE STREQUAL "route")
    file(REMOVE_RECURSE "${WR_DATA}")
    file(MAKE_DIRECTORY "${WR_DATA}")
    get_filename_component(report_dir "${WR_REPORT}" DIRECTORY)
    file(MAKE_DIRECTORY "${report_dir}")
    file(REMOVE "${WR_REPORT}")
    set(command "${WR_GAME}" --headless --window "${WR_WINDOW}" --script "${WR_SCRIPT}"
        --report "${WR_REPORT}" --data "${WR_DATA}" --screenshot-prefix "${report_dir}/${WR_NAME}"
        ${game_args})
  else()
    set(command "${WR_GAME}" ${game_args})
  endif()

  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT "${rc}" STREQUAL "${WR_EXIT}")
    string(REPLACE ";" " " shown "${command}")
    message(FATAL_ERROR "${shown}\nexited with '${rc}', expected ${WR_EXIT}\n--- stderr (end) ---\n${err}")
  endif()

  if(WR_ROUTE_MODE STREQUAL "route")
    execute_process(COMMAND "${WR_CHECK}" "${WR_REPORT}" ${expectations}
                    RESULT_VARIABLE check_rc OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
    if(NOT check_rc EQUAL 0)
      message(FATAL_ERROR "${check_err}${check_out}")
    endif()
    message(STATUS "${check_out}")
  else()
    if(DEFINED WR_STDERR_MATCH AND NOT err MATCHES "${WR_STDERR_MATCH}")
      message(FATAL_ERROR "stderr does not match '${WR_STDERR_MATCH}':\n${err}")
    endif()
    if(DEFINED WR_STDOUT_MATCH AND NOT out MATCHES "${WR_STDOUT_MATCH}")
      message(FATAL_ERROR "stdout does not match '${WR_STDOUT_MATCH}':\n${out}")
    endif()
  endif()
  return()
endif()

if(NOT TARGET wimbleroost)
  return()
endif()

add_executable(routes_check ${CMAKE_CURRENT_LIST_DIR}/routes_check.cpp)
target_link_libraries(routes_check PRIVATE driver)

set(WR_ROUTES_RUNNER ${CMAKE_CURRENT_LIST_FILE})
set(WR_ROUTES_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/routes)
set(WR_ROUTES_OUT ${CMAKE_BINARY_DIR}/routes)
file(MAKE_DIRECTORY ${WR_ROUTES_OUT})

function(wr_add_route name script window)
  cmake_parse_arguments(PARSE_ARGV 3 R "" "EXIT" "ARGS;EXPECT")
  set(game_args ${R_UNPARSED_ARGUMENTS} ${R_ARGS})
  string(REPLACE ";" "|" game_args "${game_args}")
  string(REPLACE ";" "|" expect "${R_EXPECT}")
  if(NOT DEFINED R_EXIT)
    set(R_EXIT 0)
  endif()
  if(IS_ABSOLUTE "${script}")
    set(script_path "${script}")
  else()
    set(script_path "${WR_ROUTES_SOURCE_DIR}/${script}")
  endif()
  add_test(NAME route_${name}
           COMMAND ${CMAKE_COMMAND}
                   -DWR_ROUTE_MODE=route
                   -DWR_NAME=${name}
                   -DWR_GAME=$<TARGET_FILE:wimbleroost>
                   -DWR_CHECK=$<TARGET_FILE:routes_check>
                   -DWR_SCRIPT=${script_path}
                   -DWR_WINDOW=${window}
                   -DWR_REPORT=${WR_ROUTES_OUT}/${name}.json
                   -DWR_DATA=${WR_ROUTES_OUT}/${name}.data
                   -DWR_EXIT=${R_EXIT}
                   "-DWR_GAME_ARGS=${game_args}"
                   "-DWR_EXPECT=${expect}"
                   -P ${WR_ROUTES_RUNNER})
  set_tests_properties(route_${name} PROPERTIES ENVIRONMENT "${WR_TEST_ENV}" TIMEOUT 600)
endfunction()

# Runs the program with ARGS and checks only its exit status and output.
function(wr_add_program_test name)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "EXIT;STDERR_MATCH;STDOUT_MATCH" "ARGS")
  string(REPLACE ";" "|" game_args "${P_ARGS}")
  set(extra "")
  if(DEFINED P_STDERR_MATCH)
    list(APPEND extra "-DWR_STDERR_MATCH=${P_STDERR_MATCH}")
  endif()
  if(DEFINED P_STDOUT_MATCH)
    list(APPEND extra "-DWR_STDOUT_MATCH=${P_STDOUT_MATCH}")
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND}
                   -DWR_ROUTE_MODE=program
                   -DWR_GAME=$<TARGET_FILE:wimbleroost>
                   -DWR_EXIT=${P_EXIT}
                   "-DWR_GAME_ARGS=${game_args}"
                   ${extra}
                   -P ${WR_ROUTES_RUNNER})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${WR_TEST_ENV}" TIMEOUT 120)
endfunction()

# ---- the program's own command line ----
wr_add_program_test(wimbleroost_help ARGS --help EXIT 0 STDOUT_MATCH "--headless.*--script.*--report")
file(WRITE ${WR_ROUTES_OUT}/garbled.txt "# a typo on line 3\ntap 10 10\ntapp 3 4\nwait 1\n")
wr_add_program_test(wimbleroost_garbled_script
                    ARGS --headless --script ${WR_ROUTES_OUT}/garbled.txt
                    EXIT 2 STDERR_MATCH "garbled\\.txt:3: unknown command 'tapp'")
# A script path that is a directory, missing or unreadable is a bad option,
# not an empty script.
wr_add_program_test(wimbleroost_script_directory ARGS --headless --script ${WR_ROUTES_OUT}
                    EXIT 2 STDERR_MATCH "routes:0: is a directory, not a script file")
wr_add_program_test(wimbleroost_script_missing ARGS --headless --script ${WR_ROUTES_OUT}/no-such-script.txt
                    EXIT 2 STDERR_MATCH "no-such-script\\.txt:0: cannot open the script file: No such file")
wr_add_program_test(wimbleroost_script_unreadable ARGS --headless --script /proc/self/mem
                    EXIT 2 STDERR_MATCH "mem:0: cannot read the script file: Input/output error")
wr_add_program_test(wimbleroost_bad_option ARGS --window 0x600 EXIT 2 STDERR_MATCH "bad value '0x600' for --window")

# ---- start-up and a clean quit from the main screen's exit pop-up ----
file(WRITE ${WR_ROUTES_OUT}/startup_quit.txt "at 6\nscreenshot main.png\nback\nwait 5\n")
wr_add_route(startup_quit ${WR_ROUTES_OUT}/startup_quit.txt 1024x768
             ARGS --exit-popup quit --seed 7
             EXPECT --scene-sequence LoadingScreen,MainScreen
                    --music-played music.mp3
                    --host-call requestRewardedVideo --host-call requestFullScreenAd
                    --host-call exitGameAdPopup --host-answer exitPopup=quit
                    --setting AdScaleRatio=1 --setting isTrakingPermissionShown=true
                    --global keyBackPopupAction=-1
                    --no-message-box --exit-status 0)

# ---- the level map: play, browse from level 1 to 13, start level 13 ----
wr_add_route(shell_map shell_map.txt 1024x768
             ARGS --seed 5
             EXPECT --scene-sequence LoadingScreen,MainScreen,LoadingScreen,LevelScreen,LoadingScreen
                    --host-call-count ShowFullScreenAd=1 --host-call-count hideBannerAd=1
                    --global whichLevel=13 --global keyBackPopupAction=10
                    --no-log-match "missing picture" --exit-status 0)
