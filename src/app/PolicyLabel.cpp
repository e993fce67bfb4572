/*
 * Wraps a rich-text QLabel in a view that reports its own size. Each measurement lays the same
 * HTML out in a throwaway QTextDocument with the label's font and direction. textSize results are
 * cached by width until the text, the font or the direction changes. The label fills the view on
 * every resize, and a change of width invalidates the intrinsic size because wrapping may change
 * the height.
 */
#include "PolicyLabel.h"

#include "components/KeyboardLinks.h"

#include <QDesktopServices>
#include <QLabel>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <cmath>
#include <optional>

namespace {

// The text as the label lays it out, at a width (none: on one line).
void layOut(QTextDocument& document, const QLabel& label, std::optional<double> width) {
    // The label's font and a zero margin make the document measure what the label draws.
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setTextDirection(label.layoutDirection());
    option.setWrapMode(width ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setHtml(label.text());
    // A text width of -1 lays the text out unwrapped, which gives the one-line width.
    document.setTextWidth(width.value_or(-1));
}

} // namespace

PolicyLabel::PolicyLabel(QWidget* parent) : kit::View(parent), label_(new QLabel(this)) {
    label_->setTextFormat(Qt::RichText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    components::makeLinksReachableByKeyboard(*label_);
    label_->setCursor(Qt::ArrowCursor);
    // Opened here rather than by the label, so that every link goes through
    // the desktop's handler for its scheme.
    connect(label_, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
}

QString PolicyLabel::text() const {
    return label_->text();
}

void PolicyLabel::setText(const QString& text) {
    label_->setText(text);
    // New text makes every cached width stale.
    measuredSizes_.clear();
    updateGeometry();
    invalidateIntrinsicContentSize();
}

void PolicyLabel::deselect() {
    QTextDocument document;
    document.setHtml(label_->text());
    // A zero-length selection at the plain-text length puts the caret after the last character;
    // the markup is parsed first because its length differs from the visible text's.
    label_->setSelection(static_cast<int>(document.toPlainText().size()), 0);
}

QSizeF PolicyLabel::textSize(double width) const {
    // The cache is keyed by width alone, so a font change must empty it before it is read.
    if (measuredFont_ != label_->font()) {
        measuredSizes_.clear();
        measuredFont_ = label_->font();
    }
    return measuredSizes_.sizeAt(width, [this](double width) { return measureText(width); });
}

QSizeF PolicyLabel::measureText(double width) const {
    QTextDocument document;
    layOut(document, *label_, width > 0 ? std::optional(width) : std::nullopt);
    const QSizeF size = document.size();
    // With a width, the result is the widest line, capped at that width: a 300-wide line measured
    // at width 500 reports 300.
    return {width > 0 ? std::min(document.idealWidth(), width) : size.width(), size.height()};
}

int PolicyLabel::lineCount(double width) const {
    QTextDocument document;
    layOut(document, *label_, width > 0 ? std::optional(width) : std::nullopt);
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block without a layout counts no lines.
        lines += block.layout() != nullptr ? block.layout()->lineCount() : 0;
    }
    return lines;
}

kit::IntrinsicSize PolicyLabel::intrinsicContentSize() const {
    const double oneLine = std::ceil(textSize(0).width());
    // Before the first layout the view's width is zero, so the height is taken at the one-line
    // width.
    const double laidOutWidth = width() > 0 ? width() : oneLine;
    return {oneLine, std::ceil(textSize(laidOutWidth).height())};
}

QSize PolicyLabel::sizeHint() const {
    const kit::IntrinsicSize size = intrinsicContentSize();
    // A missing dimension becomes zero; the fractions were already rounded up.
    return {static_cast<int>(size.width.value_or(0)), static_cast<int>(size.height.value_or(0))};
}

void PolicyLabel::resizeEvent(QResizeEvent* event) {
    kit::View::resizeEvent(event);
    label_->setGeometry(rect());
    if (event->oldSize().width() != event->size().width()) {
        // Another width may take another number of lines.
        invalidateIntrinsicContentSize();
    }
}

void PolicyLabel::changeEvent(QEvent* event) {
    kit::View::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        measuredSizes_.clear();
        invalidateIntrinsicContentSize();
    }
}
