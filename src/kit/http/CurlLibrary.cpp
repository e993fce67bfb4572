// libcurl is loaded when the first transfer is set up, not when the program
// starts: the installer window's first paint does not wait for libcurl and the
// two dozen libraries it brings along. The program does not link libcurl; the
// functions below stand for the ones it uses and forward to the library once
// loaded. (A name in parentheses is not taken for curl.h's type-checking macro.)
#include "kit/LoadedLibrary.h"

#include <cstdarg>
#include <curl/curl.h>

namespace {

// Without libcurl the program cannot download anything.
const kit::LoadedLibrary& curl() {
    static const kit::LoadedLibrary library("libcurl.so.4");
    return library;
}

} // namespace

extern "C" {

KIT_FORWARD(curl, CURLcode, curl_global_init, (long flags), (flags))
KIT_FORWARD(curl, curl_version_info_data*, curl_version_info, (CURLversion version), (version))
KIT_FORWARD(curl, CURL*, curl_easy_init, (), ())
KIT_FORWARD(curl, void, curl_easy_cleanup, (CURL * easy), (easy))
KIT_FORWARD(curl, CURLcode, curl_easy_perform, (CURL * easy), (easy))

// The one argument's type follows from the option's number, as libcurl reads it.
CURLcode(curl_easy_setopt)(CURL* easy, CURLoption option, ...) {
    static const auto setopt = curl().function<decltype(&::curl_easy_setopt)>("curl_easy_setopt");
    va_list arguments;
    va_start(arguments, option);
    CURLcode result = CURLE_OK;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = setopt(easy, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = setopt(easy, option, va_arg(arguments, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = setopt(easy, option, va_arg(arguments, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = setopt(easy, option, va_arg(arguments, curl_off_t));
    } else {
        result = setopt(easy, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode(curl_easy_getinfo)(CURL* easy, CURLINFO info, ...) {
    static const auto getinfo =
        curl().function<decltype(&::curl_easy_getinfo)>("curl_easy_getinfo");
    va_list arguments;
    va_start(arguments, info);
    const CURLcode result = getinfo(easy, info, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

KIT_FORWARD(curl, const char*, curl_easy_strerror, (CURLcode code), (code))
KIT_FORWARD(curl, curl_slist*, curl_slist_append, (curl_slist * list, const char* text),
            (list, text))
KIT_FORWARD(curl, void, curl_slist_free_all, (curl_slist * list), (list))
KIT_FORWARD(curl, CURLM*, curl_multi_init, (), ())
KIT_FORWARD(curl, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
KIT_FORWARD(curl, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy))
KIT_FORWARD(curl, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy))
KIT_FORWARD(curl, CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
KIT_FORWARD(curl, CURLMcode, curl_multi_poll,
            (CURLM * multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready),
            (multi, extra, count, timeoutMs, ready))
KIT_FORWARD(curl, CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi))
KIT_FORWARD(curl, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left))

} // extern "C"
