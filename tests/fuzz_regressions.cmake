# The fuzz targets' kept inputs (fuzz/corpus/<target>/: the seeds and every
# crash once found) run through the same code in the normal tests.
target_sources(game_test_fuzz_inputs PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/FuzzInputs.cpp)
target_compile_definitions(game_test_fuzz_inputs PRIVATE WR_FUZZ_CORPUS_DIR="${CMAKE_SOURCE_DIR}/fuzz/corpus")
