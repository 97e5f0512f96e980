# Header-only libraries from the system's /usr/include, seen by the web build through a folder
# that holds only them: the rest of /usr/include (the host's C library) must not come before
# Emscripten's own headers.
#   sundae_system_headers(TARGET NAME...)  an imported target whose include folder holds the
#                                          system's /usr/include/NAME for each NAME
function(sundae_system_headers target)
  if(TARGET ${target})
    return()
  endif()
  set(folder ${CMAKE_BINARY_DIR}/system-headers/${target})
  string(REPLACE "::" "-" folder ${folder})
  foreach(name ${ARGN})
    if(NOT EXISTS /usr/include/${name})
      message(FATAL_ERROR "/usr/include/${name} is missing: scripts/web.sh installs the package that has it")
    endif()
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK /usr/include/${name} ${folder}/${name} SYMBOLIC)
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${folder})
endfunction()
