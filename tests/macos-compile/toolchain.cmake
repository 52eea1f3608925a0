# Configures the project as the Mac build sees it (APPLE, the macOS layer, its frameworks), so that the
# link check reads the Mac build's targets, sources and libraries from CMake's file API instead of a
# second list. Nothing is built from this configuration; `check` compiles and links with Zig itself.
# Zig is named as the compiler only so that CMake accepts the languages: the compilers are "forced"
# (no test program, no feature probe), which keeps the configuration to a few seconds and away from
# Zig's libc++, which a test link would build.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
foreach(lang C CXX OBJCXX)
  set(CMAKE_${lang}_COMPILER "${MACOS_CHECK_ZIG}")
  set(CMAKE_${lang}_COMPILER_ID_RUN TRUE)
  set(CMAKE_${lang}_COMPILER_FORCED TRUE)
  set(CMAKE_${lang}_COMPILER_WORKS TRUE)
  set(CMAKE_${lang}_COMPILER_ID Clang)
  set(CMAKE_${lang}_COMPILER_VERSION 16.0.6)  # Zig 0.11's clang
  set(CMAKE_${lang}_COMPILER_FRONTEND_VARIANT GNU)
endforeach()
# What CMake would detect: the C++ standards clang 16 knows, and its default (gnu++17), from which
# CMake decides whether a target needs a -std= flag.
foreach(lang CXX OBJCXX)
  set(CMAKE_${lang}_COMPILE_FEATURES cxx_std_98 cxx_std_11 cxx_std_14 cxx_std_17 cxx_std_20)
  set(CMAKE_${lang}_STANDARD_COMPUTED_DEFAULT 17)
  set(CMAKE_${lang}_EXTENSIONS_COMPUTED_DEFAULT ON)
endforeach()
# Probes that would run the compiler, answered as on a Mac.
set(CMAKE_HAVE_LIBC_PTHREAD TRUE CACHE INTERNAL "")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Asked for by CMake's Darwin platform files, never run here.
set(CMAKE_INSTALL_NAME_TOOL /bin/true)
