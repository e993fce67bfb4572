/*
 * Tells assistive technologies about a ProgressBar as a progress bar with a value interface. Every
 * value it reports comes from shownProgress() and shownMaximum(), so what is read out matches what
 * the bar draws. ProgressBar::setProgress calls progressDidChange() only when the shown progress
 * actually moves.
 */
#include "components/ProgressBarAccessibility.h"

#include "components/AccessibilityFactory.h"
#include "components/ProgressBar.h"
#include "support/NumberFormat.h"
#include "support/StringTables.h"

#include <cmath>

namespace components {

ProgressBarAccessibility::ProgressBarAccessibility(ProgressBar* bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

void ProgressBarAccessibility::install() {
    installAccessibility<ProgressBar, ProgressBarAccessibility>();
}

void ProgressBarAccessibility::progressDidChange(ProgressBar& bar) {
    // With no assistive technology listening, no event is built, so a bar that updates often costs
    // nothing extra.
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleValueChangeEvent changed(&bar, bar.shownProgress());
    QAccessible::updateAccessibility(&changed);
}

ProgressBar* ProgressBarAccessibility::bar() const {
    return static_cast<ProgressBar*>(widget());
}

QString ProgressBarAccessibility::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Value) {
        return QAccessibleWidget::text(kind);
    }
    // For example, a maximum of 100 and a progress of 37.5 give a fraction of 0.375, which
    // truncates to 37. A maximum of 0 gives 0 instead of a division by zero.
    const double maximum = bar()->shownMaximum();
    const double fraction = maximum > 0.0 ? bar()->shownProgress() / maximum : 0.0;
    // Read out as the status line writes it, in the interface language.
    return support::percentText(static_cast<long long>(std::trunc(fraction * 100.0)),
                                support::StringTables::main().locale());
}

void* ProgressBarAccessibility::interface_cast(QAccessible::InterfaceType type) {
    // The value interface is this object itself, because the class inherits
    // QAccessibleValueInterface.
    if (type == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QVariant ProgressBarAccessibility::currentValue() const {
    return bar()->shownProgress();
}

QVariant ProgressBarAccessibility::maximumValue() const {
    return bar()->shownMaximum();
}

// This matches shownProgress(), which never reports below 0.
QVariant ProgressBarAccessibility::minimumValue() const {
    return 0.0;
}

QVariant ProgressBarAccessibility::minimumStepSize() const {
    return 0.0;
}

} // namespace components
