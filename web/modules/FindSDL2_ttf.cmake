# SDL2_ttf for the web build: the static library scripts/web.sh installed into Emscripten's system
# root, under the target name the native packages use, seen from every folder (the one that
# links the game is not the one that first looks for it).
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  find_package(SDL2_ttf CONFIG REQUIRED)
  set_target_properties(SDL2_ttf::SDL2_ttf-static PROPERTIES IMPORTED_GLOBAL TRUE)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED GLOBAL)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_ttf::SDL2_ttf-static)
endif()
set(SDL2_ttf_FOUND TRUE)
