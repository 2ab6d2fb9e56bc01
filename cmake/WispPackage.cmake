# The Debian package: `cpack -G DEB` in the build directory packs what `cmake --install`
# installs (libraries, headers, the CMake package, the pkg-config file, wisp-view, its manual
# page, the documents) into wisp3_VERSION_ARCH.deb, installed under /usr.
set(CPACK_PACKAGE_NAME wisp3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The libWisp3 developers")
set(CPACK_PACKAGE_CONTACT "The libWisp3 developers <wisp3@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "tracing and object-inspection library for Be API applications, with its viewer")
set(CPACK_PACKAGE_DESCRIPTION
    "libWisp3 traces an application's own code and dumps its platform objects to a separate\n\
viewer, wisp-view, through a shared control area and a port. The package holds the\n\
library, its platform layer, their headers, the CMake package (find_package(Wisp3)), the\n\
pkg-config file (wisp3), wisp-view and its manual page.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debugging information; the package does not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries go into /usr/lib: the package tells the dynamic linker's cache about them.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The dependencies are read from the binaries where dpkg-shlibdeps (dpkg-dev) exists.
find_program(WISP_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(WISP_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    # What dpkg-shlibdeps finds on bookworm; the page's HTTP library is a shared one there.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libcpp-httplib0.11")
endif()
include(CPack)
