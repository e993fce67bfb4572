#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace kit {

// Below this a coefficient or a constant of the tableau is taken as zero, so
// that rounding left over from pivots does not keep cells alive or make a row
// look infeasible.
inline constexpr double solverTolerance = 1.0e-8;

inline bool nearZero(double value) {
    return std::abs(value) < solverTolerance;
}

// A column of the solver's tableau. External symbols stand for the caller's
// variables and may take any value; slack and error symbols are never negative
// (errors measure how far an optional constraint is broken); dummy symbols are
// always zero and only mark required equalities so they can be removed later.
struct Symbol {
    enum class Kind : std::uint8_t { Invalid, External, Slack, Error, Dummy };

    std::uint64_t id = 0;
    Kind kind = Kind::Invalid;

    bool isValid() const { return kind != Kind::Invalid; }
    bool isExternal() const { return kind == Kind::External; }
    bool isDummy() const { return kind == Kind::Dummy; }
    // Slack and error symbols: the simplex keeps them at or above zero.
    bool isRestricted() const { return kind == Kind::Slack || kind == Kind::Error; }

    // Ordered by creation, which is what makes pivoting choices (lowest symbol
    // first) repeatable and keeps the simplex from cycling.
    friend bool operator==(Symbol a, Symbol b) { return a.id == b.id; }
    friend std::strong_ordering operator<=>(Symbol a, Symbol b) { return a.id <=> b.id; }
};

} // namespace kit
