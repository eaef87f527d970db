#pragma once

// The part of <dlfcn.h> that the VST2 host test uses, on top of LoadLibrary and GetProcAddress, so
// the same host source compiles for Windows unchanged. Paths are taken as UTF-8.

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
 #define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#define RTLD_LAZY  0x1
#define RTLD_NOW   0x2
#define RTLD_LOCAL 0x0

namespace tzdlfcn
{
inline std::string& pendingError()
{
    static std::string error;
    return error;
}

inline void recordError (const std::string& what)
{
    char message[512] = {};
    const auto code = GetLastError();
    FormatMessageA (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                    message, sizeof (message), nullptr);
    pendingError() = what + ": error " + std::to_string (code) + " " + message;
}
} // namespace tzdlfcn

inline void* dlopen (const char* path, int)
{
    const int length = MultiByteToWideChar (CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring widePath ((size_t) (length > 0 ? length : 1), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, path, -1, widePath.data(), length);

    auto* module = LoadLibraryW (widePath.c_str());

    if (module == nullptr)
        tzdlfcn::recordError (std::string ("LoadLibrary ") + path);

    return reinterpret_cast<void*> (module);
}

inline void* dlsym (void* library, const char* name)
{
    auto* address = GetProcAddress (static_cast<HMODULE> (library), name);

    if (address == nullptr)
        tzdlfcn::recordError (std::string ("GetProcAddress ") + name);

    return reinterpret_cast<void*> (address);
}

// Like the POSIX call: the last error since the previous call, then nothing until the next one.
inline const char* dlerror()
{
    static std::string reported;

    if (tzdlfcn::pendingError().empty())
        return nullptr;

    reported.swap (tzdlfcn::pendingError());
    tzdlfcn::pendingError().clear();
    return reported.c_str();
}

inline int dlclose (void* library)
{
    return FreeLibrary (static_cast<HMODULE> (library)) ? 0 : -1;
}
