#pragma once

#include <QString>

namespace components {

// Reveals the file at the path in the desktop's file manager, selected.
// Whether the file manager was asked and agreed; a missing file is logged
// as a warning and answered with false.
bool showInFinder(const QString& path);

} // namespace components
