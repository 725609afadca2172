# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for Windows with mingw-w64 on Linux: where the compiler's run-time DLLs lie, and
# how the build's Windows programs run here (under Wine, through the wrapper configured below).
# Included by the top-level CMakeLists.txt before any target exists, so that every program built
# for the tests gets the wrapper as its emulator.

# libstdc++, libgcc and winpthreads: the DLLs every program built by this compiler needs.
set(NUMORA_WINDOWS_RUNTIME_DLLS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
set(NUMORA_WINDOWS_RUNTIME_DIRS "")
foreach(dll IN LISTS NUMORA_WINDOWS_RUNTIME_DLLS)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler's run-time library ${dll} was not found")
    endif()
    get_filename_component(dir "${path}" DIRECTORY)
    get_filename_component(dir "${dir}" REALPATH)
    list(APPEND NUMORA_WINDOWS_RUNTIME_DIRS "${dir}")
endforeach()
list(REMOVE_DUPLICATES NUMORA_WINDOWS_RUNTIME_DIRS)

# The static libraries built for Windows from Debian's sources by scripts/windows/build-libs
# (OpenCV, libqrencode, ZBar): a further root for find_package, find_path and find_library, beside
# the compiler's own, so that the same calls as on Linux find them.
set(NUMORA_WINDOWS_LIBS "" CACHE PATH "The prefix that scripts/windows/build-libs made")
if(NUMORA_WINDOWS_LIBS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${NUMORA_WINDOWS_LIBS})
endif()
# pkg-config sees only those: Linux's own .pc files describe libraries a Windows program cannot link.
set(ENV{PKG_CONFIG_LIBDIR} "${NUMORA_WINDOWS_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Qt's own DLLs; the prefix finds its plugins itself, relative to Qt6Core.dll.
find_package(Qt6 REQUIRED COMPONENTS Core)
get_filename_component(NUMORA_QT_WINDOWS_PREFIX "${Qt6_DIR}/../../.." REALPATH)
set(NUMORA_WINDOWS_DLL_DIRS ${NUMORA_QT_WINDOWS_PREFIX}/bin ${NUMORA_WINDOWS_RUNTIME_DIRS})

# ctest and the build run the Windows programs through this wrapper (Wine with the DLL folders on
# its search path). It takes its Wine prefix from WINEPREFIX, or keeps one in the build folder.
string(REPLACE ";" " " NUMORA_WINDOWS_DLL_DIRS_SPACED "${NUMORA_WINDOWS_DLL_DIRS}")
configure_file(${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.in ${PROJECT_BINARY_DIR}/wine-run
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)

# Qt Test's plain text goes to the debugger, not to stdout, when a program has no console window,
# as under Wine: the tests write TAP instead, which goes to stdout.
set(NUMORA_QT_TEST_ARGS -o -,tap)
