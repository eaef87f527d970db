# Cross toolchain for 32-bit Windows with Debian's MinGW-w64 compilers (g++-mingw-w64-i686-posix).
set(TZ_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
include("${CMAKE_CURRENT_LIST_DIR}/MingwW64Common.cmake")
