# The engine's round trip timer compiled for the browser, beside the site (not in
# it): bench/web loads bench-site/round_trip.html in headless Chromium.
set(WAVEDEMO_BENCH_SITE_DIR ${PROJECT_BINARY_DIR}/bench-site)
add_executable(round_trip_timer_web ${PROJECT_SOURCE_DIR}/bench/round_trip_timer.cpp)
target_link_libraries(round_trip_timer_web PRIVATE wavedemo_engine)
set_target_properties(round_trip_timer_web PROPERTIES OUTPUT_NAME round_trip_timer SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WAVEDEMO_BENCH_SITE_DIR})
target_link_options(round_trip_timer_web PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=1)
set(PROGRAM round_trip_timer)
configure_file(${PROJECT_SOURCE_DIR}/bench/program_page.html ${WAVEDEMO_BENCH_SITE_DIR}/round_trip.html @ONLY)
