# Sanitizer builds check leaks in every test; this one proves the check is
# on: a node lost on purpose must be reported by LeakSanitizer.
if(NOT WR_SANITIZE)
  return()
endif()

add_executable(leak_canary ${CMAKE_CURRENT_LIST_DIR}/leak_canary.cpp)
target_link_libraries(leak_canary PRIVATE engine)
add_test(NAME leak_check_catches_a_lost_node COMMAND leak_canary)
