# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program and its packages, included by packaging/CMakeLists.txt on Windows: the
# resources of numora.exe, the files it needs beside it (numora.com for a console among them), and
# the settings of the portable zip and of the installer (CPack ZIP and NSIS).

# Icon, version details and manifest (per-monitor DPI aware, Windows 10 and 11, the invoking
# user's rights). The program is a GUI program without a console (WIN32 at the top level).
set(NUMORA_ICO ${PROJECT_SOURCE_DIR}/assets/numora.ico)
set(NUMORA_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/numora.manifest)
configure_file(windows/numora.manifest.in numora.manifest @ONLY)
configure_file(windows/numora.rc.in numora.rc @ONLY)
target_sources(numora PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/numora.rc)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/numora.rc APPEND PROPERTY OBJECT_DEPENDS
    ${NUMORA_ICO} ${NUMORA_MANIFEST})

# Beside it, numora.com for a console: typed as "numora", it waits for numora.exe and passes on
# its output and its exit code.
add_subdirectory(windows/console)

# Beside numora.exe: the plugins Qt loads at run time (the platform, the native style, the GIF of
# the celebration and the ICO reader; the printer support once the program prints and the Qt at
# hand has it), then every DLL that the program, its modules and those plugins need,
# found by reading their import tables in the folders of Qt and of the compiler. What is not found
# there is the system's own (KERNEL32.dll and the like) and stays out.
set(plugins " \"$<TARGET_FILE:numora_printing>\"")
if(TARGET numora_grading_module)
    string(APPEND plugins " \"$<TARGET_FILE:numora_grading_module>\"")
endif()
foreach(plugin QWindowsIntegrationPlugin:platforms QWindowsVistaStylePlugin:styles
        QGifPlugin:imageformats QICOPlugin:imageformats QWindowsPrinterSupportPlugin:printsupport)
    string(REPLACE ":" ";" plugin ${plugin})
    list(GET plugin 0 target)
    list(GET plugin 1 folder)
    if(NOT TARGET Qt6::${target})
        if(NOT target STREQUAL "QWindowsPrinterSupportPlugin")
            message(FATAL_ERROR "Qt for Windows lacks the plugin ${target}")
        endif()
        continue()
    endif()
    install(FILES $<TARGET_FILE:Qt6::${target}> DESTINATION ${folder})
    string(APPEND plugins " \"$<TARGET_FILE:Qt6::${target}>\"")
endforeach()

if(NOT DEFINED NUMORA_WINDOWS_DLL_DIRS) # a native build: Qt's DLLs only
    get_filename_component(NUMORA_QT_WINDOWS_PREFIX "${Qt6_DIR}/../../.." REALPATH)
    set(NUMORA_WINDOWS_DLL_DIRS ${NUMORA_QT_WINDOWS_PREFIX}/bin)
endif()
set(dll_dirs "")
foreach(dir IN LISTS NUMORA_WINDOWS_DLL_DIRS)
    string(APPEND dll_dirs " \"${dir}\"")
