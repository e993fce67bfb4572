/*
 * Hashes a handle by the address of its shared value, so that copies of one variable hash alike,
 * as sameAs requires.
 */
#include "kit/layout/Variable.h"

#include <functional>

namespace kit {

Variable::Variable(std::string name) : data_(std::make_shared<Data>(Data{std::move(name)})) {}

std::size_t Variable::Hash::operator()(const Variable& variable) const {
    return std::hash<const void*>{}(variable.data_.get());
}

} // namespace kit
