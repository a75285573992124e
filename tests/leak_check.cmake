# Sanitizer builds check leaks in every test; this one proves the check is
# on: a node lost on purpose must be reported by LeakSanitizer.
if(NOT WR_SANITIZE)
  return()
endif()

add_executable(leak_canary ${CMAKE_CURRENT_LIST_DIR}/leak_canary.cpp)
target_link_libraries(leak_canary PRIVATE engine)
add_test(NAME leak_check_catches_a_lost_node COMMAND leak_canary)
# The canary checks the leak checker itself, whatever the suite's setting.
set_tests_properties(leak_check_catches_a_lost_node PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1")
