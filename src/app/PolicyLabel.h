#pragma once

#include "kit/ui/View.h"

#include <QString>

class QLabel;

// The small print at the bottom of the window: one centred line of rich text
// whose links open in the default browser. A view of its own so that it fades
// out with the rest of the window's controls.
class PolicyLabel : public kit::View {
    Q_OBJECT

public:
    explicit PolicyLabel(QWidget* parent = nullptr);

    // Rich text (see ViewController::policyText()).
    QString text() const;
    void setText(const QString& text);

    // Puts the insertion point after the text, so that no text is selected
    // and a click on a name follows its link.
    void deselect();

    QLabel& label() const { return *label_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label_;
};
