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

# The public keys whose signatures the host accepts on a release: host only (the page never gets
# them). Each is the Base64 of a 32-byte Ed25519 public key. With none, the installer checks only the
# release's SHA-512 digest, which whoever can change the update server can change too.
string(JSON _key_count LENGTH "${_settings_json}" release_public_keys)
set(SETTING_RELEASE_PUBLIC_KEYS "")
if(_key_count GREATER 0)
  math(EXPR _last "${_key_count} - 1")
  foreach(index RANGE ${_last})
    string(JSON _key GET "${_settings_json}" release_public_keys ${index})
    string(LENGTH "${_key}" _key_length)
    if(NOT _key MATCHES "^[A-Za-z0-9+/]+=$" OR NOT _key_length EQUAL 44)
      message(FATAL_ERROR "${INSTALLER_SETTINGS}: release_public_keys[${index}] \"${_key}\" is not the Base64 of a 32-byte Ed25519 public key")
    endif()
    string(APPEND SETTING_RELEASE_PUBLIC_KEYS "\"${_key}\", ")
  endforeach()
else()
  message(WARNING "${INSTALLER_SETTINGS} lists no release_public_keys: this installer will accept any archive "
                  "whose SHA-512 matches the release description, which whoever can change the update server "
                  "can change too. Add the publisher's public key (README, \"Publishing a release\").")
endif()
set(SETTING_RELEASE_PUBLIC_KEY_COUNT ${_key_count})
configure_file("${CMAKE_SOURCE_DIR}/cmake/settings.hpp.in" "${CMAKE_BINARY_DIR}/generated/settings.hpp" @ONLY)
