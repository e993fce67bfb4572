/*
 * Builds a message such as "no such animatable property: opacity", or just the reason when the
 * subject is empty.
 */
#include "kit/ui/AnimationError.h"

namespace kit {

std::string AnimationError::description() const {
    const char* reason =
        kind == Kind::UnknownKeyPath ? "no such animatable property" : "value of the wrong kind";
    return subject.empty() ? reason : std::string(reason) + ": " + subject;
}

} // namespace kit
