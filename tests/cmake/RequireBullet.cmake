# Runs the configure's Bullet version check on a stand-in header:
#   cmake -DVERSION=<BT_BULLET_VERSION, or empty for a header without it> -DWORK=<scratch dir> -P RequireBullet.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/SundaeBullet.cmake)
file(REMOVE_RECURSE "${WORK}")
if(DEFINED VERSION AND NOT VERSION STREQUAL "")
  file(WRITE "${WORK}/LinearMath/btScalar.h" "#ifndef BT_SCALAR_H\n#define BT_BULLET_VERSION ${VERSION}\n#endif\n")
else()
  file(WRITE "${WORK}/LinearMath/btScalar.h" "#ifndef BT_SCALAR_H\n#endif\n")
endif()
sundae_require_bullet("${CMAKE_CURRENT_LIST_DIR}/missing;${WORK}")
