#pragma once

#include "kit/layout/Symbol.h"

#include <vector>

namespace kit {

// One row of the tableau: `basic = constant + sum of coefficient * symbol`,
// or, while a new constraint has no subject yet, `0 = constant + ...`. Cells
// are kept sorted by symbol, so adding one row to another is a single merge.
class Row {
public:
    struct Cell {
        Symbol symbol;
        double coefficient;
    };

    explicit Row(double constant = 0.0) : constant_(constant) {}

    double constant() const { return constant_; }
    const std::vector<Cell>& cells() const { return cells_; }
    double coefficientFor(Symbol symbol) const;

    // Adds to the constant and returns the new constant.
    double add(double value);
    // Adds coefficient * symbol; a cell that cancels out goes away.
    void insert(Symbol symbol, double coefficient = 1.0);
    // Adds coefficient times another row, constant included.
    void insert(const Row& other, double coefficient = 1.0);
    void remove(Symbol symbol);
    void reverseSign();

    // Turns `0 = ... + c * symbol + ...` into `symbol = ...`, removing the
    // symbol's cell. The symbol must be in the row.
    void solveFor(Symbol symbol);
    // Turns `lhs = ... + c * rhs + ...` into `rhs = ...`, with lhs among the
    // symbols on the right: the pivot that swaps a basic symbol for another.
    void solveFor(Symbol lhs, Symbol rhs);
    // Replaces the symbol by what the row says it equals. Returns whether the
    // symbol was there.
    bool substitute(Symbol symbol, const Row& row);

private:
    std::vector<Cell>::iterator find(Symbol symbol);
    std::vector<Cell>::const_iterator find(Symbol symbol) const;

    double constant_;
    std::vector<Cell> cells_;
};

} // namespace kit
