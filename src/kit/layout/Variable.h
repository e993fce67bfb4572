#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kit {

class Solver;

// An unknown of the layout: a handle to one shared value, so that the copies an
// anchor, a constraint and the solver hold all name the same unknown. Two
// handles are the same variable only when they share that value; comparing
// them with == makes a constraint instead (see Constraint), which is why
// identity has its own name here.
class Variable {
public:
    explicit Variable(std::string name = {});

    const std::string& name() const { return data_->name; }
    // The value the solver found the last time it published its results.
    double value() const { return data_->value; }

    bool sameAs(const Variable& other) const { return data_ == other.data_; }

    struct Hash {
        std::size_t operator()(const Variable& variable) const;
    };
    struct Same {
        bool operator()(const Variable& a, const Variable& b) const { return a.sameAs(b); }
    };

private:
    friend class Solver;

    struct Data {
        std::string name;
        double value = 0.0;
    };

    void setValue(double value) const { data_->value = value; }

    std::shared_ptr<Data> data_;
};

} // namespace kit
