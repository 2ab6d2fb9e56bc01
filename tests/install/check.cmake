# Installs the build into a temporary prefix, then, with LD_LIBRARY_PATH unset so that only
# the run paths can find the libraries: runs the installed wisp-view --version; builds a
# consumer with find_package(Wisp3) and runs it under the installed viewer and alone; and
# builds and runs one with pkg-config, and one with WISP_NO_TRACES and no library, when
# pkg-config is on the machine.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
    message(FATAL_ERROR "install failed: ${result}")
endif()
set(run ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH)
string(RANDOM LENGTH 8 namespace)
set(namespace install-${namespace})

if(VIEWER)
    execute_process(COMMAND ${run} ${prefix}/bin/wisp-view --version
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(result OR NOT output STREQUAL "wisp-view ${VERSION}\n")
        message(FATAL_ERROR "the installed wisp-view --version: ${result} '${output}' ${errors}")
    endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/consumer -G Ninja
                        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
                        "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
                RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "configuring the consumer failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/consumer RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "building the consumer failed: ${result}")
endif()

# Under the viewer the trace is wanted and arrives; the viewer leaves with the consumer's 0.
if(VIEWER)
    execute_process(COMMAND ${run} ${prefix}/bin/wisp-view --namespace ${namespace}
                            -- ${WORK_DIR}/consumer/consumer
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(result OR NOT output MATCHES "consumer ok, 1 field, enabled=1"
       OR NOT output MATCHES "hello from an installed consumer"
       OR NOT errors MATCHES "1 traces received, 0 lost")
        message(FATAL_ERROR "the consumer under the viewer: ${result}\n${output}\n${errors}")
    endif()
endif()
# Alone it finds no viewer, and removes the namespace.
execute_process(COMMAND ${run} WISP_NAMESPACE=${namespace} ${WORK_DIR}/consumer/consumer
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result OR NOT output MATCHES "consumer ok, 1 field, enabled=0")
    message(FATAL_ERROR "the consumer did not run: ${result} ${output}")
endif()

find_program(PKG_CONFIG pkg-config)
if(NOT PKG_CONFIG)
    message(STATUS "pkg-config not found: the pkg-config file is not checked")
    return()
endif()
set(pc ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig ${PKG_CONFIG})
execute_process(COMMAND ${pc} --cflags --libs wisp3
                OUTPUT_VARIABLE flags RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${pc} --variable=libdir wisp3
                OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result OR NOT IS_DIRECTORY "${libdir}")
    message(FATAL_ERROR "pkg-config does not know wisp3: ${result} '${libdir}'")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(sanitizer_flags UNIX_COMMAND "${CXX_FLAGS}")
# The run path is the user's to give (README: Installing).
execute_process(COMMAND ${CXX_COMPILER} -std=c++17 ${sanitizer_flags} ${SOURCE_DIR}/main.cpp ${flags}
                        -Wl,-rpath,${libdir} -o ${WORK_DIR}/pc-consumer RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "building with pkg-config flags failed")
endif()
execute_process(COMMAND ${run} WISP_NAMESPACE=${namespace} ${WORK_DIR}/pc-consumer
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result OR NOT output MATCHES "consumer ok, 1 field, enabled=0")
    message(FATAL_ERROR "the pkg-config consumer did not run: ${result} ${output}")
endif()

# Traces compiled out: the package's compile flags and no library at all.
execute_process(COMMAND ${pc} --cflags wisp3
                OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(cflags UNIX_COMMAND "${cflags}")
execute_process(COMMAND ${CXX_COMPILER} -std=c++17 ${sanitizer_flags} ${SOURCE_DIR}/no_traces.cpp
                        ${cflags} -o ${WORK_DIR}/no-traces RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "building with WISP_NO_TRACES and no library failed")
endif()
execute_process(COMMAND ${run} ${WORK_DIR}/no-traces RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result OR NOT output STREQUAL "no traces, 0 evaluated\n")
    message(FATAL_ERROR "the program without traces: ${result} '${output}'")
endif()
