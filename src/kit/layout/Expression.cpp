/*
 * Implements linear expressions as a list of terms plus a constant. The arithmetic operators only
 * append or scale terms and never merge them, so terms of the same variable are combined only by
 * reduced().
 */
#include "kit/layout/Expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kit {

namespace {

// The shortest text that reads back as the same number: 16, 0.5, 1e-09.
std::string numberText(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace

Expression Expression::reduced() const {
    std::vector<Term> terms;
    for (const auto& term : terms_) {
        // A linear search, so reducing n terms costs up to n squared comparisons; each variable
        // keeps the place of its first term.
        auto same = std::find_if(terms.begin(), terms.end(), [&](const Term& known) {
            return known.variable.sameAs(term.variable);
        });
        if (same == terms.end()) {
            terms.push_back(term);
        } else {
            same->coefficient += term.coefficient;
        }
    }
    // Only coefficients that are exactly zero are dropped: x - x loses x, but coefficients 0.1,
    // 0.2 and -0.3 sum to about 5.6e-17, and that term stays.
    std::erase_if(terms, [](const Term& term) { return term.coefficient == 0.0; });
    return Expression(std::move(terms), constant_);
}

double Expression::value() const {
    double sum = constant_;
    for (const auto& term : terms_) {
        sum += term.coefficient * term.variable.value();
    }
    return sum;
}

bool Expression::isFinite() const {
    if (!std::isfinite(constant_)) {
        return false;
    }
    for (const auto& term : terms_) {
        if (!std::isfinite(term.coefficient)) {
            return false;
        }
    }
    return true;
}

std::string Expression::description() const {
    std::string text;
    for (const auto& term : terms_) {
        const char* sign = term.coefficient < 0 ? " - " : " + ";
        // The first term takes no leading " + ", and a negative one a bare "-": -x + 2y - 16
        // prints "-x + 2 * y - 16".
        if (text.empty()) {
            sign = term.coefficient < 0 ? "-" : "";
        }
        const double magnitude = std::abs(term.coefficient);
        const std::string& name = term.variable.name().empty() ? "?" : term.variable.name();
        text += sign;
        text += magnitude == 1.0 ? name : numberText(magnitude) + " * " + name;
    }
    // With no terms, the constant alone is printed, even when it is 0.
    if (text.empty()) {
        return numberText(constant_);
    }
    if (constant_ != 0.0) {
        text += (constant_ < 0 ? " - " : " + ") + numberText(std::abs(constant_));
    }
    return text;
}

Expression operator+(Expression a, const Expression& b) {
    a.terms_.insert(a.terms_.end(), b.terms_.begin(), b.terms_.end());
    a.constant_ += b.constant_;
    return a;
}

Expression operator-(Expression a, const Expression& b) {
    return std::move(a) + (-b);
}

Expression operator-(Expression a) {
    return std::move(a) * -1.0;
}

Expression operator*(double factor, Expression a) {
    return std::move(a) * factor;
}

Expression operator/(Expression a, double divisor) {
    // Division multiplies by the reciprocal, so a divisor of 0 makes the constant and the
    // coefficients infinite or NaN, which isFinite() reports as false.
    return std::move(a) * (1.0 / divisor);
}

Expression operator*(Expression a, double factor) {
    for (auto& term : a.terms_) {
        term.coefficient *= factor;
    }
    a.constant_ *= factor;
    return a;
}

} // namespace kit
