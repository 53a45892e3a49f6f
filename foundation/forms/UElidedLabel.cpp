#include "foundation/forms/UElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace {
QSize WithMargins(const QLabel &label, QSize size)
{
    const QMargins margins = label.contentsMargins();
    return size + QSize(margins.left() + margins.right() + 2 * label.margin(),
                        margins.top() + margins.bottom() + 2 * label.margin());
}
} // namespace

QSize TElidedLabel::minimumSizeHint() const
{
    return WithMargins(*this, QSize(fontMetrics().averageCharWidth(), fontMetrics().height()));
}

QSize TElidedLabel::sizeHint() const
{
    return WithMargins(*this, QSize(fontMetrics().horizontalAdvance(text()), fontMetrics().height()));
}

QString TElidedLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          ShownText(), foregroundRole());
}
