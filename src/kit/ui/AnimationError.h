#pragma once

#include <string>

namespace kit {

// Why a layer refused an animation or a value for a key path. The layer is
// left as it was.
struct AnimationError {
    enum class Kind {
        // Not a key path this kind of layer animates or sets by name.
        UnknownKeyPath,
        // A value of another kind than the property holds (a colour for
        // "opacity").
        ValueKindMismatch,
    };

    Kind kind;
    // The key path, and for a mismatch the kind of value given.
    std::string subject;

    std::string description() const;
};

} // namespace kit
