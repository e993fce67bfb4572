#pragma once

#include "kit/layout/Term.h"

#include <string>
#include <vector>

namespace kit {

// A linear expression: a sum of terms plus a constant. Variables and numbers
// convert to expressions on their own, so layout code can write `x + 16`,
// `2 * width` or `left + width / 2` and get one of these.
class Expression {
public:
    Expression(double constant = 0.0) : constant_(constant) {}
    Expression(const Variable& variable) : terms_{Term{variable, 1.0}} {}
    Expression(Term term) : terms_{std::move(term)} {}
    Expression(std::vector<Term> terms, double constant)
        : terms_(std::move(terms)), constant_(constant) {}

    const std::vector<Term>& terms() const { return terms_; }
    double constant() const { return constant_; }

    // The same expression with the terms of one variable added together and
    // those that cancel dropped, in the order the variables first appear.
    Expression reduced() const;
    // The expression evaluated with the variables' current values.
    double value() const;
    bool isFinite() const;
    std::string description() const;

    friend Expression operator+(Expression a, const Expression& b);
    friend Expression operator*(Expression a, double factor);

private:
    std::vector<Term> terms_;
    double constant_ = 0.0;
};

// At namespace scope rather than hidden in the class, so that they are found
// for a plain Variable too: `x + 16`, `left + width / 2`.
Expression operator+(Expression a, const Expression& b);
Expression operator-(Expression a, const Expression& b);
Expression operator-(Expression a);
Expression operator*(Expression a, double factor);
Expression operator*(double factor, Expression a);
Expression operator/(Expression a, double divisor);

} // namespace kit
