#include "components/MenuLocalization.h"

#include "support/StringTables.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace components {

void localizeStringsWithTableName(QMenuBar& menuBar, const std::optional<QString>& tableName,
                                  const support::StringTables& tables) {
    for (QAction* item : menuBar.actions()) {
        localizeStringsWithTableName(*item, tableName, tables);
    }
}

void localizeStringsWithTableName(QMenu& menu, const std::optional<QString>& tableName,
                                  const support::StringTables& tables) {
    menu.setTitle(tables.string(menu.title(), tableName));
    for (QAction* item : menu.actions()) {
        localizeStringsWithTableName(*item, tableName, tables);
    }
}

void localizeStringsWithTableName(QAction& item, const std::optional<QString>& tableName,
                                  const support::StringTables& tables) {
    if (item.isSeparator()) {
        return;
    }
    // An item that opens a submenu shares its title with that menu: translated
    // once, or a translation could be taken for a key and translated again.
    if (QMenu* submenu = item.menu()) {
        localizeStringsWithTableName(*submenu, tableName, tables);
        return;
    }
    item.setText(tables.string(item.text(), tableName));
}

} // namespace components
