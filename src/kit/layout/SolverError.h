#pragma once

#include <string>

namespace kit {

// Why the solver refused an operation. The solver is left as it was before the
// call, so the caller can log the error and go on laying out.
struct SolverError {
    enum class Kind {
        // A required constraint contradicts the required ones already there.
        UnsatisfiableConstraint,
        DuplicateConstraint,
        UnknownConstraint,
        DuplicateEditVariable,
        UnknownEditVariable,
        // An edit variable must be breakable: a required one could not follow
        // a suggested value that contradicts the required constraints.
        RequiredEditVariable,
        // NaN or infinity in a coefficient, a constant or a suggested value,
        // which would poison every row it reached.
        NonFiniteValue,
        // The tableau is not in the state the algorithm promises; a bug here.
        InternalFailure,
    };

    Kind kind;
    // The constraint or variable concerned, as text for the log.
    std::string subject;

    std::string description() const;
};

} // namespace kit
