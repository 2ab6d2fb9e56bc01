# Warnings and sanitizers shared by every target of the project.
add_library(wisp_options INTERFACE)
target_compile_options(wisp_options INTERFACE -Wall -Wextra)
if(WISP_SANITIZE)
    string(REPLACE ";" "," _wisp_sanitizers "${WISP_SANITIZE}")
    target_compile_options(wisp_options INTERFACE -fsanitize=${_wisp_sanitizers} -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=all)
    target_link_options(wisp_options INTERFACE -fsanitize=${_wisp_sanitizers})
endif()

# Fuzzing: every target gets libFuzzer's coverage instrumentation, so that the harnesses are
# guided through the libraries' code as well as their own.
if(WISP_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "WISP_BUILD_FUZZERS needs clang (libFuzzer), not ${CMAKE_CXX_COMPILER_ID}")
    endif()
    target_compile_options(wisp_options INTERFACE -fsanitize=fuzzer-no-link)
    target_link_options(wisp_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Every source file below a directory, so that adding a file never means editing a list.
function(wisp_glob_sources out)
    set(_all)
    foreach(_dir IN LISTS ARGN)
        file(GLOB_RECURSE _found CONFIGURE_DEPENDS "${_dir}/*.cpp")
        list(APPEND _all ${_found})
    endforeach()
    list(SORT _all)
    set(${out} ${_all} PARENT_SCOPE)
endfunction()
