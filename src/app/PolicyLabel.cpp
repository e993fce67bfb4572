#include "PolicyLabel.h"

#include "components/KeyboardLinks.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTextDocument>
#include <QUrl>

PolicyLabel::PolicyLabel(QWidget* parent) : kit::View(parent), label_(new QLabel(this)) {
    label_->setTextFormat(Qt::RichText);
    label_->setAlignment(Qt::AlignCenter);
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
    updateGeometry();
    invalidateIntrinsicContentSize();
}

void PolicyLabel::deselect() {
    QTextDocument document;
    document.setHtml(label_->text());
    label_->setSelection(static_cast<int>(document.toPlainText().size()), 0);
}

QSize PolicyLabel::sizeHint() const {
    return label_->sizeHint();
}

void PolicyLabel::resizeEvent(QResizeEvent* event) {
    kit::View::resizeEvent(event);
    label_->setGeometry(rect());
}
