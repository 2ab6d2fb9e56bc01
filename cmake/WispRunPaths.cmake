# Installed programs and libraries find the project's libraries relative to where they lie
# ($ORIGIN), so an install into any prefix, or the package, runs without LD_LIBRARY_PATH. The
# build tree keeps CMake's absolute build paths. Included before any target is made, since the
# default run path is copied into each target when it is created.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(WISP_INSTALL_RPATH_PROGRAMS "${CMAKE_INSTALL_LIBDIR}")
    set(WISP_INSTALL_RPATH_LIBRARIES "${CMAKE_INSTALL_LIBDIR}")
else()
    file(RELATIVE_PATH _wisp_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
    set(WISP_INSTALL_RPATH_PROGRAMS "$ORIGIN/${_wisp_bin_to_lib}")
    set(WISP_INSTALL_RPATH_LIBRARIES "$ORIGIN")
endif()
# Programs are the default; cmake/WispInstall.cmake gives the libraries their own.
set(CMAKE_INSTALL_RPATH "${WISP_INSTALL_RPATH_PROGRAMS}")
