#include "kit/layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit {

namespace {

// The artificial objective outranks every priority a constraint can have.
constexpr int artificialPriority = Strength::requiredPriority + 1;

std::unexpected<SolverError> failure(SolverError::Kind kind, std::string subject = {}) {
    return std::unexpected(SolverError{kind, std::move(subject)});
}

} // namespace

bool Solver::hasConstraint(const Constraint& constraint) const {
    return constraints_.contains(constraint);
}

bool Solver::hasEditVariable(const Variable& variable) const {
    return edits_.contains(variable);
}

std::expected<void, SolverError> Solver::addConstraint(const Constraint& constraint) {
    if (!constraint.expression().isFinite()) {
        return failure(SolverError::Kind::NonFiniteValue, constraint.description());
    }
    if (constraints_.contains(constraint)) {
        return failure(SolverError::Kind::DuplicateConstraint, constraint.description());
    }
    Tag tag;
    Row row = createRow(constraint, tag);
    Symbol subject = chooseSubject(row, tag);
    if (!subject.isValid() && std::ranges::all_of(row.cells(), [](const Row::Cell& cell) {
            return cell.symbol.isDummy();
        })) {
        // Nothing but required equalities already there: the constraint is
        // either implied by them or contradicts them.
        if (!nearZero(row.constant())) {
            return failure(SolverError::Kind::UnsatisfiableConstraint, constraint.description());
        }
        subject = tag.marker;
    }
    if (subject.isValid()) {
        row.solveFor(subject);
        substitute(subject, row);
        rows_.emplace(subject, std::move(row));
    } else {
        auto added = addWithArtificialVariable(row);
        if (!added) {
            return std::unexpected(added.error());
        }
        if (!*added) {
            return failure(SolverError::Kind::UnsatisfiableConstraint, constraint.description());
        }
    }
    constraints_.emplace(constraint, tag);
    return optimize(objective_);
}

std::expected<void, SolverError> Solver::removeConstraint(const Constraint& constraint) {
    auto found = constraints_.find(constraint);
    if (found == constraints_.end()) {
        return failure(SolverError::Kind::UnknownConstraint, constraint.description());
    }
    const Tag tag = found->second;
    constraints_.erase(found);
    // The errors leave the objective before any pivot, or the pivots would
    // carry their cost into other rows.
    removeMarkerEffects(tag.marker, constraint.strength());
    removeMarkerEffects(tag.other, constraint.strength());
    if (!eliminate(tag.marker)) {
        return failure(SolverError::Kind::InternalFailure, constraint.description());
    }
    return optimize(objective_);
}

std::expected<void, SolverError> Solver::setConstant(const Constraint& constraint,
                                                     double constant) {
    if (!std::isfinite(constant)) {
        return failure(SolverError::Kind::NonFiniteValue, constraint.description());
    }
    auto found = constraints_.find(constraint);
    const double old = constraint.constant();
    if (found == constraints_.end() || old == constant) {
        constraint.setConstant(constant);
        return {};
    }
    if (constraint.strength().isRequired()) {
        if (auto removed = removeConstraint(constraint); !removed) {
            return removed;
        }
        constraint.setConstant(constant);
        auto added = addConstraint(constraint);
        if (!added) {
            // The old constant held with everything else, so it holds again.
            constraint.setConstant(old);
            if (!addConstraint(constraint)) {
                return failure(SolverError::Kind::InternalFailure, constraint.description());
            }
        }
        return added;
    }
    // The expression's constant is minus the constraint's constant.
    const Tag tag = found->second;
    constraint.setConstant(constant);
    shiftConstant(tag, old - constant);
    return dualOptimize();
}

std::expected<void, SolverError> Solver::addEditVariable(const Variable& variable,
                                                         Strength strength) {
    if (edits_.contains(variable)) {
        return failure(SolverError::Kind::DuplicateEditVariable, variable.name());
    }
    if (strength.isRequired()) {
        return failure(SolverError::Kind::RequiredEditVariable, variable.name());
    }
    Constraint constraint(Expression(variable), Relation::Equal, strength);
    if (auto added = addConstraint(constraint); !added) {
        return added;
    }
    edits_.emplace(variable, constraint);
    return {};
}

std::expected<void, SolverError> Solver::removeEditVariable(const Variable& variable) {
    auto found = edits_.find(variable);
    if (found == edits_.end()) {
        return failure(SolverError::Kind::UnknownEditVariable, variable.name());
    }
    const Constraint constraint = found->second;
    edits_.erase(found);
    return removeConstraint(constraint);
}

