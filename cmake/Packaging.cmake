# Installing and packaging. `cmake --install build --prefix DIR` lays the
# programs out as the package does:
#
#   bin/                           CRinkscore, CSheetgen, sheetgen, rinkscore-cli
#   share/rinkscore/               jsheetgen.jar and its libraries, demo-championship/
#   share/applications/           rinkscore.desktop (menu entry, opens data files)
#   share/mime/packages/          rinkscore.xml (DATA###B.ROL is a competition)
#   share/icons/hicolor/scalable/apps/rinkscore.svg
#   share/man/man1/               CRinkscore.1.gz, rinkscore-cli.1.gz, sheetgen.1.gz, CSheetgen.1.gz
#   share/bash-completion/completions/rinkscore-cli
#   share/doc/rinkscore/          copyright, changelog.gz
#
# The programs find their data from their own place (rol::programDataFolder:
# PREFIX/share/rinkscore beside PREFIX/bin), so the build folder gets the same
# share/rinkscore/ for the demo championship. `cpack -G DEB` (in the build
# folder) makes the Debian package; see scripts/test.sh for its checks.
include(GNUInstallDirs)
set(ROL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ROL_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/rinkscore)

# The build tree's data folder, as installed.
set(ROL_BUILD_DATA_DIR ${CMAKE_BINARY_DIR}/share/rinkscore)
file(GLOB ROL_DEMO_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/demo-championship/*.ROL)
set(demo_copies)
foreach(f ${ROL_DEMO_FILES})
    get_filename_component(name ${f} NAME)
    set(copy ${ROL_BUILD_DATA_DIR}/demo-championship/${name})
    add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${copy} DEPENDS ${f}
                       VERBATIM)
    list(APPEND demo_copies ${copy})
endforeach()

# Manual pages and the changelog go compressed, as Debian has them.
find_program(ROL_GZIP gzip REQUIRED)
set(doc_outputs)
foreach(doc CRinkscore.1 rinkscore-cli.1 sheetgen.1 CSheetgen.1 changelog)
    set(out ${CMAKE_BINARY_DIR}/packaging/${doc}.gz)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                       COMMAND sh -c "${ROL_GZIP} -9 -n -c '${ROL_PACKAGING_DIR}/${doc}' > '${out}'"
                       DEPENDS ${ROL_PACKAGING_DIR}/${doc} VERBATIM)
    list(APPEND doc_outputs ${out})
endforeach()
add_custom_target(rol_package_data ALL DEPENDS ${demo_copies} ${doc_outputs})
if(ROL_BUILD_GUI)
    add_dependencies(CRinkscore rol_package_data)
endif()

install(TARGETS rinkscore-cli sheetgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(ROL_BUILD_GUI)
    install(TARGETS CRinkscore CSheetgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(ROL_BUILD_JSHEETGEN)
    install(FILES ${ROL_PROGRAM_DIR}/jsheetgen.jar DESTINATION ${ROL_DATA_SUBDIR})
    # The manifest names the libraries as the build found them; the files
    # behind Debian's version-less links are installed under those names.
    foreach(lib ${ROL_PDFBOX_JAR} ${ROL_FONTBOX_JAR} ${ROL_COMMONS_LOGGING_JAR})
        get_filename_component(name ${lib} NAME)
        get_filename_component(real ${lib} REALPATH)
        install(FILES ${real} DESTINATION ${ROL_DATA_SUBDIR} RENAME ${name})
    endforeach()
endif()
install(FILES ${ROL_DEMO_FILES} DESTINATION ${ROL_DATA_SUBDIR}/demo-championship)
install(FILES ${ROL_PACKAGING_DIR}/rinkscore.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ROL_PACKAGING_DIR}/rinkscore-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME rinkscore.xml)
install(FILES ${ROL_PACKAGING_DIR}/rinkscore.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/packaging/CRinkscore.1.gz ${CMAKE_BINARY_DIR}/packaging/rinkscore-cli.1.gz
              ${CMAKE_BINARY_DIR}/packaging/sheetgen.1.gz ${CMAKE_BINARY_DIR}/packaging/CSheetgen.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ROL_PACKAGING_DIR}/rinkscore-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rinkscore-cli)
install(FILES ${ROL_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rinkscore)

# The Debian package. Library dependencies come from dpkg-shlibdeps (Qt 6,
# libzip, expat, libqrencode, ...); what the programs start or draw with is
# named here.
set(CPACK_PACKAGE_NAME rinkscore)
set(CPACK_PACKAGE_VENDOR "Rinkscore developers")
set(CPACK_PACKAGE_CONTACT "Rinkscore developers <rinkscore@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "result office for artistic roller-skating competitions")
set(CPACK_PACKAGE_DESCRIPTION
    "Rinkscore computes the results of artistic roller-skating competitions judged\n"
    "by the placement (majority) system: the judges' marks give each judge's\n"
    "placement of every competitor, the majority of the placements decides the\n"
    "ranking. It keeps competitors, jury, skating orders and marks, prints the\n"
    "result lists, generates the judges' scoring forms, answers remote\n"
    "controllers and serves live results. The package holds the main program\n"
    "CRinkscore, the headless tool rinkscore-cli and the forms launchers.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/rinkscore")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "openjdk-17-jre-headless | java17-runtime-headless, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
