# nlohmann-json and GoogleTest: the system's copy when it has one (find_package first; Debian's
# packages on Linux), otherwise the pinned release fetched and built with the project (a clean Mac,
# where no package manager is wanted). The archives are Debian's copies of the upstream releases, the
# same versions the Linux build uses, pinned by SHA-256.
include(FetchContent)
FetchContent_Declare(nlohmann_json
  URL https://deb.debian.org/debian/pool/main/n/nlohmann-json3/nlohmann-json3_3.11.2.orig.tar.gz
  URL_HASH SHA256=d69f9deb6a75e2580465c6c4c5111b89c4dc2fa94e3a85fcd2ffcd9a143d9273
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE
  FIND_PACKAGE_ARGS 3)
# Named GTest, so that find_package(GTest) may use CMake's own FindGTest module as before (NAMES would
# allow only a package configuration file); fetched, GoogleTest defines the same GTest:: targets.
FetchContent_Declare(GTest
  URL https://deb.debian.org/debian/pool/main/g/googletest/googletest_1.12.1.orig.tar.gz
  URL_HASH SHA256=81964fe578e9bd7c94dfdb09c8e4d6e6759e19967e397dbea48d1c10e45d0df2
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE
  FIND_PACKAGE_ARGS)
# Built for the tests only, never installed.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
