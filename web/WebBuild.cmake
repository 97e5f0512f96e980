# Settings of the web build (Emscripten), read by the root CMakeLists right after project():
# the whole tree compiles for WebAssembly with C++ exceptions, finds the header-only libraries
# in the system's folders and the built ones (SDL2, SDL2_ttf, SDL2_mixer, Bullet) in
# Emscripten's system root, where scripts/web.sh installs them. The test and benchmark
# programs are native only.
set(SUNDAE_TESTS OFF CACHE BOOL "" FORCE)
set(SUNDAE_BENCH OFF CACHE BOOL "" FORCE)
set(SUNDAE_FUZZ OFF CACHE BOOL "" FORCE)
set(SUNDAE_WINDOW ON CACHE BOOL "" FORCE)

# Content files and nlohmann-json report faults by exception; without these flags a throw
# would abort the page instead of being caught. WebAssembly's own exceptions (every current
# browser has them): a call that may throw is a plain call, where Emscripten's older kind
# goes out to JavaScript and back for each, and the program is smaller.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/modules)

# The system root's headers are the compiler's own: packages that name them (SDL2's) must not
# put them in front of the C++ library's.
list(APPEND CMAKE_C_IMPLICIT_INCLUDE_DIRECTORIES ${EMSCRIPTEN_SYSROOT}/include)
list(APPEND CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES ${EMSCRIPTEN_SYSROOT}/include)
