/*
 * Turns a SolverError into one line for the log: the fixed reason for its kind, followed by the
 * subject when one is given.
 */
#include "kit/layout/SolverError.h"

namespace kit {

namespace {

const char* reason(SolverError::Kind kind) {
    switch (kind) {
    case SolverError::Kind::UnsatisfiableConstraint:
        return "required constraint cannot be satisfied";
    case SolverError::Kind::DuplicateConstraint:
        return "constraint is already in the solver";
    case SolverError::Kind::UnknownConstraint:
        return "constraint is not in the solver";
    case SolverError::Kind::DuplicateEditVariable:
        return "variable is already being edited";
    case SolverError::Kind::UnknownEditVariable:
        return "variable is not being edited";
    case SolverError::Kind::RequiredEditVariable:
        return "an edit variable cannot be required";
    case SolverError::Kind::NonFiniteValue:
        return "value is not a finite number";
    case SolverError::Kind::InternalFailure:
        return "internal solver failure";
    }
    // Reached only for a value outside the listed kinds, such as one cast from an integer, since
    // the switch returns for every named kind.
    return "unknown solver error";
}

} // namespace

std::string SolverError::description() const {
    // An empty subject gives the reason alone; otherwise reason, colon, subject, as "constraint is
    // not in the solver: width".
    return subject.empty() ? reason(kind) : std::string(reason(kind)) + ": " + subject;
}

} // namespace kit
