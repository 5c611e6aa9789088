# Compiles the server-path source against the build's settings with one server host changed:
# "ftp://h" must stop the compilation with the host-setting assertion, while the settings as they
# are (and a host in capitals with blanks around it) compile.
#   cmake -DCOMPILER=... -DSOURCE_DIR=... -DBINARY_DIR=... -DWORK_DIR=... -P host_scheme_build_check.cmake
file(READ ${BINARY_DIR}/generated/app/BuildConfig.h settings)

function(compile_with host result_var output_var)
  string(REGEX REPLACE "kServerHostReview = \"[^\"]*\"" "kServerHostReview = \"${host}\"" changed "${settings}")
  file(WRITE ${WORK_DIR}/app/BuildConfig.h "${changed}")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${WORK_DIR} -I${SOURCE_DIR}/src
                          ${SOURCE_DIR}/src/app/ManagerPaths.cpp
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_QUIET)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

compile_with(" HTTPS://127.0.0.1:8080 " result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a valid host setting did not compile:\n${output}")
endif()
compile_with("ftp://h" result output)
if(result EQUAL 0 OR NOT output MATCHES "SEVENLANE_SERVER_HOST_")
  message(FATAL_ERROR "the host setting \"ftp://h\" was not refused by the build:\n${output}")
endif()
