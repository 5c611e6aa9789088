# The one spelling of a host setting (a server's, a page's or a resource folder's base URL), applied
# to every such setting before it is written into the generated header:
#   - the blanks around it are dropped;
#   - its scheme, http:// or https:// in any letter case, is written in lower case; a bare host
#     ("api.example.org:8080") stays bare; any other scheme stops the configuration with a message
#     naming the setting;
#   - it ends without a slash, so host and path (which begins with one) meet at exactly one; a
#     folder URL (FOLDER: the resource URLs, to which file names are added) ends in exactly one.
# sevenlane_spelt_host(OUT NAME VALUE [FOLDER]) sets OUT in the caller's scope.
function(sevenlane_spelt_host out name value)
  cmake_parse_arguments(ARG "FOLDER" "" "" ${ARGN})
  string(STRIP "${value}" host)
  if(host MATCHES "^([A-Za-z][A-Za-z0-9+.-]*)://(.*)$")
    string(TOLOWER "${CMAKE_MATCH_1}" scheme)
    set(rest "${CMAKE_MATCH_2}")
    if(NOT scheme MATCHES "^https?$")
      message(FATAL_ERROR "${name} is \"${value}\": a host setting begins with http:// or https:// "
                          "(in any letter case) or is a bare host, not ${scheme}://")
    endif()
    set(host "${scheme}://${rest}")
  elseif(host MATCHES "://")
    message(FATAL_ERROR "${name} is \"${value}\": a host setting begins with http:// or https:// "
                        "(in any letter case) or is a bare host")
  endif()
  string(REGEX REPLACE "/+$" "" host "${host}")
  if(ARG_FOLDER)
    string(APPEND host "/")
  endif()
  set(${out} "${host}" PARENT_SCOPE)
endfunction()

# sevenlane_host_setting(NAME DEFAULT DOC [FOLDER]) declares the host setting NAME, a cache variable
# with its development default, and sets NAME in the caller's scope to its spelt form: a host
# setting is never declared without its spelling.
macro(sevenlane_host_setting name default doc)
  set(${name} "${default}" CACHE STRING "${doc}")
  sevenlane_spelt_host(${name} ${name} "${${name}}" ${ARGN})
endmacro()