std::expected<void, SolverError> Solver::suggestValue(const Variable& variable, double value) {
    auto found = edits_.find(variable);
    if (found == edits_.end()) {
        return failure(SolverError::Kind::UnknownEditVariable, variable.name());
    }
    return setConstant(found->second, value);
}

void Solver::updateVariables() {
    for (const auto& [variable, symbol] : variables_) {
        auto row = rows_.find(symbol);
        const double value = row == rows_.end() ? 0.0 : row->second.constant();
        // No -0 or 1e-15 left over from pivoting in a published value.
        variable.setValue(nearZero(value) ? 0.0 : value);
    }
}

Symbol Solver::newSymbol(Symbol::Kind kind) {
    return Symbol{nextId_++, kind};
}

Symbol Solver::symbolFor(const Variable& variable) {
    auto [found, inserted] = variables_.try_emplace(variable);
    if (inserted) {
        found->second = newSymbol(Symbol::Kind::External);
    }
    return found->second;
}

// The constraint as a row `0 = constant + ...` over the current non-basic
// symbols, with its slack or error symbols, and those errors priced into the
// objective.
Row Solver::createRow(const Constraint& constraint, Tag& tag) {
    const Expression& expression = constraint.expression();
    Row row(expression.constant());
    for (const Term& term : expression.terms()) {
        if (nearZero(term.coefficient)) {
            continue;
        }
        const Symbol symbol = symbolFor(term.variable);
        if (auto basic = rows_.find(symbol); basic != rows_.end()) {
            row.insert(basic->second, term.coefficient);
        } else {
            row.insert(symbol, term.coefficient);
        }
    }
    const Strength strength = constraint.strength();
    const PriorityWeight weight = PriorityWeight::of(strength.priority(), 1.0);
    switch (constraint.relation()) {
    case Relation::LessOrEqual:
    case Relation::GreaterOrEqual: {
        // expression <= 0 becomes expression + slack = 0 with slack >= 0.
        const double coefficient = constraint.relation() == Relation::LessOrEqual ? 1.0 : -1.0;
        tag.marker = newSymbol(Symbol::Kind::Slack);
        tag.markerCoefficient = coefficient;
        row.insert(tag.marker, coefficient);
        if (!strength.isRequired()) {
            tag.other = newSymbol(Symbol::Kind::Error);
            row.insert(tag.other, -coefficient);
            objective_.insert(tag.other, weight);
        }
        break;
    }
    case Relation::Equal:
        if (strength.isRequired()) {
            tag.marker = newSymbol(Symbol::Kind::Dummy);
            tag.markerCoefficient = 1.0;
            row.insert(tag.marker);
        } else {
            // expression = plus - minus, both errors priced.
            tag.marker = newSymbol(Symbol::Kind::Error);
            tag.other = newSymbol(Symbol::Kind::Error);
            tag.markerCoefficient = -1.0;
            row.insert(tag.marker, -1.0);
            row.insert(tag.other, 1.0);
            objective_.insert(tag.marker, weight);
            objective_.insert(tag.other, weight);
        }
        break;
    }
    if (row.constant() < 0.0) {
        row.reverseSign();
    }
    return row;
}

// An external variable if the row has one (they are never restricted, so any
// value they take is fine); else a slack or error of the new constraint that
// can enter at a non-negative value.
Symbol Solver::chooseSubject(const Row& row, const Tag& tag) {
    for (const auto& cell : row.cells()) {
        if (cell.symbol.isExternal()) {
            return cell.symbol;
        }
    }
    if (tag.marker.isRestricted() && row.coefficientFor(tag.marker) < 0.0) {
        return tag.marker;
    }
    if (tag.other.isRestricted() && row.coefficientFor(tag.other) < 0.0) {
        return tag.other;
    }
    return {};
}

Symbol Solver::anyPivotableSymbol(const Row& row) {
    for (const auto& cell : row.cells()) {
        if (cell.symbol.isRestricted()) {
            return cell.symbol;
        }
    }
    // Only dummies: the constraint is implied by required equalities, and a
    // dummy may stand as the basic symbol of a row that is zero.
    return row.cells().front().symbol;
}

