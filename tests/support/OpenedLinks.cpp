/*
 * While it lives, the object handles https and file links and records each one instead of opening
 * it.
 */
#include "support/OpenedLinks.h"

#include <QDesktopServices>

namespace testing_support {

namespace {
constexpr const char* schemes[] = {"https", "file"};
}

OpenedLinks::OpenedLinks() {
    for (const char* scheme : schemes) {
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
}

// Unsetting the handlers here means no later link reaches a destroyed object.
OpenedLinks::~OpenedLinks() {
    for (const char* scheme : schemes) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
}

void OpenedLinks::open(const QUrl& url) {
    urls.push_back(url);
}

} // namespace testing_support
