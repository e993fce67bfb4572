/*
 * Keeps the simplex objective as cells sorted by symbol, each carrying a nonzero priority weight,
 * plus a priority-weighted constant. Both insert overloads keep that order and drop cells whose
 * weight cancels out, so lookups are binary searches and a whole row can be merged in one pass.
 * substitute builds on the row overload: it takes a symbol's weight out and adds that weight times
 * the row the symbol equals.
 */
#include "kit/layout/Objective.h"

#include <algorithm>

namespace kit {

// Same search as coefficientFor, but yields a mutable iterator for insert, remove and substitute.
std::vector<Objective::Cell>::iterator Objective::lowerBound(Symbol symbol) {
    return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                            [](const Cell& cell, Symbol s) { return cell.symbol < s; });
}

PriorityWeight Objective::coefficientFor(Symbol symbol) const {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol,
                               [](const Cell& cell, Symbol s) { return cell.symbol < s; });
    // An absent symbol costs nothing: the empty, zero weight.
    return it != cells_.end() && it->symbol == symbol ? it->weight : PriorityWeight();
}

void Objective::insert(Symbol symbol, const PriorityWeight& weight) {
    auto it = lowerBound(symbol);
    if (it != cells_.end() && it->symbol == symbol) {
        // A weight that cancels to zero removes the cell, so no stored cell is ever zero.
        it->weight.addScaled(weight, 1.0);
        if (it->weight.isZero()) {
            cells_.erase(it);
        }
    } else if (!weight.isZero()) {
        cells_.insert(it, Cell{symbol, weight});
    }
}

void Objective::insert(const Row& row, const PriorityWeight& weight) {
    // The constant moves even when the row has no cells. For example, row constant 5 with weight
    // {750: 1} adds {750: 5}.
    constant_.addScaled(weight, row.constant());
    if (row.cells().empty()) {
        return;
    }
    std::vector<Cell> merged;
    merged.reserve(cells_.size() + row.cells().size());
    auto mine = cells_.begin();
    auto theirs = row.cells().begin();
    // Merge of two sorted lists. A symbol only here is kept as is. A symbol in the row gets its
    // existing weight, or zero, plus weight times its coefficient. For example, {999: 1} plus
    // coefficient -1 times {999: 1} cancels and is dropped.
    while (mine != cells_.end() || theirs != row.cells().end()) {
        if (theirs == row.cells().end() ||
            (mine != cells_.end() && mine->symbol < theirs->symbol)) {
            merged.push_back(std::move(*mine++));
            continue;
        }
        Cell cell{theirs->symbol, {}};
        if (mine != cells_.end() && mine->symbol == theirs->symbol) {
            cell.weight = std::move(mine->weight);
            ++mine;
        }
        cell.weight.addScaled(weight, theirs->coefficient);
        ++theirs;
        if (!cell.weight.isZero()) {
            merged.push_back(std::move(cell));
        }
    }
    cells_ = std::move(merged);
}

void Objective::remove(Symbol symbol) {
    auto it = lowerBound(symbol);
    if (it != cells_.end() && it->symbol == symbol) {
        cells_.erase(it);
    }
}

void Objective::substitute(Symbol symbol, const Row& row) {
    auto it = lowerBound(symbol);
    if (it == cells_.end() || it->symbol != symbol) {
        return;
    }
    // The weight is taken before erase invalidates the iterator; inserting weight times row then
    // stands for the symbol.
    const PriorityWeight weight = std::move(it->weight);
    cells_.erase(it);
    insert(row, weight);
}

} // namespace kit
