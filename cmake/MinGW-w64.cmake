# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads, which
# Qt's std::thread and std::mutex need). TELLWICK_WINDOWS_PREFIX names the folder
# that holds the Windows builds of Qt and PocketSphinx (scripts/build-windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT TELLWICK_WINDOWS_PREFIX AND DEFINED ENV{TELLWICK_WINDOWS_PREFIX})
  set(TELLWICK_WINDOWS_PREFIX "$ENV{TELLWICK_WINDOWS_PREFIX}")
endif()
# try_compile projects read this file again; hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TELLWICK_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(TELLWICK_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${TELLWICK_WINDOWS_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${TELLWICK_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
