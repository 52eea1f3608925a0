# Builds the page with Vite and turns its output into a C++ source holding the compressed files.
set(FRONTEND_DIR "${CMAKE_SOURCE_DIR}/frontend")
set(FRONTEND_DIST "${CMAKE_BINARY_DIR}/frontend-dist")
set(EMBEDDED_ASSETS_SOURCE "${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp")
file(GLOB_RECURSE FRONTEND_SOURCES CONFIGURE_DEPENDS
     "${FRONTEND_DIR}/*.ts" "${FRONTEND_DIR}/*.tsx" "${FRONTEND_DIR}/*.css" "${FRONTEND_DIR}/*.svg"
     "${FRONTEND_DIR}/*.png" "${FRONTEND_DIR}/*.json" "${FRONTEND_DIR}/*.html" "${FRONTEND_DIR}/floor/*.mjs")
list(FILTER FRONTEND_SOURCES EXCLUDE REGEX "/(node_modules|dist|tests|test-results)/|\\.test\\.tsx?$")
add_custom_command(
  OUTPUT "${EMBEDDED_ASSETS_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E env "INSTALLER_SETTINGS=${INSTALLER_SETTINGS}" "FRONTEND_OUT_DIR=${FRONTEND_DIST}"
          npm run --silent build
  COMMAND node "${CMAKE_SOURCE_DIR}/tools/embed-assets.mjs" "${FRONTEND_DIST}" "${EMBEDDED_ASSETS_SOURCE}"
  WORKING_DIRECTORY "${FRONTEND_DIR}"
  DEPENDS ${FRONTEND_SOURCES} "${INSTALLER_SETTINGS}" "${CMAKE_SOURCE_DIR}/tools/embed-assets.mjs"
  COMMENT "Building and embedding the page"
  VERBATIM)
