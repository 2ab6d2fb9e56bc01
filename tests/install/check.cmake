# Installs the build into a temporary prefix, then builds and runs a consumer with
# find_package(Wisp3), and one with pkg-config when pkg-config is on the machine.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
    message(FATAL_ERROR "install failed: ${result}")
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
string(RANDOM LENGTH 8 namespace)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/lib
                        WISP_NAMESPACE=install-${namespace}
                        ${WORK_DIR}/consumer/consumer
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result OR NOT output MATCHES "consumer ok, 1 field, enabled=0")
    message(FATAL_ERROR "the consumer did not run: ${result} ${output}")
endif()

find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig
                            ${PKG_CONFIG} --cflags --libs wisp3
                    OUTPUT_VARIABLE flags RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(result)
        message(FATAL_ERROR "pkg-config does not know wisp3")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    separate_arguments(sanitizer_flags UNIX_COMMAND "${CXX_FLAGS}")
    execute_process(COMMAND ${CXX_COMPILER} -std=c++17 ${sanitizer_flags} ${SOURCE_DIR}/main.cpp ${flags}
                            -o ${WORK_DIR}/pc-consumer RESULT_VARIABLE result)
    if(result)
        message(FATAL_ERROR "building with pkg-config flags failed")
    endif()
else()
    message(STATUS "pkg-config not found: the pkg-config file is not checked")
endif()
