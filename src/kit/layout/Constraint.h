#pragma once

#include "kit/layout/Expression.h"
#include "kit/layout/Strength.h"

#include <cstddef>
#include <memory>
#include <string>

namespace kit {

class Solver;

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

// A linear relation `expression <relation> 0` with a strength, kept as a
// handle: copies are the same constraint, which is what the solver and the
// constraint sets add, find and remove. `a == b + 16` is stored as
// `a - b - 16 == 0`; its constant, as the layout code thinks of it, is the 16:
// the number on the right once every variable is on the left.
class Constraint {
public:
    Constraint(const Expression& expression, Relation relation, Strength strength = {});
    // The same relation with another strength. It is a new constraint: the
    // strength of one already in a solver cannot change under it.
    Constraint(const Constraint& other, Strength strength);

    const Expression& expression() const { return data_->expression; }
    Relation relation() const { return data_->relation; }
    Strength strength() const { return data_->strength; }
    double constant() const { return -data_->expression.constant(); }

    // Whether the variables' current values satisfy the relation, within the
    // given tolerance.
    bool isSatisfied(double tolerance = 1e-6) const;
    std::string description() const;

    friend bool operator==(const Constraint& a, const Constraint& b) { return a.data_ == b.data_; }
    struct Hash {
        std::size_t operator()(const Constraint& constraint) const;
    };

    friend Constraint operator|(const Constraint& constraint, Strength strength) {
        return Constraint(constraint, strength);
    }

private:
    // Only the solver changes a constant, so that a constraint it holds and
    // its tableau never disagree.
    friend class Solver;
    void setConstant(double constant) const;

    struct Data {
        Expression expression;
        Relation relation;
        Strength strength;
    };
    std::shared_ptr<Data> data_;
};

Constraint operator==(const Expression& a, const Expression& b);
Constraint operator<=(const Expression& a, const Expression& b);
Constraint operator>=(const Expression& a, const Expression& b);

} // namespace kit
