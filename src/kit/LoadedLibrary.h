#pragma once

namespace kit {

// A shared library the program does not link but loads when it is first used,
// so that starting the program does not wait for it. Without it the program
// cannot do its work: a library or function that cannot be found ends the
// program with a message, as it would have at start had it been linked. Once
// loaded, the library stays for the rest of the run.
class LoadedLibrary {
public:
    // soname: as the dynamic linker finds it, "libcurl.so.4".
    explicit LoadedLibrary(const char* soname);

    template <typename Function> Function function(const char* name) const {
        return reinterpret_cast<Function>(find(name));
    }

private:
    void* find(const char* name) const;

    const char* soname_;
    void* handle_;
};

} // namespace kit

// Defines the C function `name`, with the given parameters, as a call of the
// library's function of that name with the given arguments, looked up once.
// `library` names a function that returns the kit::LoadedLibrary:
//     KIT_FORWARD(crypto, int, BIO_free, (BIO * bio), (bio))
#define KIT_FORWARD(library, result, name, parameters, arguments)                                  \
    result(name) parameters {                                                                      \
        static const auto function = library().function<decltype(&::name)>(#name);                 \
        return function arguments;                                                                 \
    }
