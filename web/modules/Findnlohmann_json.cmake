# nlohmann-json for the web build: the system's headers (see SystemHeaders.cmake), with the
# version its headers state, so a version asked for is checked.
include(${CMAKE_CURRENT_LIST_DIR}/SystemHeaders.cmake)
include(FindPackageHandleStandardArgs)
set(_header /usr/include/nlohmann/json.hpp)
set(_macros /usr/include/nlohmann/detail/abi_macros.hpp)  # where 3.11 states its version
if(NOT EXISTS ${_macros})
  set(_macros ${_header})
endif()
if(EXISTS ${_header})
  foreach(part MAJOR MINOR PATCH)
    file(STRINGS ${_macros} _line REGEX "#define NLOHMANN_JSON_VERSION_${part} [0-9]+")
    string(REGEX REPLACE ".* ([0-9]+).*" "\\1" _${part} "${_line}")
  endforeach()
  set(nlohmann_json_VERSION ${_MAJOR}.${_MINOR}.${_PATCH})
  sundae_system_headers(nlohmann_json::nlohmann_json nlohmann)
endif()
find_package_handle_standard_args(nlohmann_json REQUIRED_VARS _header VERSION_VAR nlohmann_json_VERSION)
