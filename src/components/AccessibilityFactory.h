#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

namespace components {

// Gives every widget of the class (subclasses included) the accessibility
// interface Interface, made from the widget; installs the factory once.
template <typename Widget, typename Interface> void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* widget = qobject_cast<Widget*>(object)) {
                return new Interface(widget);
            }
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}

} // namespace components
