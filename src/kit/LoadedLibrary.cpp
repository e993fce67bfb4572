/*
 * Opens a library with dlopen and finds its functions with dlsym, ending the program through
 * fail() with the library's name and the reason whenever either call returns null.
 */
#include "kit/LoadedLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace kit {

namespace {

[[noreturn]] void fail(const char* soname, const char* what) {
    std::fprintf(stderr, "%s cannot be used: %s\n", soname, what);
    std::abort();
}

} // namespace

LoadedLibrary::LoadedLibrary(const char* soname)
    : soname_(soname), handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        fail(soname_, ::dlerror());
    }
}

void* LoadedLibrary::find(const char* name) const {
    void* found = ::dlsym(handle_, name);
    if (found == nullptr) {
        fail(soname_, name);
    }
    return found;
}

} // namespace kit