endforeach()
set(reader "")
set(strip "")
if(CMAKE_CROSSCOMPILING)
    find_program(NUMORA_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump REQUIRED)
    find_program(NUMORA_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
    set(reader "\
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${NUMORA_OBJDUMP}\")
")
    set(strip "${NUMORA_STRIP}")
endif()
# Windows names DLLs without regard to case, and the reader asks for them in lower case: on a
# file system that minds the case, a name it could not resolve is looked up again here.
set(deploy_script ${CMAKE_CURRENT_BINARY_DIR}/deploy_dlls.cmake)
file(GENERATE OUTPUT ${deploy_script} CONTENT "${reader}\
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \"$<TARGET_FILE:numora>\"
    MODULES${plugins}
    DIRECTORIES${dll_dirs}
    PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\"
    RESOLVED_DEPENDENCIES_VAR dlls
    UNRESOLVED_DEPENDENCIES_VAR unresolved)
foreach(name IN LISTS unresolved)
    string(TOLOWER \"\${name}\" name)
    foreach(dir${dll_dirs})
        file(GLOB candidates \"\${dir}/*.dll\" \"\${dir}/*.DLL\")
        foreach(candidate IN LISTS candidates)
            get_filename_component(file \"\${candidate}\" NAME)
            string(TOLOWER \"\${file}\" file)
            if(file STREQUAL name)
                list(APPEND dlls \"\${candidate}\")
            endif()
        endforeach()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES dlls)
foreach(dll IN LISTS dlls)
    file(INSTALL \"\${dll}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
    get_filename_component(file \"\${dll}\" NAME)
    if(NOT \"${strip}\" STREQUAL \"\")
        # The compiler's run-time DLLs come with their debugging symbols.
        execute_process(COMMAND \"${strip}\" --strip-unneeded \"\${CMAKE_INSTALL_PREFIX}/\${file}\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
")
install(SCRIPT ${deploy_script})

# Licence texts: the program's, Qt's, and those of the compiler's run-time libraries (libstdc++
# and libgcc under the GCC Runtime Library Exception; winpthreads from mingw-w64).
if(NOT NUMORA_LICENSE_FILE)
    if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
        set(NUMORA_LICENSE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
    else()
        set(NUMORA_LICENSE_FILE /usr/share/common-licenses/GPL-3)
    endif()
endif()
install(FILES ${NUMORA_LICENSE_FILE} DESTINATION . RENAME LICENSE.txt)
install(DIRECTORY ${NUMORA_QT_WINDOWS_PREFIX}/LICENSES/ DESTINATION licenses/Qt)
# Those of the static libraries built from Debian's sources (scripts/windows/build-libs) that the
# program and its grading module link: OpenCV, zlib, libpng, libjpeg-turbo, libqrencode, ZBar.
if(NUMORA_WINDOWS_LIBS)
    install(DIRECTORY ${NUMORA_WINDOWS_LIBS}/share/licenses/ DESTINATION licenses)
endif()
foreach(package gcc-mingw-w64-base mingw-w64-common)
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT EXISTS ${copyright})
        message(FATAL_ERROR "${copyright} is missing: the Debian package ${package} carries the "
            "licence of the compiler's run-time libraries")
    endif()
    install(FILES ${copyright} DESTINATION licenses RENAME ${package}.txt)
endforeach()

# The portable zip (numora-<version>-win64.zip) and the installer
# (numora-<version>-win64-setup.exe, named in cpack_options.cmake).
set(CPACK_PACKAGE_FILE_NAME numora-${PROJECT_VERSION}-win64)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows/cpack_options.cmake)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Numora)
set(CPACK_RESOURCE_FILE_LICENSE ${NUMORA_LICENSE_FILE})
# The installer: 64-bit (Debian's NSIS makes 32-bit installers unless told), for all users of the
# machine under Program Files, with a Start-menu entry carrying the program's icon and an
# uninstaller. Both take /S to run silently.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Numora)
set(CPACK_NSIS_DISPLAY_NAME Numora)
set(CPACK_PACKAGE_EXECUTABLES numora Numora)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME numora.exe)
set(CPACK_NSIS_MUI_ICON ${NUMORA_ICO})
set(CPACK_NSIS_MUI_UNIICON ${NUMORA_ICO})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_URL_INFO_ABOUT ${CPACK_PACKAGE_HOMEPAGE_URL})
# The finish page offers "运行 Numora", ticked.
set(CPACK_NSIS_MUI_FINISHPAGE_RUN numora.exe)

# The installer speaks the program's language. Its script is CMake's own, with Simplified Chinese
# as its one language and its two messages of its own put into Chinese; on removal it also deletes
# the vendor's key, which the script otherwise leaves behind empty. Each change must find its
# place, so another CMake's script cannot go through unchanged unnoticed.
function(numora_edit_nsis_script template_var from to)
    string(FIND "${${template_var}}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "CPack's NSIS script has changed: no \"${from}\" in it")
    endif()
    string(REPLACE "${from}" "${to}" edited "${${template_var}}")
    set(${template_var} "${edited}" PARENT_SCOPE)
endfunction()
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_script)
set(first_language
    [=[  !insertmacro MUI_LANGUAGE "English" ;first language is the default language]=])
set(last_language [=[  !insertmacro MUI_LANGUAGE "Welsh"]=])
string(FIND "${nsis_script}" "${first_language}" languages_begin)
string(FIND "${nsis_script}" "${last_language}" languages_end)
if(languages_begin EQUAL -1 OR languages_end LESS languages_begin)
    message(FATAL_ERROR "CPack's NSIS script has changed: its list of languages was not found")
endif()
string(LENGTH "${last_language}" length)
math(EXPR length "${languages_end} + ${length} - ${languages_begin}")
string(SUBSTRING "${nsis_script}" ${languages_begin} ${length} languages)
numora_edit_nsis_script(nsis_script "${languages}" [=[  !insertmacro MUI_LANGUAGE "SimpChinese"]=])
string(CONCAT already_installed [=["@CPACK_NSIS_PACKAGE_NAME@ is already installed. $\n$\n]=]
    [=[Do you want to uninstall the old version before installing the new one?"]=])
numora_edit_nsis_script(nsis_script "${already_installed}"
    [=["@CPACK_NSIS_PACKAGE_NAME@ 已经安装。$\n$\n是否先卸载旧版本，再安装新版本？"]=])
numora_edit_nsis_script(nsis_script [=["Uninstall failed."]=] [=["卸载失败。"]=])
set(vendor_key [=[SHCTX "Software\@CPACK_PACKAGE_VENDOR@]=])
set(key_removal "DeleteRegKey /ifempty ${vendor_key}\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n")
numora_edit_nsis_script(nsis_script "${key_removal}"
    "${key_removal}  DeleteRegKey /ifempty ${vendor_key}\"\n")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/nsis/NSIS.template.in "${nsis_script}")
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_BINARY_DIR}/nsis)
