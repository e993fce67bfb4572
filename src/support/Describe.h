/*
 * Turns a value into its log text by taking the first matching branch of a single if-constexpr
 * chain. The concepts and the trait in detail decide which types match. A type that matches no
 * branch fails to compile unless it can be streamed.
 */
#pragma once

#include <QString>
#include <charconv>
#include <concepts>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace support {

// The plain textual description of a value, as log lines show it: texts as they
// are, numbers in decimal, absent values as "nil", values with a description()
// through it.
template <typename T> std::string describe(const T& value);

namespace detail {

template <typename T>
concept HasDescription = requires(const T& value) {
    { value.description() } -> std::convertible_to<std::string>;
};

template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

inline std::string describeFloating(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // Whole numbers keep one decimal so that a float never reads like an integer.
    if (text.find_first_of(".einf") == std::string::npos) {
        // For 2.0, to_chars gives "2", which becomes "2.0". Texts such as "1e+20", "inf" and "nan"
        // contain a listed character and stay unchanged.
        text += ".0";
    }
    return text;
}

} // namespace detail

template <typename T> std::string describe(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t> || std::is_same_v<V, std::nullopt_t>) {
        return "nil";
    } else if constexpr (detail::IsOptional<V>::value) {
        // Optionals unwrap recursively, so an optional<optional<int>> whose inner value is empty
        // also gives "nil".
        return value ? describe(*value) : std::string("nil");
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        // Only a pointer can be null. A char array or std::string goes straight to string_view,
        // which must never be built from a null pointer.
        if constexpr (std::is_pointer_v<V>) {
            if (value == nullptr) {
                return "nil";
            }
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, QString>) {
        return value.toStdString();
    } else if constexpr (std::is_same_v<V, std::filesystem::path>) {
        return value.string();
    } else if constexpr (std::is_same_v<V, bool>) {
        // bool counts as an integral type, so this branch must come before is_integral_v, or true
        // would print as "1".
        return value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<V>) {
        return detail::describeFloating(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (detail::HasDescription<V>) {
        // A type that has description() uses it even if it can also be streamed; operator<< serves
        // only types with neither.
        return value.description();
    } else {
        static_assert(detail::Streamable<V>, "describe() needs a description() or operator<<");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

} // namespace support
