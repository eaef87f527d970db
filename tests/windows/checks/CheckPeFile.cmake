# What a Windows file built by cmake/windows says about itself: file format and COFF machine for
# its word size, the plug-in entry point as its only way in, no symbols or debug sections left
# after stripping, and imports from Windows' own DLLs only. A ctest test of the Windows build.
#
#   cmake -DFILE=<.dll, .clap or .exe> -DARCH=<x86_64|i686> -DOBJDUMP=<triplet>-objdump -P CheckPeFile.cmake
cmake_minimum_required(VERSION 3.22)

foreach(var FILE ARCH OBJDUMP)
    if(NOT ${var})
        message(FATAL_ERROR "CheckPeFile.cmake needs -D${var}=...")
    endif()
endforeach()

# Windows' own DLLs (lower case). Anything else, such as libstdc++-6.dll, libgcc_s_*.dll,
# libwinpthread-1.dll or a zlib/libpng DLL, would not be on a user's machine.
set(SYSTEM_DLLS
    kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
    comdlg32.dll comctl32.dll imm32.dll shlwapi.dll rpcrt4.dll winmm.dll version.dll wininet.dll ws2_32.dll
    wsock32.dll msvcrt.dll dwmapi.dll d2d1.dll dwrite.dll dxgi.dll d3d11.dll opengl32.dll uxtheme.dll
    setupapi.dll iphlpapi.dll netapi32.dll crypt32.dll bcrypt.dll dbghelp.dll psapi.dll userenv.dll)

if(ARCH STREQUAL "x86_64")
    set(want_machine 8664)
    set(want_format pei-x86-64)
else()
    set(want_machine 014c)
    set(want_format pei-i386)
endif()

set(failures 0)
macro(fail message)
    message("  FAIL: ${message}")
    math(EXPR failures "${failures} + 1")
endmacro()

# objdump's output as a list of lines; list separators and brackets in it are neutralised first.
function(objdump_lines out_var option)
    execute_process(COMMAND "${OBJDUMP}" ${option} "${FILE}" OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(status)
        message(FATAL_ERROR "FAIL: ${OBJDUMP} cannot read ${FILE}")
    endif()
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "<" text "${text}")
    string(REPLACE "]" ">" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

get_filename_component(name "${FILE}" NAME)

objdump_lines(header_lines -f)
set(format "")
foreach(line IN LISTS header_lines)
    if(line MATCHES "file format (.*)$")
        set(format "${CMAKE_MATCH_1}")
    endif()
endforeach()

# The COFF machine field itself: two little-endian bytes after the "PE\0\0" signature, whose
# offset is at 0x3c.
file(READ "${FILE}" pe_offset_hex OFFSET 60 LIMIT 4 HEX)
string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" pe_offset_hex "${pe_offset_hex}")
math(EXPR machine_offset "0x${pe_offset_hex} + 4")
file(READ "${FILE}" machine OFFSET ${machine_offset} LIMIT 2 HEX)
string(REGEX REPLACE "(..)(..)" "\\2\\1" machine "${machine}")

string(LENGTH "${name}" name_length)
math(EXPR padding "28 - ${name_length}")
set(pad "")
if(padding GREATER 0)
    string(REPEAT " " ${padding} pad)
endif()
message("  ${name}${pad} format ${format}, machine 0x${machine}")
if(NOT format STREQUAL want_format)
    fail("file format ${format}, expected ${want_format}")
endif()
if(NOT machine STREQUAL want_machine)
    fail("machine 0x${machine}, expected 0x${want_machine}")
endif()

objdump_lines(private_lines -p)

if(name MATCHES "\\.(dll|clap)$")
    # The export table lists "[ordinal] name" rows after "[Ordinal/Name Pointer] Table".
    set(exports "")
    set(in_table FALSE)
    foreach(line IN LISTS private_lines)
        if(line MATCHES "<Ordinal/Name Pointer> Table")
            set(in_table TRUE)
        elseif(in_table AND line MATCHES "^[ \t]*<.*[ \t]([^ \t]+)[ \t]*$")
            list(APPEND exports "${CMAKE_MATCH_1}")
        elseif(in_table AND line MATCHES "^[ \t]*$")
            set(in_table FALSE)
        endif()
    endforeach()
    list(JOIN exports " " exports_text)
    message("  exports: ${exports_text}")
    if(name MATCHES "\\.clap$")
        # A CLAP plug-in is found through clap_entry alone.
        if(NOT exports_text STREQUAL "clap_entry")
            fail("exports other than clap_entry alone")
        endif()
    elseif(NOT "VSTPluginMain" IN_LIST exports)
        fail("VSTPluginMain is not exported")
    endif()

    objdump_lines(symbol_lines -t)
    list(FILTER symbol_lines INCLUDE REGEX "^<")
    list(LENGTH symbol_lines symbols)
    objdump_lines(section_lines -h)
    list(FILTER section_lines INCLUDE REGEX "\\.debug")
    list(LENGTH section_lines debug_sections)
    message("  symbols: ${symbols}, debug sections: ${debug_sections}")
    if(symbols OR debug_sections)
        fail("not stripped")
    endif()
endif()

set(imports "")
foreach(line IN LISTS private_lines)
    if(line MATCHES "^[ \t]*DLL Name: (.*)$")
        set(dll "${CMAKE_MATCH_1}")
        list(APPEND imports "${dll}")
        string(TOLOWER "${dll}" dll_lower)
        if(NOT dll_lower IN_LIST SYSTEM_DLLS)
            fail("imports ${dll}, which is not a Windows system DLL")
        endif()
    endif()
endforeach()
list(JOIN imports " " imports_text)
message("  imports: ${imports_text}")
if(NOT imports)
    fail("no import table found")
endif()

if(failures)
    message(FATAL_ERROR "${name}: ${failures} check(s) failed")
endif()
