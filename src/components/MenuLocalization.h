#pragma once

#include "support/StringTables.h"

#include <QString>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

namespace components {

// Translates the titles of a menu tree in place, depth first: a menu's title, then
// each of its items, an item's title before its submenu. The titles the menus are
// built with are the keys of the main bundle's string table (none: the default
// table); a title without a translation stays as it is. Menus and items added
// afterwards are not translated.
void localizeStringsWithTableName(
    QMenuBar& menuBar, const std::optional<QString>& tableName,
    const support::StringTables& tables = support::StringTables::main());
void localizeStringsWithTableName(
    QMenu& menu, const std::optional<QString>& tableName,
    const support::StringTables& tables = support::StringTables::main());
void localizeStringsWithTableName(
    QAction& item, const std::optional<QString>& tableName,
    const support::StringTables& tables = support::StringTables::main());

} // namespace components
