/*
 * Turns the string tables' language into a layout direction through QLocale and sets it for the
 * whole application, so widgets made afterwards inherit it.
 */
#include "InterfaceDirection.h"

#include "support/StringTables.h"

#include <QGuiApplication>
#include <QLocale>

Qt::LayoutDirection interfaceDirection(const QString& language) {
    return QLocale(language).textDirection() == Qt::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
}

void applyInterfaceDirection() {
    QGuiApplication::setLayoutDirection(
        interfaceDirection(support::StringTables::main().language()));
}
