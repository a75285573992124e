# What a new machine installs: each font's package owns its file and is
# installed by scripts/setup.sh (skipped off Debian).
add_test(NAME setup_font_packages
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/setup/font_packages.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(setup_font_packages PROPERTIES SKIP_RETURN_CODE 77)
