# The protected store's key: 32 upper-case hexadecimal characters (its value is never printed).
if(NOT ZV_STORE_KEY MATCHES "^[0-9A-F]+$")
  message(FATAL_ERROR "ZV_STORE_KEY must be 32 upper-case hexadecimal characters")
endif()
string(LENGTH "${ZV_STORE_KEY}" ZV_STORE_KEY_LENGTH)
if(NOT ZV_STORE_KEY_LENGTH EQUAL 32)
  message(FATAL_ERROR "ZV_STORE_KEY must be 32 upper-case hexadecimal characters")
endif()
