# Shared part of the MinGW-w64 cross toolchains. The including file sets TZ_MINGW_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR.
#
# The -posix thread model is required: JUCE uses std::thread and std::mutex, which Debian's
# -win32 variants of the MinGW-w64 compilers do not provide.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

set(CMAKE_C_COMPILER   ${TZ_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TZ_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${TZ_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW-w64 sysroot (zlib from libz-mingw-w64-dev) and from
# whatever the build adds with CMAKE_PREFIX_PATH; programs (juceaide, ccache) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TZ_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A plug-in DLL is loaded into someone else's process: it may need nothing but Windows' own DLLs,
# so the C++ runtime, libgcc and winpthreads are linked in statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
