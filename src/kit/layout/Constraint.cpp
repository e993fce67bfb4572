/*
 * Builds constraints as one shared record holding a reduced expression, a relation to zero and a
 * strength, so copies name the same constraint. Equality and hashing go by that record's address.
 * The comparison operators on expressions move everything to the left by subtracting the right
 * side.
 */
#include "kit/layout/Constraint.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace kit {

Constraint::Constraint(const Expression& expression, Relation relation, Strength strength)
    : data_(std::make_shared<Data>(Data{expression.reduced(), relation, strength})) {}

Constraint::Constraint(const Constraint& other, Strength strength)
    : data_(std::make_shared<Data>(Data{other.expression(), other.relation(), strength})) {}

void Constraint::setConstant(double constant) const {
    auto& expression = data_->expression;
    // The stored constant is the negation of what constant() reports: setting 16 on `a - b == 0`
    // keeps the terms and stores -16, giving `a - b - 16 == 0`.
    expression = Expression(expression.terms(), -constant);
}

bool Constraint::isSatisfied(double tolerance) const {
    const double value = expression().value();
    switch (relation()) {
    case Relation::LessOrEqual:
        return value <= tolerance;
    case Relation::Equal:
        // With the default tolerance of 1e-6, a value of 0.0000005 counts as equal, and for
        // GreaterOrEqual a value of -0.0000005 still passes.
        return std::abs(value) <= tolerance;
    case Relation::GreaterOrEqual:
        return value >= -tolerance;
    }
    return false;
}

std::string Constraint::description() const {
    const char* relation = this->relation() == Relation::Equal         ? " == 0"
                           : this->relation() == Relation::LessOrEqual ? " <= 0"
                                                                       : " >= 0";
    std::string text = expression().description() + relation;
    // A required constraint prints no priority; any other gets " @" and its priority appended.
    if (!strength().isRequired()) {
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, strength().priority()).ptr;
        text += " @" + std::string(buffer, end);
    }
    return text;
}

std::size_t Constraint::Hash::operator()(const Constraint& constraint) const {
    return std::hash<const void*>{}(constraint.data_.get());
}

Constraint operator==(const Expression& a, const Expression& b) {
    return Constraint(a - b, Relation::Equal);
}

Constraint operator<=(const Expression& a, const Expression& b) {
    return Constraint(a - b, Relation::LessOrEqual);
}

Constraint operator>=(const Expression& a, const Expression& b) {
    return Constraint(a - b, Relation::GreaterOrEqual);
}

} // namespace kit
