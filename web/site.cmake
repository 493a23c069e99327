# The page's site: the program as wavedemo.js + wavedemo.wasm, the page around it
# and the example files, in one folder that any static web host can serve.
set(WAVEDEMO_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(WEB_DIR ${PROJECT_SOURCE_DIR}/web)

file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
add_executable(wavedemo_web ${PROJECT_SOURCE_DIR}/frontends/web_main.cpp ${PROJECT_SOURCE_DIR}/frontends/web_lesson.cpp
  ${PROJECT_SOURCE_DIR}/frontends/web_rules.cpp ${PROJECT_SOURCE_DIR}/frontends/web_words.cpp ${WEB_BACKEND_SOURCES})
target_link_libraries(wavedemo_web PRIVATE wavedemo_frame wavedemo_program wavedemo_waveview)
set_target_properties(wavedemo_web PROPERTIES OUTPUT_NAME wavedemo SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WAVEDEMO_SITE_DIR})
# Asyncify lets the program's blocking waits yield to the browser; each start of
# the demonstration is a new instance of the module.
target_link_options(wavedemo_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createWavedemo -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sEXPORTED_FUNCTIONS=_main,_web_text,_web_key_down,_web_press_named,_web_layout,_web_typed_keys,_web_note_shown,_web_picture_name,_web_import,_web_lab,_web_bring_link_file,_web_same_file,_web_keys_name_file,_web_import_name,_web_lesson_file,_web_lesson_text,_web_lesson_title,_web_lab_threshold,_web_lab_signal,_web_lab_samples,_web_lab_wavelet,_web_lab_scale,_web_words,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,HEAPU8)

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

set(site_files)
foreach(source ${WEB_PAGE_FILES} ${WEB_EXAMPLES} ${WEB_LESSONS})
  get_filename_component(name ${source} NAME)
  if(source IN_LIST WEB_EXAMPLES)
    set(target ${WAVEDEMO_SITE_DIR}/examples/${name})
  elseif(source IN_LIST WEB_LESSONS)
    set(target ${WAVEDEMO_SITE_DIR}/lessons/${name})
  else()
    set(target ${WAVEDEMO_SITE_DIR}/${name})
  endif()
  add_custom_command(OUTPUT ${target} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${target} DEPENDS ${source})
  list(APPEND site_files ${target})
endforeach()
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
add_custom_target(wavedemo_site ALL DEPENDS ${site_files} wavedemo_web)
include(${PROJECT_SOURCE_DIR}/bench/web_bench.cmake)
