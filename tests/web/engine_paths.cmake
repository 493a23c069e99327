# The engine's path test compiled for the browser, beside the site (not in it):
# tests/web/engine_paths_page_test.py loads test-site/engine_paths.html in each
# browser engine.
set(WAVEDEMO_TEST_SITE_DIR ${PROJECT_BINARY_DIR}/test-site)
add_executable(engine_paths_web ${PROJECT_SOURCE_DIR}/tests/web/engine_paths_web.cpp
  ${PROJECT_SOURCE_DIR}/tests/path_identity.cpp)
target_include_directories(engine_paths_web PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(engine_paths_web PRIVATE wavedemo_engine)
set_target_properties(engine_paths_web PROPERTIES OUTPUT_NAME engine_paths SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WAVEDEMO_TEST_SITE_DIR})
target_link_options(engine_paths_web PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
set(PROGRAM engine_paths)
configure_file(${PROJECT_SOURCE_DIR}/bench/program_page.html ${WAVEDEMO_TEST_SITE_DIR}/engine_paths.html @ONLY)
