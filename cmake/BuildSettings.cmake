# Build settings (keys, hosts, ids). They are cache variables with development defaults and are
# written into one generated header; no source file carries them. Every host setting is declared by
# sevenlane_host_setting (cmake/HostSettings.cmake) and so written in its one spelling (trimmed, its
# scheme in lower case, no slash at its end, the resource folders with one); a host with a scheme
# other than http:// or https:// stops the configuration, and a game-server host of another scheme
# in the header fails the build.
include(${CMAKE_CURRENT_LIST_DIR}/HostSettings.cmake)
set(SEVENLANE_DB_KEY "x'00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF'" CACHE STRING
    "Player database key text: x' + 64 hex digits + '")
set(SEVENLANE_API_CONSUMER_KEY "dev-consumer-key" CACHE STRING "Game-server API consumer key")
sevenlane_host_setting(SEVENLANE_SERVER_HOST_TEST "http://127.0.0.1:8080" "Game-server base URL, test environment")
sevenlane_host_setting(SEVENLANE_SERVER_HOST_PRODUCTION "http://127.0.0.1:8080" "Game-server base URL, production")
sevenlane_host_setting(SEVENLANE_SERVER_HOST_REVIEW "http://127.0.0.1:8080" "Game-server base URL, review")
sevenlane_host_setting(SEVENLANE_WEB_HOST_TEST "http://127.0.0.1:8080" "Web base URL, test environment")
sevenlane_host_setting(SEVENLANE_WEB_HOST_PRODUCTION "http://127.0.0.1:8080" "Web base URL, production")
sevenlane_host_setting(SEVENLANE_WEB_HOST_REVIEW "http://127.0.0.1:8080" "Web base URL, review")
set(SEVENLANE_PUSH_APP_ID "dev-push-app" CACHE STRING "Push-notification application id")
set(SEVENLANE_PUSH_CREDENTIAL_KEY "dev-push-credential" CACHE STRING "Push-notification credential key")
set(SEVENLANE_PUSH_SENDER_ID "000000000000" CACHE STRING "Push-notification sender project number")
set(SEVENLANE_STORE_PUBLIC_KEY "dev-store-key" CACHE STRING "Store plug-in licence key")
sevenlane_host_setting(SEVENLANE_IAP_HOST "http://127.0.0.1:8081" "Purchase-record service base URL")
set(SEVENLANE_IAP_APP_ID "dev-iap-app" CACHE STRING "Purchase-record service application id")
set(SEVENLANE_IAP_SECRET "c2V2ZW5sYW5lLWRldi1pYXAtc2VjcmV0" CACHE STRING
    "Purchase-record service set-up key (32 Base64 characters)")
set(SEVENLANE_SUPPORT_MAIL "support@example.invalid" CACHE STRING "Support mail address")
set(SEVENLANE_FOLLOW_URL "https://social.example.invalid/sevenlane" CACHE STRING
    "The game's account page on the social network (the menu's follow reward opens it)")
sevenlane_host_setting(SEVENLANE_NEWS_HOST "http://127.0.0.1:8080"
    "News server base URL, scheme and host (the monthly reward pages of the weekly and monthly rankings)")
set(SEVENLANE_STORE_REVIEW_URL "https://store.example.invalid/app/sevenlane" CACHE STRING
    "The game's page in the platform's app store (the review request opens it)")
sevenlane_host_setting(SEVENLANE_RES_URL_TEST "http://127.0.0.1:8080/test/public/resource/android/"
    "Resource base URL (content network folder), test environment" FOLDER)
sevenlane_host_setting(SEVENLANE_RES_URL_PRODUCTION "http://127.0.0.1:8080/production/public/resource/android/"
    "Resource base URL (content network folder), production" FOLDER)
sevenlane_host_setting(SEVENLANE_RES_URL_REVIEW "http://127.0.0.1:8080/review/public/resource/android/"
    "Resource base URL (content network folder), review" FOLDER)
set(SEVENLANE_ACTIVITY_CLASS "org/sevenlane/app/AppActivity" CACHE STRING
    "Class path of the phone activity reached by the native bridges")
sevenlane_host_setting(SEVENLANE_DEV_RESOURCE_HOST "http://127.0.0.1:8083/dev"
    "Developer resource server (the developer-only direct downloads)")
set(SEVENLANE_MAX_UNPACKED_BYTES "1073741824" CACHE STRING
    "Most bytes one downloaded resource archive may unpack to (it is also held to 200 times its size)")
sevenlane_host_setting(SEVENLANE_OFFERWALL_HOST "http://127.0.0.1:8084"
    "Host of the outside offer-wall service's page (the home's developer offer-wall link)")
set(SEVENLANE_OFFERWALL_SITE_ID "0000" CACHE STRING "Site number of the game on the offer-wall service")
set(SEVENLANE_OFFERWALL_MEDIA_ID "0" CACHE STRING "Media id of the game on the offer-wall service")
# Development builds accept the runner's local-server option (every server address of a run pointed
# at a development server); release builds refuse it.
option(SEVENLANE_DEVELOPMENT_BUILD "Development build: the runner accepts --local-server" ON)
if(SEVENLANE_DEVELOPMENT_BUILD)
  set(SEVENLANE_DEVELOPMENT_BUILD_VALUE true)
else()
  set(SEVENLANE_DEVELOPMENT_BUILD_VALUE false)
endif()
configure_file(${CMAKE_SOURCE_DIR}/src/app/BuildConfig.h.in ${CMAKE_BINARY_DIR}/generated/app/BuildConfig.h @ONLY)
