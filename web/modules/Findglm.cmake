# glm for the web build: the system's headers (see SystemHeaders.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/SystemHeaders.cmake)
sundae_system_headers(glm::glm glm)
set(glm_FOUND TRUE)
