# Host build: build-time tools, native tests, and the Windows build as a sub-build.
include(ExternalProject)

set(LUMORA_GEN_DIR ${CMAKE_BINARY_DIR}/gen)
# The plug-ins, one folder per brand: out/<brand>/x86-unicode.
set(LUMORA_OUT_DIR ${CMAKE_BINARY_DIR}/out)

add_subdirectory(libs)
add_subdirectory(engine)
add_subdirectory(scrt)
add_subdirectory(kernel)
add_subdirectory(tools)
add_subdirectory(tests)
add_subdirectory(bench)

# Host tools that the Windows build runs; each tools/ subfolder appends its targets.
get_property(host_tools GLOBAL PROPERTY LUMORA_HOST_TOOLS)

ExternalProject_Add(windows
  SOURCE_DIR ${LUMORA_ROOT}
  BINARY_DIR ${CMAKE_BINARY_DIR}/win
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${LUMORA_ROOT}/cmake/mingw-i686.cmake
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DLUMORA_HOST_BIN=${CMAKE_BINARY_DIR}/bin
    -DLUMORA_GEN_DIR=${LUMORA_GEN_DIR}
    -DLUMORA_OUT_DIR=${LUMORA_OUT_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON
  DEPENDS ${host_tools})

# The fuzzing harnesses: a clang build of the portable parts (tests/fuzz).
ExternalProject_Add(fuzz
  SOURCE_DIR ${LUMORA_ROOT}/tests/fuzz
  BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
  CMAKE_ARGS -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

# The Windows tests and the fuzzing runs are part of this build's test set.
file(WRITE ${CMAKE_BINARY_DIR}/windows-tests.cmake "subdirs(\"${CMAKE_BINARY_DIR}/win\" \"${CMAKE_BINARY_DIR}/fuzz\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/windows-tests.cmake)
