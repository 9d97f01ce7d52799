# The sources' layout follows the repository's .clang-format. The target
# `format` rewrites every source file in place; the test `format` (label
# format) only looks and fails on the first file that differs, naming it.
# The check is made with Debian 12's clang-format 14: other versions lay out
# some constructs differently.
find_program(ROL_CLANG_FORMAT NAMES clang-format-14 clang-format)

set(ROL_FORMAT_FOLDERS platform config model reports remote live backup launcher sheetgen CSheetgen CRinkscore tools
                       tests fuzz bench)
set(ROL_FORMAT_GLOBS)
foreach(folder ${ROL_FORMAT_FOLDERS})
    list(APPEND ROL_FORMAT_GLOBS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE ROL_FORMAT_SOURCES CONFIGURE_DEPENDS ${ROL_FORMAT_GLOBS})
list(SORT ROL_FORMAT_SOURCES)

if(ROL_CLANG_FORMAT)
    add_custom_target(format COMMAND ${ROL_CLANG_FORMAT} -i ${ROL_FORMAT_SOURCES}
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "Formatting the sources" VERBATIM)
endif()

function(rol_add_format_test)
    if(ROL_CLANG_FORMAT)
        add_test(NAME format COMMAND ${ROL_CLANG_FORMAT} --dry-run --Werror ${ROL_FORMAT_SOURCES}
                 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    else()
        # Without the tool the check fails and says what to install; it is never
        # skipped in silence.
        add_test(NAME format COMMAND ${CMAKE_COMMAND} -E echo
                 "clang-format not found: run scripts/install-deps.sh --tests (Debian package clang-format)")
        set_tests_properties(format PROPERTIES WILL_FAIL ON)
    endif()
    set_tests_properties(format PROPERTIES LABELS format)
endfunction()
