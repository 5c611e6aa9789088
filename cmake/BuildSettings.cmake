# Build settings (keys, hosts, ids). They are cache variables with development defaults and are
# written into one generated header; no source file carries them. Every host setting is written as
# cmake/HostSettings.cmake spells it (trimmed, its scheme in lower case, no slash at its end, the
# resource folders with one); a host with a scheme other than http:// or https:// stops the
# configuration, and a game-server host of another scheme in the header fails the build.
set(SEVENLANE_DB_KEY "x'00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF'" CACHE STRING
    "Player database key text: x' + 64 hex digits + '")
set(SEVENLANE_API_CONSUMER_KEY "dev-consumer-key" CACHE STRING "Game-server API consumer key")
set(SEVENLANE_SERVER_HOST_TEST "http://127.0.0.1:8080" CACHE STRING "Game-server base URL, test environment")
set(SEVENLANE_SERVER_HOST_PRODUCTION "http://127.0.0.1:8080" CACHE STRING "Game-server base URL, production")
set(SEVENLANE_SERVER_HOST_REVIEW "http://127.0.0.1:8080" CACHE STRING "Game-server base URL, review")
set(SEVENLANE_WEB_HOST_TEST "http://127.0.0.1:8080" CACHE STRING "Web base URL, test environment")
set(SEVENLANE_WEB_HOST_PRODUCTION "http://127.0.0.1:8080" CACHE STRING "Web base URL, production")
set(SEVENLANE_WEB_HOST_REVIEW "http://127.0.0.1:8080" CACHE STRING "Web base URL, review")
set(SEVENLANE_PUSH_APP_ID "dev-push-app" CACHE STRING "Push-notification application id")
set(SEVENLANE_PUSH_CREDENTIAL_KEY "dev-push-credential" CACHE STRING "Push-notification credential key")
set(SEVENLANE_PUSH_SENDER_ID "000000000000" CACHE STRING "Push-notification sender project number")
set(SEVENLANE_STORE_PUBLIC_KEY "dev-store-key" CACHE STRING "Store plug-in licence key")
set(SEVENLANE_IAP_HOST "http://127.0.0.1:8081" CACHE STRING "Purchase-record service base URL")
set(SEVENLANE_IAP_APP_ID "dev-iap-app" CACHE STRING "Purchase-record service application id")
set(SEVENLANE_IAP_SECRET "c2V2ZW5sYW5lLWRldi1pYXAtc2VjcmV0" CACHE STRING
    "Purchase-record service set-up key (32 Base64 characters)")
set(SEVENLANE_SUPPORT_MAIL "support@example.invalid" CACHE STRING "Support mail address")
set(SEVENLANE_FOLLOW_URL "https://social.example.invalid/sevenlane" CACHE STRING
    "The game's account page on the social network (the menu's follow reward opens it)")
set(SEVENLANE_NEWS_HOST "http://127.0.0.1:8080" CACHE STRING
    "News server base URL, scheme and host (the monthly reward pages of the weekly and monthly rankings)")
set(SEVENLANE_STORE_REVIEW_URL "https://store.example.invalid/app/sevenlane" CACHE STRING
    "The game's page in the platform's app store (the review request opens it)")
set(SEVENLANE_RES_URL_TEST "http://127.0.0.1:8080/test/public/resource/android/" CACHE STRING
    "Resource base URL (content network folder), test environment")
set(SEVENLANE_RES_URL_PRODUCTION "http://127.0.0.1:8080/production/public/resource/android/" CACHE STRING
    "Resource base URL (content network folder), production")
set(SEVENLANE_RES_URL_REVIEW "http://127.0.0.1:8080/review/public/resource/android/" CACHE STRING
    "Resource base URL (content network folder), review")
set(SEVENLANE_ACTIVITY_CLASS "org/sevenlane/app/AppActivity" CACHE STRING
    "Class path of the phone activity reached by the native bridges")
set(SEVENLANE_DEV_RESOURCE_HOST "http://127.0.0.1:8083/dev" CACHE STRING
    "Developer resource server (the developer-only direct downloads)")
set(SEVENLANE_MAX_UNPACKED_BYTES "1073741824" CACHE STRING
    "Most bytes one downloaded resource archive may unpack to (it is also held to 200 times its size)")
set(SEVENLANE_OFFERWALL_HOST "http://127.0.0.1:8084" CACHE STRING
    "Host of the outside offer-wall service's page (the home's developer offer-wall link)")
set(SEVENLANE_OFFERWALL_SITE_ID "0000" CACHE STRING "Site number of the game on the offer-wall service")
set(SEVENLANE_OFFERWALL_MEDIA_ID "0" CACHE STRING "Media id of the game on the offer-wall service")
include(${CMAKE_CURRENT_LIST_DIR}/HostSettings.cmake)
foreach(setting SERVER_HOST_TEST SERVER_HOST_PRODUCTION SERVER_HOST_REVIEW WEB_HOST_TEST WEB_HOST_PRODUCTION
                WEB_HOST_REVIEW IAP_HOST NEWS_HOST DEV_RESOURCE_HOST OFFERWALL_HOST)
  sevenlane_spelt_host(SEVENLANE_${setting} SEVENLANE_${setting} "${SEVENLANE_${setting}}")
endforeach()
foreach(setting RES_URL_TEST RES_URL_PRODUCTION RES_URL_REVIEW)
  sevenlane_spelt_host(SEVENLANE_${setting} SEVENLANE_${setting} "${SEVENLANE_${setting}}" FOLDER)
endforeach()
# Development builds accept the runner's local-server option (every server address of a run pointed
# at a development server); release builds refuse it.
option(SEVENLANE_DEVELOPMENT_BUILD "Development build: the runner accepts --local-server" ON)
if(SEVENLANE_DEVELOPMENT_BUILD)
  set(SEVENLANE_DEVELOPMENT_BUILD_VALUE true)
else()
  set(SEVENLANE_DEVELOPMENT_BUILD_VALUE false)
endif()
configure_file(${CMAKE_SOURCE_DIR}/src/app/BuildConfig.h.in ${CMAKE_BINARY_DIR}/generated/app/BuildConfig.h @ONLY)
