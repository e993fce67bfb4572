#pragma once

#include "kit/ui/TextSizeCache.h"
#include "kit/ui/View.h"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <utility>
#include <vector>

class QLabel;

// The small print at the bottom of the window: centred rich text whose links
// open in the default browser, on one line where the window's width allows and
// wrapped onto more where a translation is longer. A view of its own so that
// it fades out with the rest of the window's controls.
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

    // The size the text needs at the given width: as wide as its longest line,
    // as high as its lines.
    QSizeF textSize(double width) const;
    // As many lines as the text runs onto at the given width.
    int lineCount(double width) const;

    // As wide as the text on one line, as high as the text runs at the width
    // the layout gave it: squeezed narrower, it grows a line.
    kit::IntrinsicSize intrinsicContentSize() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSizeF measureText(double width) const;

    QLabel* label_;
    // textSize() by width, for the text and font they were measured in: one
    // layout pass asks for the same sizes several times, and each answer
    // parses and lays out the rich text.
    mutable kit::TextSizeCache measuredSizes_;
    mutable QFont measuredFont_;
};
