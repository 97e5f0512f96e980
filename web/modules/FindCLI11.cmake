# CLI11 for the web build: the system's headers (see SystemHeaders.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/SystemHeaders.cmake)
sundae_system_headers(CLI11::CLI11 CLI)
set(CLI11_FOUND TRUE)
