#pragma once

#include <plist/plist.h>
#include <string>

namespace testing_support {

// The bytes of a property list in the binary and the XML encoding. Both take
// the node over and free it.
std::string binaryPlistOf(plist_t node);
std::string xmlPlistOf(plist_t node);

} // namespace testing_support
