#pragma once

#include "kit/PosixError.h"

#include <expected>
#include <string>
#include <vector>

namespace kit {

using Bytes = std::vector<unsigned char>;

// Extended attributes of a file, following symbolic links. On Linux user
// attributes live in the "user." namespace, which is added to the name here.
std::expected<Bytes, PosixError> readExtendedAttribute(const std::string& name,
                                                       const std::string& path);
std::expected<void, PosixError> writeExtendedAttribute(const Bytes& value, const std::string& name,
                                                       const std::string& path);

} // namespace kit
