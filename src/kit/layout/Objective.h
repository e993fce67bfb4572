#pragma once

#include "kit/layout/PriorityWeight.h"
#include "kit/layout/Row.h"

#include <vector>

namespace kit {

// What the simplex minimises: a row like the tableau's, but whose constant and
// coefficients are priority weights, so that pivoting never trades a higher
// priority's error for any amount of lower ones.
class Objective {
public:
    struct Cell {
        Symbol symbol;
        PriorityWeight weight;
    };

    const PriorityWeight& constant() const { return constant_; }
    const std::vector<Cell>& cells() const { return cells_; }
    PriorityWeight coefficientFor(Symbol symbol) const;

    // this += weight * symbol
    void insert(Symbol symbol, const PriorityWeight& weight);
    // this += weight * row, constant included
    void insert(const Row& row, const PriorityWeight& weight);
    void remove(Symbol symbol);
    // Replaces the symbol by what the row says it equals.
    void substitute(Symbol symbol, const Row& row);

private:
    std::vector<Cell>::iterator lowerBound(Symbol symbol);

    PriorityWeight constant_;
    std::vector<Cell> cells_;
};

} // namespace kit
