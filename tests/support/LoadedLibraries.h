// Test helper: the shared objects loaded in the process, and a way to keep
// them loaded until it ends. Qt unloads its plugins (the platform, its GL
// integration) and the GL driver unloads its own modules before
// LeakSanitizer reports at exit; the frames of an allocation made there then
// have no module, and a suppression by library name cannot match them.
// vKeepLoadedLibraries() goes where a test program's Qt application (and its
// GL, if any) is about to be deleted, e.g. in the test environment's
// TearDown, or vKeepLoadedLibrariesAtExit() after a static application is
// made (see cmake/Orvane.cmake).
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace TestSupport {

// The paths of the shared objects mapped now (not the program, not the vDSO).
inline std::vector<std::string> astrLoadedLibraries()
{
    std::vector<std::string> astr;
    dl_iterate_phdr(
        [](dl_phdr_info* pstInfo, size_t, void* pv) {
            if (pstInfo->dlpi_name != nullptr && pstInfo->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(pv)->push_back(pstInfo->dlpi_name);
            return 0;
        },
        &astr);
    return astr;
}

// True when a loaded library's path holds the text ("xcbglintegrations").
inline bool bLibraryLoaded(const std::string& strPart)
{
    for (const std::string& str : astrLoadedLibraries())
        if (str.find(strPart) != std::string::npos)
            return true;
    return false;
}

// Every shared object loaded now stays loaded until the process ends: a
// later dlclose() no longer unmaps it.
inline void vKeepLoadedLibraries()
{
    for (const std::string& str : astrLoadedLibraries())
        dlopen(str.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// For an application that lives in a static: called right after it is
// made, every library loaded at exit is kept before the application's
// destructor runs (exit handlers run before the statics made earlier go).
inline void vKeepLoadedLibrariesAtExit()
{
    static const bool s_bRegistered = std::atexit([] { vKeepLoadedLibraries(); }) == 0;
    (void)s_bRegistered;
}

} // namespace TestSupport
