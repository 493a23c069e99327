# What `cmake --install` puts under the prefix, and the Debian package made from it.
# The two programs are installed where they are defined (frontends).

# Man pages are compressed at build time, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(WAVEDEMO_MAN_PAGES wavedemo.1 wavedemo-play.1 wavedemo-import.1 wavedemo-lab.1)
set(WAVEDEMO_MAN_OUTPUTS)
foreach(page ${WAVEDEMO_MAN_PAGES})
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  set(output ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing the man page ${page}")
  list(APPEND WAVEDEMO_MAN_OUTPUTS ${output})
endforeach()
add_custom_target(wavedemo_man_pages ALL DEPENDS ${WAVEDEMO_MAN_OUTPUTS})
install(FILES ${WAVEDEMO_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

list(TRANSFORM WAVEDEMO_EXAMPLES PREPEND ${PROJECT_SOURCE_DIR}/examples/ OUTPUT_VARIABLE example_files)
install(FILES ${example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/import-examples DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/lessons DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pictures, at the place its links expect them.
file(GLOB WAVEDEMO_PICTURES ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${WAVEDEMO_PICTURES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

set(CPACK_PACKAGE_NAME wavedemo)
set(CPACK_PACKAGE_VENDOR "wavedemo maintainers")
set(CPACK_PACKAGE_CONTACT "wavedemo maintainers <maintainers@users.noreply.c-seed-fbee1142.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive demonstration of the discrete wavelet transform")
set(CPACK_PACKAGE_DESCRIPTION
  "A keyboard-driven demonstration of the discrete wavelet transform, drawn on
an emulated monochrome PC graphics screen. Design a six-coefficient wavelet
from two angles, decompose a signal of up to 312 samples into 1 to 6 levels,
edit the coefficients, rebuild the signal with a second wavelet and read the
error. wavedemo runs in a window; wavedemo-play runs it without a display
from a key script and saves screen shots; wavedemo-import makes signals from
text columns, WAV recordings and NumPy arrays; wavedemo-lab gives named
wavelets' angles, signals from formulas and thresholded coefficient files.")
# Debian keeps a package's changelog compressed beside its machine-readable
# copyright, which names the fonts built into the programs.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(WAVEDEMO_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${WAVEDEMO_CHANGELOG}
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_BINARY_DIR}/packaging/changelog > ${WAVEDEMO_CHANGELOG}
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(wavedemo_changelog ALL DEPENDS ${WAVEDEMO_CHANGELOG})
install(FILES ${WAVEDEMO_CHANGELOG} ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop entry and its icon, cut from the program's own screen (the noisy
# example decomposed, as in the README's picture) and scaled to the theme's sizes.
if(TARGET wavedemo AND TARGET wavedemo-play)
  add_executable(wavedemo-icons ${PROJECT_SOURCE_DIR}/frontends/icon_main.cpp)
  target_link_libraries(wavedemo-icons PRIVATE wavedemo_png)
  set(icon_dir ${PROJECT_BINARY_DIR}/icons)
  set(icon_sizes 16 22 24 32 48 64 128)
  set(icon_files)
  foreach(size ${icon_sizes})
    list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/wavedemo.png)
    install(FILES ${icon_dir}/${size}x${size}/apps/wavedemo.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  # The inside of the signal graph's frame on the VGA screen: 118 pixels square.
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/examples/noisy.txt ${icon_dir}/noisy.txt
    COMMAND ${CMAKE_COMMAND} -E chdir ${icon_dir}
      $<TARGET_FILE:wavedemo-play> --shots ${icon_dir} ${PROJECT_SOURCE_DIR}/packaging/icon.keys
    COMMAND wavedemo-icons ${icon_dir}/screen.png 1 21 118 ${icon_dir} ${icon_sizes}
    DEPENDS wavedemo-play wavedemo-icons ${PROJECT_SOURCE_DIR}/packaging/icon.keys
      ${PROJECT_SOURCE_DIR}/examples/noisy.txt
    COMMENT "Drawing the icons"
    VERBATIM)
  add_custom_target(wavedemo_icons ALL DEPENDS ${icon_files})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/wavedemo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# dpkg-shlibdeps reads the libraries, with their versions, from the binaries
# (CPack finds those with `file`); zlib is declared besides, since the programs
# reach it only through libpng. Without the two tools every library is declared
# by name.
set(WAVEDEMO_DEPENDS zlib1g)
# The window's strip finds its font at run time, through fontconfig.
if(TARGET wavedemo)
  list(APPEND WAVEDEMO_DEPENDS fonts-dejavu-core)
endif()
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
find_program(FILE_PROGRAM file)
if(DPKG_SHLIBDEPS_PROGRAM AND FILE_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  list(APPEND WAVEDEMO_DEPENDS libpng16-16 libqrcodegencpp1 libc6 libgcc-s1 libstdc++6)
  if(TARGET wavedemo)
    list(APPEND WAVEDEMO_DEPENDS libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1)
  endif()
endif()
list(JOIN WAVEDEMO_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
