#include "kit/platform/Trash.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <system_error>

namespace kit {

std::optional<std::filesystem::path> Trash::moveItem(const std::filesystem::path& item) {
    QString location;
    if (!QFile::moveToTrash(QString::fromStdString(item.string()), &location)) {
        return std::nullopt;
    }
    if (!QFileInfo(location).isRelative()) {
        return std::filesystem::path(location.toStdString());
    }
    // When no Trash folder can be made (a file in its place, a read-only data
    // folder) Qt 6.4 still reports success, having moved the item into "files"
    // under the current directory and its record into "info". That is no Trash:
    // the item goes back where it was, and the move counts as failed.
    const std::filesystem::path stray = location.toStdString();
    std::error_code error;
    std::filesystem::rename(stray, item, error);
    const auto folder = stray.parent_path();
    const auto record = folder.parent_path() / "info" / (stray.filename().string() + ".trashinfo");
    std::filesystem::remove(record, error);
    std::filesystem::remove(folder, error);
    std::filesystem::remove(record.parent_path(), error);
    return std::nullopt;
}

} // namespace kit
