# The game's JVM tests: the game's library loaded by a JVM as the host app
# loads it (System.loadLibrary from the activity class), its bridge calling
# the Java host by name and signature, and Java calling its native entry
# points.
#
# Two Java hosts under tests/java_game: "full" offers every host method and a
# connectivity class, "bare" offers none of them. Each is copied to the
# configured class paths and compiled into its own class directory.
#
# The test programs link the game's shared library itself (not the static
# game), so the JVM's System.loadLibrary finds the copy already in the
# process: one game, wired by its own JNI_OnLoad, which the tests only watch.
#
# Registered once the JVM helpers of jni.cmake are defined (that file is
# included after this one).

function(wr_add_game_jvm_tests)
  if(NOT COMMAND wr_add_jvm_test OR NOT COMMAND wr_java_host_class)
    message(WARNING "JVM test helpers are missing; the game's JVM tests are not built")
    return()
  endif()

  foreach(variant full bare)
    set(WR_JAVA_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/java_game/${variant}")
    set(WR_JAVA_GENERATED_DIR "${CMAKE_CURRENT_BINARY_DIR}/java-game-src/${variant}")
    set(sources "")
    wr_java_host_class("com/wimbleroost/game/AppActivity" "${WR_APP_ACTIVITY_CLASS}" sources)
    if(variant STREQUAL "full")
      wr_java_host_class("com/wimbleroost/game/Connectivity" "${WR_CONNECTIVITY_CLASS}" sources)
    endif()

    set(class_dir "${CMAKE_CURRENT_BINARY_DIR}/java-game/${variant}")
    set(stamp "${class_dir}/.compiled")
    add_custom_command(
      OUTPUT "${stamp}"
      COMMAND ${CMAKE_COMMAND} -E remove_directory "${class_dir}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${class_dir}"
      COMMAND "${Java_JAVAC_EXECUTABLE}" -encoding UTF-8 -Xlint:all -Werror -d "${class_dir}" ${sources}
      COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
      DEPENDS ${sources}
      COMMENT "Compiling the game's ${variant} Java host"
      VERBATIM)
    add_custom_target(wr_game_java_${variant} DEPENDS "${stamp}")

    set(target game_test_bridge_${variant}_jvm)
    wr_add_jvm_test(${target} "${CMAKE_CURRENT_SOURCE_DIR}/game/test_bridge_${variant}_jvm.cpp" LINK game_jni)
    # The game's headers and build settings, without a second copy of its code.
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_include_directories(${target} SYSTEM PRIVATE ${JNI_INCLUDE_DIRS})
    target_link_libraries(${target} PRIVATE PkgConfig::SDL2)
    target_compile_definitions(${target} PRIVATE
      $<TARGET_PROPERTY:game,INTERFACE_COMPILE_DEFINITIONS>
      WR_GAME_JAVA_CLASS_PATH="${class_dir}"
      WR_GAME_LIBRARY_DIR="$<TARGET_FILE_DIR:game_jni>")
    add_dependencies(${target} wr_game_java_${variant} generate_assets)
  endforeach()
endfunction()

cmake_language(DEFER CALL wr_add_game_jvm_tests)
