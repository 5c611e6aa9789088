# The spelling of the host settings (cmake/HostSettings.cmake): a table of settings and how they are
# written, a declared host setting spelt, settings of another scheme refused with a message naming
# them, and every host setting in this build's generated header in its spelt form.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -P host_settings_check.cmake
include(${SOURCE_DIR}/cmake/HostSettings.cmake)
if(DEFINED REFUSED)
  sevenlane_spelt_host(out SEVENLANE_WEB_HOST_TEST "${REFUSED}")
  return()
endif()

function(expect value kind spelt)
  if(kind STREQUAL "folder")
    sevenlane_spelt_host(out SETTING "${value}" FOLDER)
  else()
    sevenlane_spelt_host(out SETTING "${value}")
  endif()
  if(NOT out STREQUAL spelt)
    message(SEND_ERROR "the ${kind} setting \"${value}\" is written \"${out}\", not \"${spelt}\"")
  endif()
endfunction()
expect(" HTTPS://web.example:8443/ " host "https://web.example:8443")
expect("\tHttp://127.0.0.1:8080/web//\n" host "http://127.0.0.1:8080/web")
expect("https://h" host "https://h")
expect(" api.example.org:8080/ " host "api.example.org:8080")
expect(" HTTP://cdn.example/public/resource/android" folder "http://cdn.example/public/resource/android/")
expect("https://cdn.example/android//" folder "https://cdn.example/android/")

# A setting declared as a host setting is spelt as it is declared (here in script mode, where the
# cache line sets the variable itself).
sevenlane_host_setting(SEVENLANE_CHECK_HOST " HTTPS://h.example/ " "a host")
sevenlane_host_setting(SEVENLANE_CHECK_FOLDER "http://h.example/f" "a folder" FOLDER)
if(NOT SEVENLANE_CHECK_HOST STREQUAL "https://h.example" OR NOT SEVENLANE_CHECK_FOLDER STREQUAL "http://h.example/f/")
  message(SEND_ERROR "declared host settings are written \"${SEVENLANE_CHECK_HOST}\" and \"${SEVENLANE_CHECK_FOLDER}\"")
endif()

foreach(refused "ftp://h" " FTP://h" "httpx://h" "://h")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} "-DREFUSED=${refused}" -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_QUIET)
  if(result EQUAL 0 OR NOT output MATCHES "SEVENLANE_WEB_HOST_TEST is \"${refused}\"")
    message(SEND_ERROR "the host setting \"${refused}\" was not refused with its name:\n${output}")
  endif()
endforeach()

file(READ ${BINARY_DIR}/generated/app/BuildConfig.h settings)
string(REGEX MATCHALL "k(ServerHost|WebHost|IapHost|NewsHost|DevResourceHost|OfferWallHost|ResUrl)[A-Za-z]* = \"[^\"]*\""
       hosts "${settings}")
list(LENGTH hosts count)
if(NOT count EQUAL 13)
  message(SEND_ERROR "${count} host settings in the generated header, not 13")
endif()
foreach(line ${hosts})
  string(REGEX REPLACE "^(k[A-Za-z]*) = \"(.*)\"$" "\\1" name "${line}")
  string(REGEX REPLACE "^(k[A-Za-z]*) = \"(.*)\"$" "\\2" value "${line}")
  if(name MATCHES "^kResUrl")
    sevenlane_spelt_host(spelt ${name} "${value}" FOLDER)
  else()
    sevenlane_spelt_host(spelt ${name} "${value}")
  endif()
  if(NOT value STREQUAL spelt)
    message(SEND_ERROR "${name} is written \"${value}\" in the generated header, not \"${spelt}\"")
  endif()
endforeach()
