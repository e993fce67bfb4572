#pragma once

#include <QAccessibleWidget>

namespace components {

class ProgressBar;

// What assistive technologies are told of a ProgressBar: a progress bar whose
// value is the progress it shows, from 0 to its maximum, and whose every
// change they are told of.
class ProgressBarAccessibility : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessibility(ProgressBar* bar);

    // Makes every ProgressBar answer with this; once per process is enough.
    static void install();
    // Tells assistive technologies of the value the bar shows now.
    static void progressDidChange(ProgressBar& bar);

    // The value as a percentage of the maximum, as a person reads the bar.
    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    // The bar follows the installation; nobody else moves it.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    ProgressBar* bar() const;
};

} // namespace components
