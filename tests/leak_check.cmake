# Sanitizer builds check leaks in every test; these prove the check is on:
# a node lost on purpose must be reported by LeakSanitizer, both when the
# program asks and when it exits (where every test and route is checked).
# They run with the suite's own sanitizer settings, so they fail when the
# suite runs with leak checking off.
#
# This file is also the runner of the second test: CTest calls it with
# cmake -P and WR_CANARY set.

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND "${WR_CANARY}" --at-exit RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if("${rc}" STREQUAL "0")
    message(FATAL_ERROR "a node lost until exit did not fail the program: leak checking is off\n${out}${err}")
  endif()
  if(NOT err MATCHES "ERROR: LeakSanitizer: detected memory leaks")
    message(FATAL_ERROR "the program failed ('${rc}') without a leak report:\n${err}")
  endif()
  if(NOT err MATCHES "loseANode")
    message(FATAL_ERROR "the leak report does not show where the node was made:\n${err}")
  endif()
  message(STATUS "the node lost until exit failed the program ('${rc}') with a leak report")
  return()
endif()

if(NOT WR_SANITIZE)
  return()
endif()

add_executable(leak_canary ${CMAKE_CURRENT_LIST_DIR}/leak_canary.cpp)
target_link_libraries(leak_canary PRIVATE engine)
add_test(NAME leak_check_catches_a_lost_node COMMAND leak_canary)
add_test(NAME leak_check_at_exit_fails_the_program
         COMMAND ${CMAKE_COMMAND} -DWR_CANARY=$<TARGET_FILE:leak_canary> -P ${CMAKE_CURRENT_LIST_FILE})
