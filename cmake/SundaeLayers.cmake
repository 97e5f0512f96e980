# The code's layers, enforced by the build.
#
# Each folder (and each subfolder of platform/) is one layer: a library that names the layers
# it may use. Includes are written rooted at the source folder ("level/Holder.h"), so no target
# gets the source folder as an include path. Each layer has an include root of its own in the
# build tree, holding a link to its folder only; a target sees its own root and those of the
# layers it uses (and of what they use), and an include of any other folder does not build.
#
# Layers are OBJECT libraries, so every component's self-registration with the content system
# is in each program that links the layer. Object files only reach the targets that link an
# object library directly, so programs take their layers through sundae_program.

set(SUNDAE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# Makes `link` a symbolic link to `target` unless it already is one.
function(_sundae_link target link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL target)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# The include root of layer `name` for the source folder `folder` (relative, e.g. "level" or
# "platform/content"). With HEADERS, the root links only those headers of the folder, one by
# one (for platform/ itself, whose subfolders are layers of their own).
function(_sundae_include_root name folder)
  cmake_parse_arguments(R "" "" "HEADERS" ${ARGN})
  set(root ${SUNDAE_INCLUDE_ROOTS}/${name})
  if(R_HEADERS)
    file(GLOB stale LIST_DIRECTORIES false ${root}/${folder}/*)
    foreach(header ${R_HEADERS})
      get_filename_component(file ${header} NAME)
      list(REMOVE_ITEM stale ${root}/${folder}/${file})
      _sundae_link(${header} ${root}/${folder}/${file})
    endforeach()
    if(stale)
      file(REMOVE ${stale})
    endif()
  else()
    _sundae_link(${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder})
  endif()
  set(SUNDAE_ROOT ${root} PARENT_SCOPE)
endfunction()

# sundae_layer(<name> <folder> [HEADER_ONLY] [FLAT] [USES <layer>...] [LIBS <library>...]
#              [SOURCES <file>...])
# Defines the layer target sundae_<name> from the folder's .cpp files (its subfolders too,
# unless FLAT; SOURCES replaces the search). USES names the layers it may include, by target
# name; LIBS the outside libraries its headers or objects need. HEADER_ONLY makes a layer
# whose headers may be included but that builds nothing.
function(sundae_layer name folder)
  cmake_parse_arguments(L "HEADER_ONLY;FLAT" "" "USES;LIBS;SOURCES" ${ARGN})
  set(target sundae_${name})
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  if(L_FLAT)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    _sundae_include_root(${name} ${folder} HEADERS ${headers})
  else()
    _sundae_include_root(${name} ${folder})
  endif()
  if(L_HEADER_ONLY)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${SUNDAE_ROOT})
    target_link_libraries(${target} INTERFACE ${L_USES} ${L_LIBS})
  else()
    if(L_SOURCES)
      set(sources ${L_SOURCES})
    elseif(L_FLAT)
      file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    else()
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    endif()
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PUBLIC ${SUNDAE_ROOT})
    target_link_libraries(${target} PUBLIC ${L_USES} ${L_LIBS})
  endif()
  set_target_properties(${target} PROPERTIES SUNDAE_USES "${L_USES}" SUNDAE_LIBS "${L_LIBS}" SUNDAE_FOLDER "${folder}")
  set_property(GLOBAL APPEND PROPERTY SUNDAE_LAYERS ${target})
endfunction()

# The top folder a layer stands for in docs/ARCHITECTURE.md ("platform/" for platform/physics).
function(_sundae_doc_folder layer out)
  get_target_property(folder ${layer} SUNDAE_FOLDER)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  set(${out} "${top}/" PARENT_SCOPE)
endfunction()

# sundae_write_layer_table(<file>)
# Writes what every layer declares, one line per layer: its top folder, the top folders of the
# layers it uses, and the outside libraries it links by their package's name, each list
# sorted; tests/CMakeLists.txt compares it with the table of docs/ARCHITECTURE.md.
function(sundae_write_layer_table file)
  get_property(layers GLOBAL PROPERTY SUNDAE_LAYERS)
  set(text "")
  foreach(layer ${layers})
    _sundae_doc_folder(${layer} folder)
    if(folder STREQUAL "tests/")
      continue()
    endif()
    set(uses "")
    get_target_property(used ${layer} SUNDAE_USES)
    foreach(u ${used})
      _sundae_doc_folder(${u} f)
      if(NOT f STREQUAL folder)
        list(APPEND uses ${f})
      endif()
    endforeach()
    set(libs "")
    get_target_property(linked ${layer} SUNDAE_LIBS)
    foreach(l ${linked})
      if(l MATCHES "Bullet|LinearMath")
        list(APPEND libs Bullet)
      elseif(l MATCHES "^([A-Za-z0-9_]+)::")
        list(APPEND libs ${CMAKE_MATCH_1})
      elseif(NOT l MATCHES "^(optimized|debug|general)$")
        list(APPEND libs ${l})
      endif()
    endforeach()
    foreach(list uses libs)
      list(REMOVE_DUPLICATES ${list})
      list(SORT ${list})
      string(REPLACE ";" "," ${list} "${${list}}")
    endforeach()
    string(APPEND text "${folder}|${uses}|${libs}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# The layers in `layers` and every layer they use, each once.
function(sundae_layer_closure out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo layer)
    if(NOT layer IN_LIST seen)
      list(APPEND seen ${layer})
      get_target_property(uses ${layer} SUNDAE_USES)
      if(uses)
        list(APPEND todo ${uses})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# sundae_program(<target> SEES <layer>... [OBJECTS <layer>...])
# An executable's sources may include the layers it SEES (and what they use); it is linked
# with the objects of all of those and of OBJECTS (and what they use), each once.
function(sundae_program target)
  cmake_parse_arguments(P "" "" "SEES;OBJECTS" ${ARGN})
  target_link_libraries(${target} PRIVATE ${P_SEES})
  sundae_layer_closure(layers ${P_SEES} ${P_OBJECTS})
  foreach(layer ${layers})
    get_target_property(type ${layer} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY" AND NOT layer IN_LIST P_SEES)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${layer}>)
      get_target_property(libs ${layer} SUNDAE_LIBS)
      if(libs)
        target_link_libraries(${target} PRIVATE ${libs})
      endif()
    endif()
  endforeach()
endfunction()

# sundae_include_check(<name> <layer> <header> BUILDS|FAILS)
# A test that compiles a file holding only `#include "<header>"` with the include paths of
# <layer>: it must build, or fail because the header is not there for that layer.
function(sundae_include_check name layer header expect)
  set(src ${CMAKE_CURRENT_BINARY_DIR}/include-checks/${name}.cpp)
  file(WRITE ${src} "#include \"${header}\"\n")
  set(dirs "$<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>")
  add_test(NAME include_check_${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "-I$<JOIN:${dirs},;-I>" ${src} COMMAND_EXPAND_LISTS)
  if(expect STREQUAL "FAILS")
    # Both compilers name the header: "level/Holder.h: No such file" or "'level/Holder.h' file not found".
    set_tests_properties(include_check_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${header}'?:? (No such file|file not found)")
  endif()
  set_tests_properties(include_check_${name} PROPERTIES LABELS layers)
endfunction()
