# Turns config/settings.cmake into the generated header korvane_build_settings.h.
string(LENGTH "${KORVANE_UNSCRAMBLE_KEY}" _key_len)
if(NOT _key_len EQUAL 10 OR NOT KORVANE_UNSCRAMBLE_KEY MATCHES "^[0-9]+$")
  message(FATAL_ERROR "KORVANE_UNSCRAMBLE_KEY must be ten decimal digits")
endif()
if(NOT KORVANE_ENGINE_PARTNER_NUMBER MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "KORVANE_ENGINE_PARTNER_NUMBER must be eight decimal digits")
endif()
math(EXPR KORVANE_UNSCRAMBLE_MASK_VALUE "(${KORVANE_UNSCRAMBLE_MASK}) & 0xFF")

korvane_scramble("${KORVANE_SERVER_BASE_URL}" "${KORVANE_UNSCRAMBLE_KEY}" "${KORVANE_UNSCRAMBLE_MASK_VALUE}" KORVANE_STORED_SERVER_BASE_URL)
korvane_scramble("${KORVANE_DISPLAY_NAME}" "${KORVANE_UNSCRAMBLE_KEY}" "${KORVANE_UNSCRAMBLE_MASK_VALUE}" KORVANE_STORED_DISPLAY_NAME)
korvane_scramble("${KORVANE_BOOT_ENTRY_TITLE}" "${KORVANE_UNSCRAMBLE_KEY}" "${KORVANE_UNSCRAMBLE_MASK_VALUE}" KORVANE_STORED_BOOT_ENTRY_TITLE)

configure_file(${CMAKE_SOURCE_DIR}/config/korvane_build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/korvane_build_settings.h @ONLY)
