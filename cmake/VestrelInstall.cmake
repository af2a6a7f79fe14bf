# Installing makes the application folder that a coach's computer runs from and that the Windows
# installer (installer/vestrel.nsi) packs:
#   vestrel(.exe)        the program
#   vestrel_print, vestrel_keychain (.so, .dll)
#                        its modules, which it loads from its own folder on first use: the print
#                        dialog and the credential store
#   *.dll, plugins       on Windows: the Qt libraries and plugins windeployqt gathers for the program
#                        and its modules, the other libraries they link (QCoro, QtKeychain) and the
#                        compiler's runtime
#   translations/        Qt's Turkish texts (qtbase_tr.qm), which the app looks for beside itself
#   assets/              the files the app reads from disk (the programme catalogue), as the build
#                        placed them beside the program
#     cmake --install <build> --prefix <folder>

install(TARGETS vestrel RUNTIME DESTINATION .)
set(VESTREL_MODULES vestrel_print vestrel_keychain)
install(TARGETS ${VESTREL_MODULES} LIBRARY DESTINATION .)

# Qt's own translations folder, asked of the Qt this build uses.
get_target_property(VESTREL_QMAKE Qt6::qmake IMPORTED_LOCATION)
execute_process(COMMAND "${VESTREL_QMAKE}" -query QT_INSTALL_TRANSLATIONS
    OUTPUT_VARIABLE VESTREL_QT_TRANSLATIONS OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${VESTREL_QT_TRANSLATIONS}/qtbase_tr.qm")
    message(FATAL_ERROR "Qt's Turkish translations (qtbase_tr.qm) are missing from '${VESTREL_QT_TRANSLATIONS}'")
endif()
install(FILES "${VESTREL_QT_TRANSLATIONS}/qtbase_tr.qm" DESTINATION translations)

# The assets the app reads from disk are those the build places beside the program (the sources'
# assets/ folder is compiled into it through Qt resources).
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION assets OPTIONAL)

if(WIN32)
    # The libraries the program and its modules link that are not Qt's own.
    install(FILES $<TARGET_RUNTIME_DLLS:vestrel> $<TARGET_RUNTIME_DLLS:vestrel_print>
                  $<TARGET_RUNTIME_DLLS:vestrel_keychain> DESTINATION .)

    # The compiler's runtime beside the program: a per-user installation cannot install the
    # system-wide runtime packages.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
    set(CMAKE_INSTALL_UCRT_LIBRARIES ON)
    include(InstallRequiredSystemLibraries)

    get_filename_component(VESTREL_QT_BIN "${VESTREL_QMAKE}" DIRECTORY)
    find_program(VESTREL_WINDEPLOYQT windeployqt HINTS "${VESTREL_QT_BIN}" REQUIRED)
    set(VESTREL_WINDEPLOYQT_RUNTIME --no-compiler-runtime)
    if(MINGW)
        # MinGW's runtime libraries are not among the system libraries CMake knows.
        set(VESTREL_WINDEPLOYQT_RUNTIME --compiler-runtime)
    endif()
    # Once for each binary: the program no longer links what only its modules need (Qt
    # PrintSupport and Qt PDF with the print-support plugin come with the print module).
    install(CODE "
        foreach(binary \"$<TARGET_FILE_NAME:vestrel>\" \"$<TARGET_FILE_NAME:vestrel_print>\" \"$<TARGET_FILE_NAME:vestrel_keychain>\")
            execute_process(
                COMMAND \"${VESTREL_WINDEPLOYQT}\" $<IF:$<CONFIG:Debug>,--debug,--release> --no-translations ${VESTREL_WINDEPLOYQT_RUNTIME}
                        --no-system-d3d-compiler --no-opengl-sw --dir \"\${CMAKE_INSTALL_PREFIX}\"
                        \"\${CMAKE_INSTALL_PREFIX}/\${binary}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    ")
endif()
