# Deployment settings compiled into the programs. They reach the code through
# the generated header support/BuildSettings.h and nowhere else.
set(TAVO_DOWNLOAD_HOST "download.oxmora.com" CACHE STRING "Primary download host, host[:port]")
set(TAVO_DOWNLOAD_HOST_CN "download.oxmora.cn" CACHE STRING "Primary download host for China channels, host[:port]")
set(TAVO_DOWNLOAD_ALT_HOST "dl.oxmora.net" CACHE STRING "Alternative download host, host[:port]")
set(TAVO_WEB_HOST "api.oxmora.com" CACHE STRING "Web API host of the links")
set(TAVO_WEB_HOST_CN "api.oxmora.cn" CACHE STRING "Web API host of the links for China channels")
set(TAVO_GA_ORIGIN "https://www.google-analytics.com" CACHE STRING "Scheme and host of the Measurement Protocol endpoints")
set(TAVO_GA_API_SECRET "" CACHE STRING "Measurement Protocol API secret")
set(TAVO_GA_FIREBASE_APP_ID "" CACHE STRING "Firebase app identifier of the analytics account")
set(TAVO_GA_MEASUREMENT_ID "YOUR_MEASUREMENT_ID_HERE" CACHE STRING "Measurement identifier (gtag variant)")
set(TAVO_EXTRA_CA_FILE "" CACHE FILEPATH "PEM file trusted in addition to the system store (demo and test builds only)")
set(TAVO_SIGNING_PUBLIC_KEY "" CACHE STRING "Ed25519 public key (base64) that Tavo.app must be signed with")
set(TAVO_SYSTEM_APPLICATIONS_DIR "/Applications" CACHE PATH "The system Applications folder")
set(TAVO_BUILD_NUMBER "1" CACHE STRING "Build number written as the bundle version")

# Test builds trust a signing key of their own, made once per build folder, so
# that tests can sign sample applications the installer program accepts.
option(TAVO_TEST_SIGNING "Accept applications signed with this build folder's test key" OFF)
if(TAVO_TEST_SIGNING AND TAVO_SIGNING_PUBLIC_KEY STREQUAL "")
  set(TAVO_TEST_SIGNING_KEY "${CMAKE_BINARY_DIR}/test-signing/key.pem")
  if(NOT EXISTS "${TAVO_TEST_SIGNING_KEY}")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-signing")
    execute_process(COMMAND openssl genpkey -algorithm ed25519 -out "${TAVO_TEST_SIGNING_KEY}"
      RESULT_VARIABLE made ERROR_QUIET)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "openssl could not make the test signing key")
    endif()
  endif()
  # The raw 32-byte public key in base64, the form the setting takes.
  execute_process(
    COMMAND sh -c "openssl pkey -in '${TAVO_TEST_SIGNING_KEY}' -pubout -outform DER | tail -c 32 | base64"
    OUTPUT_VARIABLE TAVO_SIGNING_PUBLIC_KEY OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
