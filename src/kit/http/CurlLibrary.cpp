// libcurl is loaded when the first transfer is set up, not when the program
// starts: the installer window's first paint does not wait for libcurl and the
// two dozen libraries it brings along. The program does not link libcurl; the
// functions below stand for the ones it uses and forward to the library once
// loaded. (A name in parentheses is not taken for curl.h's type-checking macro.)
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <dlfcn.h>

namespace {

struct Curl {
    decltype(&::curl_global_init) globalInit;
    decltype(&::curl_easy_init) easyInit;
    decltype(&::curl_easy_cleanup) easyCleanup;
    decltype(&::curl_easy_setopt) easySetopt;
    decltype(&::curl_easy_getinfo) easyGetinfo;
    decltype(&::curl_easy_strerror) easyStrerror;
    decltype(&::curl_slist_append) slistAppend;
    decltype(&::curl_slist_free_all) slistFreeAll;
    decltype(&::curl_multi_init) multiInit;
    decltype(&::curl_multi_cleanup) multiCleanup;
    decltype(&::curl_multi_add_handle) multiAddHandle;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle;
    decltype(&::curl_multi_perform) multiPerform;
    decltype(&::curl_multi_poll) multiPoll;
    decltype(&::curl_multi_wakeup) multiWakeup;
    decltype(&::curl_multi_info_read) multiInfoRead;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "libcurl cannot be used: %s\n", what);
    std::abort();
}

template <typename Function> void bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr) {
        fail(name);
    }
}

// Without libcurl the program cannot download anything: a missing or broken
// one ends it, as it would have at start had it been linked.
const Curl& curl() {
    static const Curl loaded = [] {
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            fail(::dlerror());
        }
        Curl functions{};
        bind(library, "curl_global_init", functions.globalInit);
        bind(library, "curl_easy_init", functions.easyInit);
        bind(library, "curl_easy_cleanup", functions.easyCleanup);
        bind(library, "curl_easy_setopt", functions.easySetopt);
        bind(library, "curl_easy_getinfo", functions.easyGetinfo);
        bind(library, "curl_easy_strerror", functions.easyStrerror);
        bind(library, "curl_slist_append", functions.slistAppend);
        bind(library, "curl_slist_free_all", functions.slistFreeAll);
        bind(library, "curl_multi_init", functions.multiInit);
        bind(library, "curl_multi_cleanup", functions.multiCleanup);
        bind(library, "curl_multi_add_handle", functions.multiAddHandle);
        bind(library, "curl_multi_remove_handle", functions.multiRemoveHandle);
        bind(library, "curl_multi_perform", functions.multiPerform);
        bind(library, "curl_multi_poll", functions.multiPoll);
        bind(library, "curl_multi_wakeup", functions.multiWakeup);
        bind(library, "curl_multi_info_read", functions.multiInfoRead);
        return functions;
    }();
    return loaded;
}

} // namespace

extern "C" {

CURLcode(curl_global_init)(long flags) {
    return curl().globalInit(flags);
}

CURL*(curl_easy_init)() {
    return curl().easyInit();
}

void(curl_easy_cleanup)(CURL* easy) {
    curl().easyCleanup(easy);
}

// The one argument's type follows from the option's number, as libcurl reads it.
CURLcode(curl_easy_setopt)(CURL* easy, CURLoption option, ...) {
    va_list arguments;
    va_start(arguments, option);
    CURLcode result = CURLE_OK;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = curl().easySetopt(easy, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = curl().easySetopt(easy, option, va_arg(arguments, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = curl().easySetopt(easy, option, va_arg(arguments, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = curl().easySetopt(easy, option, va_arg(arguments, curl_off_t));
    } else {
        result = curl().easySetopt(easy, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode(curl_easy_getinfo)(CURL* easy, CURLINFO info, ...) {
    va_list arguments;
    va_start(arguments, info);
    const CURLcode result = curl().easyGetinfo(easy, info, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

const char*(curl_easy_strerror)(CURLcode code) {
    return curl().easyStrerror(code);
}

curl_slist*(curl_slist_append)(curl_slist* list, const char* text) {
    return curl().slistAppend(list, text);
}

void(curl_slist_free_all)(curl_slist* list) {
    curl().slistFreeAll(list);
}

CURLM*(curl_multi_init)() {
    return curl().multiInit();
}

CURLMcode(curl_multi_cleanup)(CURLM* multi) {
    return curl().multiCleanup(multi);
}

CURLMcode(curl_multi_add_handle)(CURLM* multi, CURL* easy) {
    return curl().multiAddHandle(multi, easy);
}

CURLMcode(curl_multi_remove_handle)(CURLM* multi, CURL* easy) {
    return curl().multiRemoveHandle(multi, easy);
}

CURLMcode(curl_multi_perform)(CURLM* multi, int* running) {
    return curl().multiPerform(multi, running);
}

CURLMcode(curl_multi_poll)(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs,
                           int* ready) {
    return curl().multiPoll(multi, extra, count, timeoutMs, ready);
}

CURLMcode(curl_multi_wakeup)(CURLM* multi) {
    return curl().multiWakeup(multi);
}

CURLMsg*(curl_multi_info_read)(CURLM* multi, int* left) {
    return curl().multiInfoRead(multi, left);
}

} // extern "C"
