/*
 * Asks the desktop file manager to reveal the path, but only once the path exists; a missing path
 * logs a translated warning and returns false.
 */
#include "components/ShowInFinder.h"

#include "kit/ui/FileManager.h"
#include "support/Log.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace components {

bool showInFinder(const QString& path) {
    if (!QFileInfo::exists(path)) {
        Log::warning(
            QCoreApplication::translate("Localizable", "The file does not exist.").toStdString());
        return false;
    }
    return kit::FileManager::reveal(path);
}

} // namespace components
