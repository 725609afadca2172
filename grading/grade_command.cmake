# SPDX-License-Identifier: GPL-3.0-or-later
# Grading photographed sheets: the grader on the windows' Qt, and `--grade` in a module of its own
# that the program loads only for it (grading/grade_entry.h). Included from the top-level list
# once the worksheet library is defined, when the handwriting reader is built.

add_library(numora_sheet_grading STATIC
    grading/sheet_grader.h grading/sheet_grader.cpp)
target_link_libraries(numora_sheet_grading PUBLIC numora_grading numora_answer_judge numora_core
    Qt6::Core)

add_library(numora_grade_command STATIC
    grading/graded_photo.h
    grading/photo_file.h grading/photo_file.cpp
    grading/grade_command.h grading/grade_command.cpp)
target_link_libraries(numora_grade_command PUBLIC numora_sheet_grading opencv_imgcodecs Qt6::Gui)

find_package(ZLIB REQUIRED)
add_library(numora_grading_module MODULE
    grading/grading_module.cpp
    grading/carried_model.h grading/carried_model.cpp)
target_link_libraries(numora_grading_module PRIVATE numora_grade_command ZLIB::ZLIB)
qt_add_resources(numora_grading_module digit_model PREFIX /grading BASE grading/model
    FILES grading/model/digit-mlp.yml.gz)
set_target_properties(numora_grading_module PROPERTIES
    OUTPUT_NAME numora-grading
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    INSTALL_RPATH "")
if(WIN32)
    set_target_properties(numora_grading_module PROPERTIES PREFIX "")
endif()

# The static libraries the module is made of, built for a shared object. The module takes the
# sheets' rebuilding from the program, so that the worksheet library and its resources are not
# carried twice.
set_target_properties(numora_core numora_answer_judge numora_grading numora_sheet_grading
    numora_grade_command PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(numora_grade_entry STATIC grading/grade_entry.h grading/grade_entry.cpp)
target_link_libraries(numora_grade_entry PUBLIC numora_worksheet PRIVATE numora_marking)
target_include_directories(numora_grade_entry PUBLIC ${PROJECT_SOURCE_DIR})
if(WIN32 OR APPLE)
    set(grading_module_dir .)
else()
    file(RELATIVE_PATH grading_module_dir /${CMAKE_INSTALL_BINDIR} /${NUMORA_INSTALL_MODULEDIR})
endif()
target_compile_definitions(numora_grade_entry PRIVATE NUMORA_GRADING_MODULE="numora-grading"
    NUMORA_MODULE_DIR="${grading_module_dir}")
add_dependencies(numora_grade_entry numora_grading_module)
install(TARGETS numora_grading_module LIBRARY DESTINATION ${NUMORA_INSTALL_MODULEDIR})
