#pragma once
// A one-line label for texts of any length (a run's messages, which may carry a whole query
// or two long table names): it asks its layout for no more room than one character, so a
// long text never widens the window, and shows what does not fit cut with "…". The text
// itself stays whole; whoever sets it shows it whole elsewhere (the tool tip, a log).

#include <QLabel>

class TElidedLabel final : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as painted in the label's present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
