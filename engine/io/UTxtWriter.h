#pragma once
// Delimited text: one line per row, values between quote characters, an optional header
// line of the field names. The bad-row file is written with it.

#include "engine/io/UFlatFileWriter.h"

class TTxtWriter final : public TFlatFileWriter
{
    QM_OBJECT(UTxtWriter, TTxtWriter)
public:
    void BeforeWork() override;
    void BeginRow() override { m_currentLine.clear(); }
    void SetValue(int index, const QString &value) override;
    // A NULL is nothing between the delimiters, without quotes, so that it differs from an
    // empty text.
    void SetCell(int index, const QString &value, TCellKind kind) override;
    void Write() override;

    void SetDelimiter(const QString &delimiter) { m_delimiter = delimiter; }
    void SetQuote(QChar quote) { m_quote = QString(quote); }
    void SetWriteHeader(bool on) { m_writeHeader = on; }
    void SetTrailingDelimiter(bool on) { m_trailingDelimiter = on; }
    void SetQuoteAllValues(bool on) { m_quoteAllValues = on; }
    void SetFlattenLineBreaks(bool on) { m_flattenLineBreaks = on; }
    const QString &Delimiter() const { return m_delimiter; }
    const QString &Quote() const { return m_quote; }
    bool WriteHeader() const { return m_writeHeader; }
    const QString &CurrentLine() const { return m_currentLine; }

    QString HeaderLine() const;

private:
    QString Escaped(const QString &value) const;

    QString m_currentLine;
    QString m_delimiter = QStringLiteral(",");
    QString m_quote = QStringLiteral("\"");
    bool m_writeHeader = false;
    bool m_trailingDelimiter = false;
    bool m_quoteAllValues = true;
    bool m_flattenLineBreaks = true;
};
