#pragma once

#include "kit/http/DownloadError.h"

#include <curl/curl.h>
#include <string>

namespace kit {

// A download failure that curl reported, of the kind its code says.
DownloadError curlDownloadError(CURLcode code, std::string message);

} // namespace kit
