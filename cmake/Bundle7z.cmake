# cmake -DSOURCE=<7zz> -DDESTINATION=<bundle>/Contents/MacOS/7z -DWORK_DIR=<scratch>
#       [-DARCHITECTURE=x86_64 -DMINIMUM_MACOS=10.15] -P Bundle7z.cmake
# Puts 7-Zip into the bundle after checking that it extracts with the switches the host passes
# ("-snld20", "x", "-y", "-o<folder>"); a build that rejects them would fail every installation. On a
# Mac it must also run where the installer runs: on its processor, from its oldest system on.
if(CMAKE_HOST_APPLE AND ARCHITECTURE AND MINIMUM_MACOS)
  execute_process(COMMAND lipo -archs "${SOURCE}" OUTPUT_VARIABLE archs OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE read)
  string(REPLACE " " ";" archs "${archs}")
  if(NOT read EQUAL 0 OR NOT ARCHITECTURE IN_LIST archs)
    message(FATAL_ERROR "${SOURCE} holds no ${ARCHITECTURE} code (it has: ${archs})")
  endif()
  execute_process(COMMAND otool -arch "${ARCHITECTURE}" -l "${SOURCE}" OUTPUT_VARIABLE load_commands)
  # LC_BUILD_VERSION states "minos X"; older linkers wrote LC_VERSION_MIN_MACOSX with "version X".
  set(needs "")
  if(load_commands MATCHES "minos ([0-9.]+)")
    set(needs "${CMAKE_MATCH_1}")
  elseif(load_commands MATCHES "LC_VERSION_MIN_MACOSX[^\n]*\n[^\n]*\n *version ([0-9.]+)")
    set(needs "${CMAKE_MATCH_1}")
  endif()
  if(NOT needs OR needs VERSION_GREATER MINIMUM_MACOS)
    message(FATAL_ERROR "${SOURCE} needs macOS '${needs}'; the installer runs from ${MINIMUM_MACOS}")
  endif()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/content")
file(WRITE "${WORK_DIR}/content/probe.txt" "7z probe\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${WORK_DIR}/probe.zip" --format=zip probe.txt
                WORKING_DIRECTORY "${WORK_DIR}/content" RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "could not make the 7-Zip probe archive")
endif()
execute_process(COMMAND "${SOURCE}" -snld20 x -y "${WORK_DIR}/probe.zip" "-o${WORK_DIR}/out"
                RESULT_VARIABLE extracted OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT extracted EQUAL 0 OR NOT EXISTS "${WORK_DIR}/out/probe.txt")
  message(FATAL_ERROR "${SOURCE} does not extract with -snld20 x -y -o (exit ${extracted}):\n${output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
get_filename_component(destination_dir "${DESTINATION}" DIRECTORY)
file(MAKE_DIRECTORY "${destination_dir}")
file(COPY_FILE "${SOURCE}" "${DESTINATION}")
