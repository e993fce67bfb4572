#include "components/ButtonAccessibility.h"

#include "components/Button.h"

namespace components {

namespace {

QAccessibleInterface* accessibilityFor(const QString&, QObject* object) {
    if (auto* button = qobject_cast<Button*>(object)) {
        return new ButtonAccessibility(button);
    }
    return nullptr;
}

} // namespace

ButtonAccessibility::ButtonAccessibility(Button* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

void ButtonAccessibility::install() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibilityFor);
        return true;
    }();
    (void)installed;
}

Button* ButtonAccessibility::button() const {
    return static_cast<Button*>(widget());
}

QString ButtonAccessibility::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return button()->title();
    }
    return QAccessibleWidget::text(kind);
}

QStringList ButtonAccessibility::actionNames() const {
    return QAccessibleWidget::actionNames() << pressAction();
}

void ButtonAccessibility::doAction(const QString& action) {
    if (action == pressAction()) {
        button()->performClick();
        return;
    }
    QAccessibleWidget::doAction(action);
}

} // namespace components
