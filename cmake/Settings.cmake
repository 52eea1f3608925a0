# Reads the operator's settings file and generates the host's constants from it.
set(INSTALLER_SETTINGS "${CMAKE_SOURCE_DIR}/settings/production.json" CACHE FILEPATH "Operator settings file")
get_filename_component(INSTALLER_SETTINGS "${INSTALLER_SETTINGS}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${INSTALLER_SETTINGS}")
file(READ "${INSTALLER_SETTINGS}" _settings_json)
foreach(key product_name update_server time_server analytics_primary_server analytics_fallback_server
            analytics_application_id analytics_client_version feedback_server
            website_international website_de website_fr website_ja)
  string(JSON _value GET "${_settings_json}" ${key})
  string(TOUPPER "${key}" _upper)
  set(SETTING_${_upper} "${_value}")
endforeach()
configure_file("${CMAKE_SOURCE_DIR}/cmake/settings.hpp.in" "${CMAKE_BINARY_DIR}/generated/settings.hpp" @ONLY)
