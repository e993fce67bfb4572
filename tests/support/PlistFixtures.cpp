/*
 * Turns libplist nodes into binary or XML bytes through one helper, which takes over the node.
 */
#include "support/PlistFixtures.h"

#include <cstdlib>

namespace testing_support {

namespace {

using Encoder = void (*)(plist_t, char**, uint32_t*);

std::string encoded(plist_t node, Encoder encode) {
    char* data = nullptr;
    uint32_t length = 0;
    encode(node, &data, &length);
    // The encoder's buffer is copied into the string, and then both the buffer and the node are
    // freed, so callers must not use the node afterwards.
    std::string bytes(data, length);
    std::free(data);
    plist_free(node);
    return bytes;
}

} // namespace

std::string binaryPlistOf(plist_t node) {
    return encoded(node,
                   [](plist_t n, char** data, uint32_t* length) { plist_to_bin(n, data, length); });
}

std::string xmlPlistOf(plist_t node) {
    return encoded(node,
                   [](plist_t n, char** data, uint32_t* length) { plist_to_xml(n, data, length); });
}

} // namespace testing_support
