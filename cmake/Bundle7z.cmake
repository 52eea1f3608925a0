# cmake -DSOURCE=<7zz> -DDESTINATION=<bundle>/Contents/MacOS/7z -DWORK_DIR=<scratch> -P Bundle7z.cmake
# Puts 7-Zip into the bundle after checking that it extracts with the switches the host passes
# ("-snld20", "x", "-y", "-o<folder>"); a build that rejects them would fail every installation.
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
