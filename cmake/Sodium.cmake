# libsodium, for the release signature (Ed25519). Linux: the system's (Debian's libsodium-dev). macOS:
# built from its pinned source release by the Mac workflow and linked statically, so the installer
# needs nothing beyond the system; name its prefix with -DCMAKE_PREFIX_PATH=<prefix>.
find_path(SODIUM_INCLUDE_DIR sodium.h REQUIRED)
if(APPLE)
  find_library(SODIUM_LIBRARY NAMES libsodium.a REQUIRED)
else()
  find_library(SODIUM_LIBRARY NAMES sodium REQUIRED)
endif()
add_library(sodium UNKNOWN IMPORTED)
set_target_properties(sodium PROPERTIES IMPORTED_LOCATION "${SODIUM_LIBRARY}"
                      INTERFACE_INCLUDE_DIRECTORIES "${SODIUM_INCLUDE_DIR}")
