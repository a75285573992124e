# JVM host tests: the Java host classes in tests/java are compiled with javac
# at build time into ${CMAKE_CURRENT_BINARY_DIR}/java (the WR_JAVA_OUT every
# test is given), and a test started with wr_add_jvm_test() links libjvm and
# starts a JVM in its own process with that class path.
#
# The classes in tests/java are written for the default class paths; they are
# copied to the package and class names of WR_APP_ACTIVITY_CLASS and
# WR_CONNECTIVITY_CLASS, so the tests follow whatever the game is built for.

include_guard(GLOBAL)
find_package(Java 11 REQUIRED COMPONENTS Development)

set(WR_JAVA_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/java")
set(WR_JAVA_GENERATED_DIR "${CMAKE_CURRENT_BINARY_DIR}/java-src")
set(WR_JAVA_CLASS_DIR "${CMAKE_CURRENT_BINARY_DIR}/java")
set(WR_JAVA_DEFAULT_PACKAGE_DIR "com/wimbleroost/game")

# Copies tests/java/<default path>.java to <class path>.java under the
# generated tree, renaming its package and class. Appends the copy to out_var.
function(wr_java_host_class default_class_path class_path out_var)
  set(src "${WR_JAVA_SOURCE_DIR}/${default_class_path}.java")
  if(NOT EXISTS "${src}")
    message(FATAL_ERROR "Java host class ${src} is missing")
  endif()
  if(NOT class_path MATCHES "^([A-Za-z_$][A-Za-z0-9_$]*/)*[A-Za-z_$][A-Za-z0-9_$]*$")
    message(FATAL_ERROR "\"${class_path}\" is not a slash-separated Java class path")
  endif()
  get_filename_component(default_name "${default_class_path}" NAME)
  get_filename_component(name "${class_path}" NAME)
  get_filename_component(package_dir "${class_path}" DIRECTORY)
  string(REPLACE "/" "." package "${package_dir}")

  file(READ "${src}" text)
  if(package STREQUAL "")
    string(REGEX REPLACE "package [A-Za-z0-9_.$]+;" "" text "${text}")
  else()
    string(REGEX REPLACE "package [A-Za-z0-9_.$]+;" "package ${package};" text "${text}")
  endif()
  string(REPLACE "class ${default_name} " "class ${name} " text "${text}")
  string(REPLACE "private ${default_name}()" "private ${name}()" text "${text}")

  set(out "${WR_JAVA_GENERATED_DIR}/${class_path}.java")
  file(CONFIGURE OUTPUT "${out}" CONTENT "${text}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${src}")
  set(${out_var} ${${out_var}} "${out}" PARENT_SCOPE)
endfunction()

set(WR_JAVA_SOURCES "")
wr_java_host_class("${WR_JAVA_DEFAULT_PACKAGE_DIR}/AppActivity" "${WR_APP_ACTIVITY_CLASS}" WR_JAVA_SOURCES)
wr_java_host_class("${WR_JAVA_DEFAULT_PACKAGE_DIR}/Connectivity" "${WR_CONNECTIVITY_CLASS}" WR_JAVA_SOURCES)

set(WR_JAVA_STAMP "${WR_JAVA_CLASS_DIR}/.compiled")
add_custom_command(
  OUTPUT "${WR_JAVA_STAMP}"
  COMMAND ${CMAKE_COMMAND} -E remove_directory "${WR_JAVA_CLASS_DIR}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WR_JAVA_CLASS_DIR}"
  COMMAND "${Java_JAVAC_EXECUTABLE}" -encoding UTF-8 -Xlint:all -Werror -d "${WR_JAVA_CLASS_DIR}" ${WR_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch "${WR_JAVA_STAMP}"
  DEPENDS ${WR_JAVA_SOURCES}
  COMMENT "Compiling the Java host classes for the JVM tests"
  VERBATIM)
# A class kept off the class path, for lookups through a class loader.
set(WR_JAVA_LOADER_CLASS_DIR "${CMAKE_CURRENT_BINARY_DIR}/java-loader")
set(WR_JAVA_LOADER_SOURCE "${CMAKE_CURRENT_LIST_DIR}/java_loader/com/wimbleroost/loaded/LoaderOnly.java")
set(WR_JAVA_LOADER_STAMP "${WR_JAVA_LOADER_CLASS_DIR}/.compiled")
add_custom_command(
  OUTPUT "${WR_JAVA_LOADER_STAMP}"
  COMMAND ${CMAKE_COMMAND} -E remove_directory "${WR_JAVA_LOADER_CLASS_DIR}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WR_JAVA_LOADER_CLASS_DIR}"
  COMMAND "${Java_JAVAC_EXECUTABLE}" -encoding UTF-8 -Xlint:all -Werror -d "${WR_JAVA_LOADER_CLASS_DIR}" "${WR_JAVA_LOADER_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E touch "${WR_JAVA_LOADER_STAMP}"
  DEPENDS "${WR_JAVA_LOADER_SOURCE}"
  COMMENT "Compiling the Java class that only a class loader finds"
  VERBATIM)
add_custom_target(wr_java_classes DEPENDS "${WR_JAVA_STAMP}" "${WR_JAVA_LOADER_STAMP}")

# wr_add_jvm_test(<target> <source> [LINK <libraries>...])
# Makes (or, when the test directory already made it, completes) a GoogleTest
# program that starts a JVM. It gets libjvm, the compiled host classes and:
#   WR_JAVA_CLASS_PATH     the class path to start the JVM with
#   WR_JVM_ACTIVITY_CLASS  the host activity's slash-separated class path
#   WR_JVM_CONNECTIVITY_CLASS  the connectivity class's path
#   WR_JVM_ACTIVITY_JNI    the activity's class path as a JNI name part
#                          (com_example_App), for Java_<it>_<method> symbols
# LINK defaults to the engine library. The program exports its symbols, so the
# activity's native methods bind to the program's own Java_... functions once
# Java calls AppActivity.loadGame(name) and the program exports
# JNI_OnLoad_<name> (a library linked in statically, as the JNI allows).
# Another .cmake file in tests/ may include this file first to use it.
function(wr_add_jvm_test target source)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  if(NOT ARG_LINK)
    set(ARG_LINK engine)
  endif()
  if(NOT TARGET ${target})
    add_executable(${target} ${source} ${WR_TEST_ENV_SOURCE})
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE WR_TEST_ASSET_DIR="${WR_ASSET_OUT}")
    # The JVM keeps its own memory to the end: in sanitizer builds the leak
    # check passes over what libjvm allocated (see lsan.supp).
    set(jvm_test_properties "")
    if(WR_SANITIZE)
      set(jvm_test_properties PROPERTIES ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${jvm_test_properties})
  endif()
  # libjvm only: the AWT library that FindJNI also reports is not needed.
  if(JAVA_JVM_LIBRARY)
    target_link_libraries(${target} PRIVATE ${JAVA_JVM_LIBRARY})
  else()
    target_link_libraries(${target} PRIVATE ${JNI_LIBRARIES})
  endif()
  string(REPLACE "_" "_1" activity_jni "${WR_APP_ACTIVITY_CLASS}")
  string(REPLACE "/" "_" activity_jni "${activity_jni}")
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_compile_definitions(${target} PRIVATE
    WR_JVM_ACTIVITY_JNI=${activity_jni}
    WR_JAVA_CLASS_PATH="${WR_JAVA_CLASS_DIR}"
    WR_JAVA_LOADER_CLASS_PATH="${WR_JAVA_LOADER_CLASS_DIR}"
    WR_JVM_ACTIVITY_CLASS="${WR_APP_ACTIVITY_CLASS}"
    WR_JVM_CONNECTIVITY_CLASS="${WR_CONNECTIVITY_CLASS}")
  add_dependencies(${target} wr_java_classes)
endfunction()

# The engine's own JVM test is made by the test directory from its file name.
wr_add_jvm_test(engine_test_jni_jvm "${CMAKE_CURRENT_SOURCE_DIR}/engine/test_jni_jvm.cpp")
