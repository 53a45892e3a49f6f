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

QString TElidedLabel::Gap()
{
    return QStringLiteral("    ");
}

void TElidedLabel::setLines(int lines)
{
    m_lines = qMax(1, lines);
    updateGeometry();
    update();
}

QSize TElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return WithMargins(
        *this, QSize(metrics.averageCharWidth(), metrics.height() + (m_lines - 1) * metrics.lineSpacing()));
}

QSize TElidedLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return WithMargins(*this, QSize(metrics.horizontalAdvance(text()),
                                    metrics.height() + (m_lines - 1) * metrics.lineSpacing()));
}

QStringList TElidedLabel::ShownLines() const
{
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width() - 2 * margin();
    const QString whole = text();
    if (m_lines == 1 || metrics.horizontalAdvance(whole) <= width)
        return {metrics.elidedText(whole, Qt::ElideRight, width)};
    // As many parts on a line as fit; the last line takes what is left.
    QStringList lines;
    QString line;
    for (const QString &part : whole.split(Gap())) {
        if (line.isEmpty()) {
            line = part;
            continue;
        }
        const QString longer = line + Gap() + part;
        if (metrics.horizontalAdvance(longer) <= width || lines.size() == m_lines - 1) {
            line = longer;
        } else {
            lines << line;
            line = part;
        }
    }
    lines << line;
    for (QString &shown : lines)
        shown = metrics.elidedText(shown, Qt::ElideRight, width);
    return lines;
}

QString TElidedLabel::ShownText() const
{
    return ShownLines().join(QLatin1Char('\n'));
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (m_lines == 1) {
        style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                              ShownText(), foregroundRole());
        return;
    }
    const int spacing = fontMetrics().lineSpacing();
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    QRect line(area.left(), area.top(), area.width(), fontMetrics().height());
    for (const QString &shown : ShownLines()) {
        style()->drawItemText(&painter, line, horizontal | Qt::AlignTop | Qt::TextSingleLine, palette(),
                              isEnabled(), shown, foregroundRole());
        line.translate(0, spacing);
    }
}
