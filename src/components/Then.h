#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace components {

// Makes and configures an object in one expression, the way the window
// builds its views:
//
//     auto* title = then(MiddleAlignedTextField::label(tr("Tavo Installer")),
//                        [](MiddleAlignedTextField& label) { label.setTextColor(gray); });
//
// The configuration runs once, at once, on the object a pointer points to or
// on the value itself; the same pointer, or the configured value, comes back.
template <typename T, typename Configure> T then(T object, Configure&& configure) {
    if constexpr (std::is_pointer_v<T>) {
        std::invoke(std::forward<Configure>(configure), *object);
    } else {
        std::invoke(std::forward<Configure>(configure), object);
    }
    return object;
}

} // namespace components
