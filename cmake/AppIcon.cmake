# The bundle's icon: the product icon drawn at every size an application icon holds, written to
# Contents/Resources/<INSTALLER_ICON_NAME>.icns (named by CFBundleIconFile in the Info.plist).
set(BUNDLED_ICON "${INSTALLER_BUNDLE_DIR}/Contents/Resources/${INSTALLER_ICON_NAME}.icns")
add_custom_command(OUTPUT "${BUNDLED_ICON}"
  COMMAND node "${CMAKE_SOURCE_DIR}/tools/make-icns.mjs" "${CMAKE_SOURCE_DIR}/frontend/assets/icon.svg"
          "${BUNDLED_ICON}"
  DEPENDS "${CMAKE_SOURCE_DIR}/frontend/assets/icon.svg" "${CMAKE_SOURCE_DIR}/tools/make-icns.mjs"
  COMMENT "Drawing the bundle's icon"
  VERBATIM)
add_custom_target(bundled_icon ALL DEPENDS "${BUNDLED_ICON}")
