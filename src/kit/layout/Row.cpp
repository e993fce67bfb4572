/*
 * Sparse linear rows for the tableau, with cells sorted by symbol and near-zero coefficients never
 * stored. The insert overloads add a symbol or a scaled row while keeping that order. solveFor
 * rearranges a row so that one of its symbols becomes the subject. substitute replaces a symbol by
 * the row it equals; this is the step the solver repeats over every row after each pivot.
 */
#include "kit/layout/Row.h"

#include <algorithm>

namespace kit {

std::vector<Row::Cell>::iterator Row::find(Symbol symbol) {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol,
                               [](const Cell& cell, Symbol s) { return cell.symbol < s; });
    // Absent symbols map to end so callers can test against it.
    return it != cells_.end() && it->symbol == symbol ? it : cells_.end();
}

std::vector<Row::Cell>::const_iterator Row::find(Symbol symbol) const {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol,
                               [](const Cell& cell, Symbol s) { return cell.symbol < s; });
    return it != cells_.end() && it->symbol == symbol ? it : cells_.end();
}

double Row::coefficientFor(Symbol symbol) const {
    auto it = find(symbol);
    return it == cells_.end() ? 0.0 : it->coefficient;
}

double Row::add(double value) {
    constant_ += value;
    return constant_;
}

void Row::insert(Symbol symbol, double coefficient) {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol,
                               [](const Cell& cell, Symbol s) { return cell.symbol < s; });
    if (it != cells_.end() && it->symbol == symbol) {
        it->coefficient += coefficient;
        // A coefficient that cancels removes the cell.
        if (nearZero(it->coefficient)) {
            cells_.erase(it);
        }
    } else if (!nearZero(coefficient)) {
        cells_.insert(it, Cell{symbol, coefficient});
    }
}

void Row::insert(const Row& other, double coefficient) {
    // The constant always moves, even when the other row has no cells.
    constant_ += other.constant_ * coefficient;
    if (other.cells_.empty()) {
        return;
    }
    std::vector<Cell> merged;
    merged.reserve(cells_.size() + other.cells_.size());
    auto mine = cells_.begin();
    auto theirs = other.cells_.begin();
    const auto keep = [&](Symbol symbol, double value) {
        if (!nearZero(value)) {
            merged.push_back(Cell{symbol, value});
        }
    };
    // Sorted merge. For example, x + 2y plus -2 times (y - z) gives x + 2z: y cancels and is
    // dropped.
    while (mine != cells_.end() || theirs != other.cells_.end()) {
        if (theirs == other.cells_.end() ||
            (mine != cells_.end() && mine->symbol < theirs->symbol)) {
            merged.push_back(*mine++);
        } else if (mine == cells_.end() || theirs->symbol < mine->symbol) {
            keep(theirs->symbol, theirs->coefficient * coefficient);
            ++theirs;
        } else {
            keep(mine->symbol, mine->coefficient + theirs->coefficient * coefficient);
            ++mine;
            ++theirs;
        }
    }
    cells_ = std::move(merged);
}

void Row::remove(Symbol symbol) {
    auto it = find(symbol);
    if (it != cells_.end()) {
        cells_.erase(it);
    }
}

void Row::reverseSign() {
    // Negates both sides of 0 = ...; the solver uses this to make a new row's constant
    // non-negative.
    constant_ = -constant_;
    for (auto& cell : cells_) {
        cell.coefficient = -cell.coefficient;
    }
}

void Row::solveFor(Symbol symbol) {
    auto it = find(symbol);
    // From 0 = c + a*s + rest, s = -(c + rest)/a, so everything is scaled by -1/a. For example, 0
    // = 6 + 2s - 4x becomes s = -3 + 2x.
    const double factor = -1.0 / it->coefficient;
    cells_.erase(it);
    constant_ *= factor;
    for (auto& cell : cells_) {
        cell.coefficient *= factor;
    }
}

void Row::solveFor(Symbol lhs, Symbol rhs) {
    // Moving lhs to the right as -lhs gives the 0 = ... form. For example, lhs = 4 + 2r becomes r
    // = -2 + 0.5 lhs.
    insert(lhs, -1.0);
    solveFor(rhs);
}

bool Row::substitute(Symbol symbol, const Row& row) {
    auto it = find(symbol);
    if (it == cells_.end()) {
        return false;
    }
    // The coefficient is copied before erase invalidates the iterator. For example, 1 + 3s with s
    // = 2 + x becomes 7 + 3x.
    const double coefficient = it->coefficient;
    cells_.erase(it);
    insert(row, coefficient);
    return true;
}

} // namespace kit
