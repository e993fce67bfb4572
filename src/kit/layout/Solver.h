#pragma once

#include "kit/layout/Constraint.h"
#include "kit/layout/Objective.h"
#include "kit/layout/Row.h"
#include "kit/layout/SolverError.h"
#include "kit/layout/Strength.h"
#include "kit/layout/Variable.h"

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kit {

// An incremental solver for linear equalities and inequalities with
// priorities, after the Cassowary algorithm (Badros, Borning and Stuckey): a
// simplex tableau kept optimal as constraints come and go, so that adding or
// removing one constraint, or moving one value, costs a few pivots instead of
// a fresh solve.
//
// Required constraints (priority 1000) hold exactly or are refused; the rest
// are met as well as their priorities allow, a higher priority winning over
// any number of lower ones (see PriorityWeight). Every refusal is a returned
// error that leaves the solver as it was.
//
// Values reach the variables only through updateVariables(), so a caller can
// make many changes and publish the result once.
class Solver {
public:
    Solver() = default;
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    std::expected<void, SolverError> addConstraint(const Constraint& constraint);
    std::expected<void, SolverError> removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;

    // Gives the constraint a new constant (the number on the right, see
    // Constraint). For a breakable constraint in the solver this is the cheap
    // path of the algorithm: shift the rows, then re-optimise the dual. A
    // required one is taken out and put back, so that a constant that would
    // contradict the other required constraints is refused and the old one
    // kept. A constraint the solver does not hold just takes the new value.
    std::expected<void, SolverError> setConstant(const Constraint& constraint, double constant);

    // An edit variable is one whose value the caller keeps suggesting (a
    // dragged edge, an animated size): it is held to the last suggested value
    // with the given, breakable, strength.
    std::expected<void, SolverError> addEditVariable(const Variable& variable, Strength strength);
    std::expected<void, SolverError> removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    std::expected<void, SolverError> suggestValue(const Variable& variable, double value);

    // Writes the current solution into every variable the solver knows.
    void updateVariables();

private:
    // How a constraint is found again in the tableau: its marker symbol (a
    // slack, a dummy or the first error) appears in no other constraint, and
    // the other symbol is the second error of a breakable one. The marker's
    // coefficient in the constraint's original row says how a change of the
    // constant moves the rows that contain the marker.
    struct Tag {
        Symbol marker;
        Symbol other;
        double markerCoefficient = 1.0;
    };
    using RowMap = std::map<Symbol, Row>;

    Symbol newSymbol(Symbol::Kind kind);
    Symbol symbolFor(const Variable& variable);
    Row createRow(const Constraint& constraint, Tag& tag);
    static Symbol chooseSubject(const Row& row, const Tag& tag);
    static Symbol anyPivotableSymbol(const Row& row);
    std::expected<bool, SolverError> addWithArtificialVariable(const Row& row);
    void removeMarkerEffects(Symbol marker, Strength strength);
    bool eliminate(Symbol marker);
    void shiftConstant(const Tag& tag, double delta);

    std::expected<void, SolverError> optimize(Objective& objective);
    std::expected<void, SolverError> dualOptimize();
    Symbol enteringSymbol(const Objective& objective) const;
    Symbol dualEnteringSymbol(const Row& row, double direction) const;
    RowMap::iterator leavingRow(Symbol entering);
    RowMap::iterator markerLeavingRow(Symbol marker);
    void substitute(Symbol symbol, const Row& row);
    static bool isInfeasible(Symbol basic, const Row& row);

    std::uint64_t nextId_ = 1;
    RowMap rows_;
    Objective objective_;
    // Only while a constraint without a subject is being added.
    std::optional<Objective> artificial_;
    std::vector<Symbol> infeasible_;
    std::unordered_map<Constraint, Tag, Constraint::Hash> constraints_;
    std::unordered_map<Variable, Symbol, Variable::Hash, Variable::Same> variables_;
    std::unordered_map<Variable, Constraint, Variable::Hash, Variable::Same> edits_;
};

} // namespace kit
