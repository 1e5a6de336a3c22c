# Windows build (mingw-w64, i686): lumora.dll, the engine library and the Windows tests.
if(NOT LUMORA_HOST_BIN)
  message(FATAL_ERROR "The Windows build is driven by the host build: configure the top folder without a toolchain.")
endif()

add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                        _WIN32_WINNT=0x0600 WINVER=0x0600 NTDDI_VERSION=0x06000000)
# No runtime DLL travels with the plug-in.
add_link_options(-static -static-libgcc -static-libstdc++)
# A processor fault inside an export body is turned into a C++ exception where
# it happens, so every instruction that can fault must be able to throw.
add_compile_options(-fnon-call-exceptions)

set(LUMORA_NSIS_INCLUDE /usr/i686-w64-mingw32/include/nsis)
set(LUMORA_NSIS_LIB /usr/i686-w64-mingw32/lib/nsis/libpluginapi-x86-unicode.a)

add_subdirectory(libs)
add_subdirectory(engine)
add_subdirectory(scrt)
add_subdirectory(lumora)
add_subdirectory(tests)
add_subdirectory(bench)