// Phase one of the simplex for a row without an obvious subject: give it an
// artificial variable, minimise that to zero if the other constraints allow,
// then take the artificial variable out again. Returns whether the row could
// be satisfied; if not, the tableau goes back to what it was.
std::expected<bool, SolverError> Solver::addWithArtificialVariable(const Row& row) {
    const Symbol artificial = newSymbol(Symbol::Kind::Slack);
    rows_.emplace(artificial, row);
    artificial_.emplace();
    artificial_->insert(row, PriorityWeight::of(artificialPriority, 1.0));
    auto optimized = optimize(*artificial_);
    const bool satisfied = artificial_->constant().isZero();
    artificial_.reset();
    if (!optimized) {
        return std::unexpected(optimized.error());
    }
    if (!satisfied) {
        // The artificial variable could not reach zero, so it never left the
        // basis: dropping its row leaves the other constraints as they were.
        // The pivots of phase one may have left their optimum, though.
        if (!eliminate(artificial)) {
            return failure(SolverError::Kind::InternalFailure);
        }
        if (auto restored = optimize(objective_); !restored) {
            return std::unexpected(restored.error());
        }
        return false;
    }
    if (auto basic = rows_.find(artificial); basic != rows_.end()) {
        Row basicRow = std::move(basic->second);
        rows_.erase(basic);
        if (!basicRow.cells().empty()) {
            const Symbol entering = anyPivotableSymbol(basicRow);
            basicRow.solveFor(artificial, entering);
            substitute(entering, basicRow);
            rows_.emplace(entering, std::move(basicRow));
        }
    }
    // Zero from now on: the constraint itself.
    for (auto& [symbol, other] : rows_) {
        other.remove(artificial);
    }
    objective_.remove(artificial);
    return true;
}

void Solver::removeMarkerEffects(Symbol marker, Strength strength) {
    if (marker.kind != Symbol::Kind::Error) {
        return;
    }
    const PriorityWeight refund = PriorityWeight::of(strength.priority(), -1.0);
    if (auto basic = rows_.find(marker); basic != rows_.end()) {
        objective_.insert(basic->second, refund);
    } else {
        objective_.insert(marker, refund);
    }
}

// Takes a constraint out of the tableau through its marker: make the marker
// basic, choosing the pivot that keeps every restricted row feasible, then
// drop its row, which was all that tied the constraint to the rest.
bool Solver::eliminate(Symbol marker) {
    if (auto basic = rows_.find(marker); basic != rows_.end()) {
        rows_.erase(basic);
        return true;
    }
    auto leaving = markerLeavingRow(marker);
    if (leaving == rows_.end()) {
        // The marker cancelled out of every row: nothing of the constraint
        // is left to remove.
        return true;
    }
    const Symbol leavingSymbol = leaving->first;
    Row row = std::move(leaving->second);
    rows_.erase(leaving);
    row.solveFor(leavingSymbol, marker);
    substitute(marker, row);
    return true;
}

// Moves every row that depends on the constraint's constant by the change of
// that constant (delta is the change of the expression's constant): since the
// marker appears in no other original row, its coefficient in a row says how
// much of the constraint the row carries.
void Solver::shiftConstant(const Tag& tag, double delta) {
    const double shift = delta / tag.markerCoefficient;
    if (auto basic = rows_.find(tag.marker); basic != rows_.end()) {
        basic->second.add(-shift);
        if (isInfeasible(basic->first, basic->second)) {
            infeasible_.push_back(basic->first);
        }
        return;
    }
    for (auto& [symbol, row] : rows_) {
        const double coefficient = row.coefficientFor(tag.marker);
        if (coefficient != 0.0) {
            row.add(coefficient * shift);
            if (isInfeasible(symbol, row)) {
                infeasible_.push_back(symbol);
            }
        }
    }
}

// Primal simplex: pivot while some symbol would lower the objective.
std::expected<void, SolverError> Solver::optimize(Objective& objective) {
    for (;;) {
        const Symbol entering = enteringSymbol(objective);
        if (!entering.isValid()) {
            return {};
        }
        auto leaving = leavingRow(entering);
        if (leaving == rows_.end()) {
            // Every objective is a sum of non-negative errors and cannot fall
            // without end; getting here means the tableau is broken.
            return failure(SolverError::Kind::InternalFailure, "the objective is unbounded");
        }
        const Symbol leavingSymbol = leaving->first;
        Row row = std::move(leaving->second);
        rows_.erase(leaving);
        row.solveFor(leavingSymbol, entering);
        substitute(entering, row);
        rows_.emplace(entering, std::move(row));
    }
}

