#pragma once
// A one-line label for texts of any length (a run's messages, which may carry a whole query
// or two long table names): it asks its layout for no more room than one character, so a
// long text never widens the window, and shows what does not fit cut with "…". The text
// itself stays whole; whoever sets it shows it whole elsewhere (the tool tip, a log).

#include <QLabel>

//
// A label given more than one line keeps that height whatever its text, and breaks a text too
// long for one line at its wide gaps (the four blanks between "Elapsed: …" and "Remaining: …"),
// so a progress line shows whole where one line would cut it; only what outgrows every line is
// cut.
class TElidedLabel final : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int lines READ Lines WRITE setLines)
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    int Lines() const { return m_lines; }
    void setLines(int lines);
    // The text as painted in the label's present width, line by line.
    QStringList ShownLines() const;
    // The same, the lines joined by line breaks.
    QString ShownText() const;
    // What separates the parts of a text that may go onto lines of their own.
    static QString Gap();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lines = 1;
};
