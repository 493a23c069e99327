# The page's site: the program as wavedemo.js + wavedemo.wasm, the page around it
# and the example files, in one folder that any static web host can serve.
set(WAVEDEMO_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(WEB_DIR ${PROJECT_SOURCE_DIR}/web)

file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
add_executable(wavedemo_web ${PROJECT_SOURCE_DIR}/frontends/web_main.cpp ${PROJECT_SOURCE_DIR}/frontends/web_lesson.cpp
  ${PROJECT_SOURCE_DIR}/frontends/web_rules.cpp ${PROJECT_SOURCE_DIR}/frontends/web_words.cpp ${WEB_BACKEND_SOURCES})
target_link_libraries(wavedemo_web PRIVATE wavedemo_lesson wavedemo_frame wavedemo_program wavedemo_waveview)
set_target_properties(wavedemo_web PROPERTIES OUTPUT_NAME wavedemo SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WAVEDEMO_SITE_DIR})
# Asyncify lets the program's blocking waits yield to the browser; each start of
# the demonstration is a new instance of the module.
target_link_options(wavedemo_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createWavedemo -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sEXPORTED_FUNCTIONS=_main,_web_text,_web_key_down,_web_press_named,_web_layout,_web_typed_keys,_web_note_shown,_web_picture_name,_web_import,_web_lab,_web_bring_link_file,_web_link_name_problem,_web_forget_link_keys,_web_same_file,_web_keys_name_file,_web_import_name,_web_lesson_file,_web_lesson_text,_web_lesson_title,_web_lab_threshold,_web_lab_signal,_web_lab_samples,_web_lab_wavelet,_web_lab_scale,_web_lab_map,_web_view_click,_web_words,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,HEAPU8,FS)

# On a hall's Wi-Fi the first visit waits for the module's bytes: all but the
# numeric kernels, which keep the release build's speed, are built for size.
foreach(part wavedemo_machine wavedemo_state wavedemo_files wavedemo_display wavedemo_table wavedemo_waveview
    wavedemo_program wavedemo_lab wavedemo_frame wavedemo_web)
  target_compile_options(${part} PRIVATE -Oz)
endforeach()

file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${WEB_DIR}/*.html ${WEB_DIR}/*.js ${WEB_DIR}/*.css)
file(GLOB WEB_EXAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.txt)
# The shipped lessons, named for the page's Lessons list; the module reads their
# titles there, as it reads the lessons.
list(TRANSFORM WAVEDEMO_LESSONS PREPEND ${PROJECT_SOURCE_DIR}/lessons/ OUTPUT_VARIABLE WEB_LESSONS)
list(TRANSFORM WEB_LESSONS APPEND .lesson)
set(lesson_entries)
foreach(lesson ${WEB_LESSONS})
  get_filename_component(name ${lesson} NAME_WE)
  list(APPEND lesson_entries "{\"name\": \"${name}\"}")
endforeach()
list(JOIN lesson_entries ",\n " lesson_list)
file(WRITE ${PROJECT_BINARY_DIR}/lessons.json.in "[${lesson_list}]\n")
configure_file(${PROJECT_BINARY_DIR}/lessons.json.in ${WAVEDEMO_SITE_DIR}/lessons/index.json COPYONLY)
set(example_names)
foreach(example ${WEB_EXAMPLES})
  get_filename_component(name ${example} NAME)
  list(APPEND example_names "\"${name}\"")
endforeach()
list(JOIN example_names ", " example_list)
file(WRITE ${PROJECT_BINARY_DIR}/examples.json.in "[${example_list}]\n")
configure_file(${PROJECT_BINARY_DIR}/examples.json.in ${WAVEDEMO_SITE_DIR}/examples/index.json COPYONLY)

# Copies each of `sources` into the site's folder `folder` (empty: the top).
set(site_files)
function(copy_into_site folder)
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME)
    set(target ${WAVEDEMO_SITE_DIR}/${folder}${name})
    add_custom_command(OUTPUT ${target} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${target} DEPENDS ${source})
    list(APPEND site_files ${target})
  endforeach()
  set(site_files ${site_files} PARENT_SCOPE)
endfunction()
copy_into_site("" ${WEB_PAGE_FILES} ${WEB_DIR}/manifest.webmanifest)
copy_into_site(examples/ ${WEB_EXAMPLES})
copy_into_site(lessons/ ${WEB_LESSONS})

# The manual: the README's sections for users as a page of the site, with the
# pictures they show.
find_program(CMARK_GFM cmark-gfm REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(manual ${WAVEDEMO_SITE_DIR}/manual.html)
add_custom_command(OUTPUT ${manual}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make-manual ${PROJECT_SOURCE_DIR}/README.md ${manual} ${CMARK_GFM}
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/scripts/make-manual
  COMMENT "Writing the manual")
list(APPEND site_files ${manual})
file(GLOB WEB_DOC_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png)
copy_into_site(docs/ ${WEB_DOC_PICTURES})
file(GLOB WEB_ICONS CONFIGURE_DEPENDS ${WEB_DIR}/icons/*.png)
copy_into_site(icons/ ${WEB_ICONS})

# The QR code library's JavaScript edition, pinned, from npm at build time: the
# one file the page's QR control loads, so that the site stays static.
set(WAVEDEMO_QR_VERSION 1.8.0)
find_program(NPM npm REQUIRED)
set(qr_npm ${PROJECT_BINARY_DIR}/npm)
add_custom_command(OUTPUT ${WAVEDEMO_SITE_DIR}/qrcodegen.js
  COMMAND ${NPM} install --no-save --no-audit --no-fund --silent --prefix ${qr_npm}
    nayuki-qr-code-generator@${WAVEDEMO_QR_VERSION}
  COMMAND ${CMAKE_COMMAND} -E copy ${qr_npm}/node_modules/nayuki-qr-code-generator/index.js
    ${WAVEDEMO_SITE_DIR}/qrcodegen.js
  DEPENDS ${CMAKE_CURRENT_LIST_FILE})
list(APPEND site_files ${WAVEDEMO_SITE_DIR}/qrcodegen.js)

# The worker that keeps the site for use offline, and last the list of every file
# it keeps, with a version from their contents.
set(worker ${WAVEDEMO_SITE_DIR}/service_worker.js)
add_custom_command(OUTPUT ${worker} COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/offline/service_worker.js ${worker}
  DEPENDS ${WEB_DIR}/offline/service_worker.js)
set(offline_list ${WAVEDEMO_SITE_DIR}/offline.json)
add_custom_command(OUTPUT ${offline_list}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make-offline ${WAVEDEMO_SITE_DIR}
  DEPENDS ${site_files} wavedemo_web ${PROJECT_SOURCE_DIR}/scripts/make-offline
  COMMENT "Listing the site for use offline")
add_custom_target(wavedemo_site ALL DEPENDS ${site_files} ${worker} ${offline_list} wavedemo_web)
include(${PROJECT_SOURCE_DIR}/bench/web_bench.cmake)
include(${PROJECT_SOURCE_DIR}/tests/web/engine_paths.cmake)
