# The editor's fonts are compiled into the plug-in so it never depends on what a user's machine
# has installed. Roboto comes from Debian's fonts-roboto-unhinted package, Gloria Hallelujah from
# the npm package listed in package.json (installed into node_modules/ by `npm install`).

set(TZ_ROBOTO_FONT_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"
    CACHE PATH "Folder holding the unhinted Roboto TrueType files (Debian: fonts-roboto-unhinted)")
set(TZ_GLORIA_FONT_FILE
    "${CMAKE_CURRENT_LIST_DIR}/../node_modules/@expo-google-fonts/gloria-hallelujah/400Regular/GloriaHallelujah_400Regular.ttf"
    CACHE FILEPATH "Gloria Hallelujah Regular TrueType file (npm: @expo-google-fonts/gloria-hallelujah)")

set(TZ_ROBOTO_FONT_FILES
    "${TZ_ROBOTO_FONT_DIR}/Roboto-Regular.ttf"
    "${TZ_ROBOTO_FONT_DIR}/Roboto-Medium.ttf"
    "${TZ_ROBOTO_FONT_DIR}/Roboto-MediumItalic.ttf"
    "${TZ_ROBOTO_FONT_DIR}/Roboto-Bold.ttf"
    "${TZ_ROBOTO_FONT_DIR}/Roboto-BoldItalic.ttf"
    "${TZ_ROBOTO_FONT_DIR}/Roboto-Black.ttf")

function(tz_require_font_file font_file hint)
    get_filename_component(font_file "${font_file}" ABSOLUTE)
    if(NOT EXISTS "${font_file}")
        message(FATAL_ERROR "Font file missing: ${font_file}\n"
                            "The plug-in embeds its fonts at build time; ${hint}.")
    endif()
endfunction()

foreach(font_file IN LISTS TZ_ROBOTO_FONT_FILES)
    tz_require_font_file("${font_file}" "install the Debian package fonts-roboto-unhinted")
endforeach()
get_filename_component(tz_npm_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
tz_require_font_file("${TZ_GLORIA_FONT_FILE}"
    "run `npm install` in ${tz_npm_root} (package @expo-google-fonts/gloria-hallelujah)")

juce_add_binary_data(TzOrvaneFonts
    HEADER_NAME TzFontData.h
    NAMESPACE TzFontData
    SOURCES ${TZ_ROBOTO_FONT_FILES} "${TZ_GLORIA_FONT_FILE}")

target_link_libraries(tz_editor PRIVATE TzOrvaneFonts)