// Dual simplex, after constants moved: the objective is still optimal but
// some rows left their bounds; pivot them back without losing optimality.
std::expected<void, SolverError> Solver::dualOptimize() {
    while (!infeasible_.empty()) {
        const Symbol leavingSymbol = infeasible_.back();
        infeasible_.pop_back();
        auto leaving = rows_.find(leavingSymbol);
        if (leaving == rows_.end() || !isInfeasible(leavingSymbol, leaving->second)) {
            continue;
        }
        // A restricted row below zero has to rise; a dummy row may be off zero
        // either way and has to come back from that side.
        const double direction = leaving->second.constant() < 0.0 ? 1.0 : -1.0;
        const Symbol entering = dualEnteringSymbol(leaving->second, direction);
        if (!entering.isValid()) {
            infeasible_.clear();
            return failure(SolverError::Kind::InternalFailure, "dual optimisation failed");
        }
        Row row = std::move(leaving->second);
        rows_.erase(leaving);
        row.solveFor(leavingSymbol, entering);
        substitute(entering, row);
        rows_.emplace(entering, std::move(row));
    }
    return {};
}

// The first symbol, in creation order, whose cost is negative at its highest
// priority; taking the first rather than the steepest keeps the simplex from
// cycling (Bland's rule).
Symbol Solver::enteringSymbol(const Objective& objective) const {
    for (const auto& cell : objective.cells()) {
        if (!cell.symbol.isDummy() && cell.weight.sign() < 0) {
            return cell.symbol;
        }
    }
    return {};
}

Symbol Solver::dualEnteringSymbol(const Row& row, double direction) const {
    Symbol entering;
    std::optional<PriorityWeight> best;
    for (const auto& cell : row.cells()) {
        const double coefficient = cell.coefficient * direction;
        if (cell.symbol.isDummy() || coefficient <= 0.0) {
            continue;
        }
        PriorityWeight ratio = objective_.coefficientFor(cell.symbol).scaled(1.0 / coefficient);
        if (!best || ratio < *best) {
            best = std::move(ratio);
            entering = cell.symbol;
        }
    }
    return entering;
}

// The row that limits how far the entering symbol can rise: the restricted
// row that reaches zero first. A dummy row is an equality and stops it at
// once whichever way the symbol moves it.
Solver::RowMap::iterator Solver::leavingRow(Symbol entering) {
    auto found = rows_.end();
    double ratio = std::numeric_limits<double>::max();
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        if (it->first.isExternal()) {
            continue;
        }
        const double coefficient = it->second.coefficientFor(entering);
        double candidate;
        if (it->first.isDummy() && coefficient != 0.0) {
            candidate = std::abs(it->second.constant() / coefficient);
        } else if (coefficient < 0.0) {
            candidate = -it->second.constant() / coefficient;
        } else {
            continue;
        }
        if (candidate < ratio) {
            ratio = candidate;
            found = it;
        }
    }
    return found;
}

// Which row the marker of a constraint being removed should be pivoted with:
// a restricted row where the marker's coefficient is negative, else one where
// it is positive, each by the smallest ratio so the others stay feasible;
// else a row of an external variable, which has no bound to keep.
Solver::RowMap::iterator Solver::markerLeavingRow(Symbol marker) {
    const double infinity = std::numeric_limits<double>::max();
    double negativeRatio = infinity;
    double positiveRatio = infinity;
    auto negative = rows_.end();
    auto positive = rows_.end();
    auto external = rows_.end();
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        const double coefficient = it->second.coefficientFor(marker);
        if (coefficient == 0.0) {
            continue;
        }
        if (it->first.isExternal()) {
            external = it;
        } else if (coefficient < 0.0) {
            const double ratio = -it->second.constant() / coefficient;
            if (ratio < negativeRatio) {
                negativeRatio = ratio;
                negative = it;
            }
        } else {
            const double ratio = it->second.constant() / coefficient;
            if (ratio < positiveRatio) {
                positiveRatio = ratio;
                positive = it;
            }
        }
    }
    if (negative != rows_.end()) {
        return negative;
    }
    return positive != rows_.end() ? positive : external;
}

void Solver::substitute(Symbol symbol, const Row& row) {
    for (auto& [basic, other] : rows_) {
        if (other.substitute(symbol, row) && isInfeasible(basic, other)) {
            infeasible_.push_back(basic);
        }
    }
    objective_.substitute(symbol, row);
    if (artificial_) {
        artificial_->substitute(symbol, row);
    }
}

bool Solver::isInfeasible(Symbol basic, const Row& row) {
    if (basic.isExternal() || nearZero(row.constant())) {
        return false;
    }
    return basic.isDummy() || row.constant() < 0.0;
}

} // namespace kit
