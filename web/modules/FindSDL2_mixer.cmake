# SDL2_mixer for the web build: the static library scripts/web.sh installed into Emscripten's system
# root, under the target name the native packages use, seen from every folder (the one that
# links the game is not the one that first looks for it).
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  find_package(SDL2_mixer CONFIG REQUIRED)
  set_target_properties(SDL2_mixer::SDL2_mixer-static PROPERTIES IMPORTED_GLOBAL TRUE)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED GLOBAL)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_mixer::SDL2_mixer-static)
endif()
set(SDL2_mixer_FOUND TRUE)
