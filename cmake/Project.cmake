# Settings shared by the host and the Windows build.
set(LUMORA_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH LUMORA_ROOT)

# The three brands the user interface can be styled for; every brand is built.
set(LUMORA_BRANDS tirvo orlex velobrix)
set(LUMORA_SHIPPED_BRAND tirvo)

add_compile_options(-Wall -Wextra)

# GoogleTest as Debian ships its sources, built with whichever toolchain this build uses.
function(lumora_add_googletest)
  if(TARGET gtest)
    return()
  endif()
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endfunction()

# A test program: one CTest entry per program. Windows programs run under Wine
# through the cross-compiling emulator.
function(lumora_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  lumora_add_googletest()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# Files a test program finds beside itself, given as pairs of a name in the
# program's folder and the file it copies. Each copy is made again whenever
# its file changes: a copy made only when the program links would stay old
# after a change to the copied file alone.
function(lumora_copy_beside target)
  set(copies)
  while(ARGN)
    list(POP_FRONT ARGN name source)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy} DEPENDS ${source} VERBATIM)
    list(APPEND copies ${copy})
  endwhile()
  add_custom_target(${target}_beside DEPENDS ${copies})
  add_dependencies(${target} ${target}_beside)
endfunction()

# A target that makes generated items of a brand's archive (its overlay folder
# ${LUMORA_GEN_DIR}/<brand>/ui); the archive writer and the Windows build wait for it.
function(lumora_add_ui_generated target brand)
  add_custom_target(${target} ALL DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LUMORA_HOST_TOOLS ${target})
  set_property(GLOBAL APPEND PROPERTY LUMORA_UI_GENERATED_${brand} ${ARGN})
endfunction()
