# platform/physics/internal/ (PackedRowSolver, LeanDynamicsWorld) repeats steps of Bullet's own
# solver and world exactly, so another Bullet would build and then simulate differently: only
# the version they were written against is accepted. That is Debian 12's libbullet-dev, and the
# web build's, made from Debian's source package (scripts/web.sh).
set(SUNDAE_BULLET_VERSION 324)  # BT_BULLET_VERSION of Bullet 3.24

# sundae_require_bullet(<include dirs>)
# Stops the configure with an error that names the header and both versions unless the Bullet
# found in <include dirs> is the version above.
function(sundae_require_bullet include_dirs)
  set(scalar_h "")
  foreach(dir IN LISTS include_dirs)
    if(NOT scalar_h AND EXISTS "${dir}/LinearMath/btScalar.h")
      set(scalar_h "${dir}/LinearMath/btScalar.h")
    endif()
  endforeach()
  if(NOT scalar_h)
    message(FATAL_ERROR "Bullet: no LinearMath/btScalar.h in the include folders found for it "
                        "(${include_dirs}); Bullet 3.24 is needed (scripts/install-deps.sh installs it)")
  endif()
  file(STRINGS "${scalar_h}" line REGEX "^#define BT_BULLET_VERSION [0-9]+")
  string(REGEX REPLACE "^#define BT_BULLET_VERSION ([0-9]+).*" "\\1" version "${line}")
  if(NOT version STREQUAL SUNDAE_BULLET_VERSION)
    if(version STREQUAL "")
      set(version "none")
    endif()
    message(FATAL_ERROR "Bullet: ${scalar_h} is version ${version} (BT_BULLET_VERSION), but "
                        "platform/physics/internal/ repeats steps of Bullet 3.24 (${SUNDAE_BULLET_VERSION}) "
                        "exactly and builds with that version only: install Debian 12's libbullet-dev "
                        "(scripts/install-deps.sh)")
  endif()
  message(STATUS "Bullet ${version} (${scalar_h})")
endfunction()
