# The browser edition's toolchain (the web preset): emscripten's own CMake
# toolchain, found beside emcc, or in $EMSCRIPTEN, so that no emcmake wrapper
# is needed. Debian's emcc is a link into /usr/share/emscripten; emsdk's sits
# in its emscripten folder.
if(DEFINED ENV{EMSCRIPTEN})
  set(quorvan_emscripten_root $ENV{EMSCRIPTEN})
else()
  find_program(QUORVAN_EMCC emcc)
  if(NOT QUORVAN_EMCC)
    message(FATAL_ERROR "The browser edition needs emscripten: emcc is not on PATH (Debian: apt-get install emscripten)")
  endif()
  get_filename_component(quorvan_emcc_real ${QUORVAN_EMCC} REALPATH)
  get_filename_component(quorvan_emscripten_root ${quorvan_emcc_real} DIRECTORY)
endif()
set(quorvan_emscripten_toolchain ${quorvan_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${quorvan_emscripten_toolchain})
  message(FATAL_ERROR "emscripten's CMake toolchain is not at ${quorvan_emscripten_toolchain}: set EMSCRIPTEN to emscripten's folder")
endif()
include(${quorvan_emscripten_toolchain})
