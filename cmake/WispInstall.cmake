# Install rules, the exported CMake package (find_package(Wisp3)) and the pkg-config file.
include(CMakePackageConfigHelpers)

# libWisp3 finds libWispPlatform beside itself.
set_target_properties(Wisp3 WispPlatform PROPERTIES INSTALL_RPATH "${WISP_INSTALL_RPATH_LIBRARIES}")

install(TARGETS Wisp3 WispPlatform wisp_options EXPORT Wisp3Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/wisp3
        PATTERN README.md EXCLUDE)
install(EXPORT Wisp3Targets NAMESPACE Wisp3:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Wisp3)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Wisp3Config.cmake.in
    ${PROJECT_BINARY_DIR}/Wisp3Config.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Wisp3)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Wisp3ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Wisp3Config.cmake ${PROJECT_BINARY_DIR}/Wisp3ConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Wisp3)

# The prefix is found relative to the .pc file, so the package can be installed anywhere.
file(RELATIVE_PATH WISP_PC_PREFIX_FROM_PCDIR /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
set(WISP_PC_PLATFORM_CFLAGS "")
foreach(_kit IN LISTS WISP_PLATFORM_KITS)
    string(APPEND WISP_PC_PLATFORM_CFLAGS " -I\${platformdir}/${_kit}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/wisp3.pc.in ${PROJECT_BINARY_DIR}/wisp3.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/wisp3.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# What a user reads: the manual page of the viewer and the project's documents.
if(TARGET wisp-view)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/wisp-view.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
file(GLOB _wisp_documents CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${_wisp_documents}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/wisp3)
