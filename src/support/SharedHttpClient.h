#pragma once

#include "kit/http/CurlHttpClient.h"

#include <memory>

namespace support {

// The process's one HTTP client (one transfer thread for downloads and analytics),
// set up from the build settings: the extra trusted certificates of demo and test
// builds and the installer's User-Agent. Made on first use and never destroyed.
std::shared_ptr<kit::CurlHttpClient> sharedHttpClient();

} // namespace support
