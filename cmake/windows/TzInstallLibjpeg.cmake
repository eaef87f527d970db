# Installs the static libjpeg-turbo library and the headers JUCE reads into PREFIX. Only the
# library target is built (not the command-line tools), so libjpeg-turbo's own install rules
# cannot be used.
#
#   cmake -DSOURCE_DIR=<libjpeg-turbo sources> -DBINARY_DIR=<its build> -DPREFIX=<prefix> -P TzInstallLibjpeg.cmake

foreach(var SOURCE_DIR BINARY_DIR PREFIX)
    if(NOT ${var})
        message(FATAL_ERROR "TzInstallLibjpeg.cmake needs -D${var}=...")
    endif()
endforeach()

file(COPY "${BINARY_DIR}/libjpeg.a" DESTINATION "${PREFIX}/lib")
# JUCE reads libjpeg with JPEG_INTERNALS, which pulls in the private jpegint.h.
file(COPY "${SOURCE_DIR}/jpeglib.h" "${SOURCE_DIR}/jmorecfg.h" "${SOURCE_DIR}/jerror.h" "${SOURCE_DIR}/jpegint.h"
     DESTINATION "${PREFIX}/include")

# jconfig.h for Windows typedefs boolean as unsigned char unless <rpcndr.h> was read first. JUCE
# includes jpeglib.h inside a namespace after <windows.h>, so the typedef would be skipped there;
# the library itself was compiled with unsigned char, so the typedef is made unconditional.
file(READ "${BINARY_DIR}/jconfig.h" jconfig)
string(REGEX REPLACE "#ifndef __RPCNDR_H__[^\n]*\ntypedef unsigned char boolean;\n#endif"
                     "typedef unsigned char boolean;" fixed "${jconfig}")
if(fixed STREQUAL jconfig)
    message(FATAL_ERROR "jconfig.h: the Windows boolean typedef was not found where expected")
endif()
file(WRITE "${PREFIX}/include/jconfig.h" "${fixed}")
