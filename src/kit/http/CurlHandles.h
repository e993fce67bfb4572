/*
 * Owning smart pointers for curl easy handles and header lists, each freed by its matching curl
 * cleanup call when dropped.
 */
#pragma once

#include <curl/curl.h>
#include <memory>

namespace kit {

struct EasyHandleFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleFree>;

struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListFree>;

} // namespace kit
