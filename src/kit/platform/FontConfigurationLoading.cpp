#include "FontConfigurationLoading.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

namespace kit {

// FcInit loads the configuration once per process and is safe to call from
// any thread: a thread that asks while another loads gets a complete
// configuration either way. Without a thread to spare, the font database
// loads it when first asked.
FontConfigurationLoading::FontConfigurationLoading() {
    try {
        loading_ = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigurationLoading::~FontConfigurationLoading() {
    wait();
}

void FontConfigurationLoading::wait() {
    if (loading_.valid()) {
        loading_.get();
    }
}

} // namespace kit
