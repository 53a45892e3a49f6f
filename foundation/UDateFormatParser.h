#pragma once
// Turns date texts into dates for a target database: detects the mask of a value or of a
// sample column, maps canonical masks to the database's own syntax, prepares values before
// they are written and parses a text with a known mask. The base class knows no database;
// one subclass per database kind overrides the virtual operations.

#include "foundation/UObject.h"
#include "foundation/USQLTimeStamp.h"
#include "foundation/UStringList.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class QRegularExpressionMatch;
class TDateFormatDetector;
struct TDateFormatRow;
class TDateLocaleTranslator;

class TDateFormatParser : public TObject
{
    QM_OBJECT(UDateFormatParser, TDateFormatParser)
public:
    // Only the parts; Init must follow once the object is complete. Create does both.
    TDateFormatParser();
    ~TDateFormatParser() override;

    // The second construction phase: runs the virtual operations a constructor could not
    // reach in a subclass (the layout tables, which ToDBFormat fills, follow when first
    // needed). Runs once; later calls do nothing.
    void Init();

    template <typename T = TDateFormatParser> static std::unique_ptr<T> Create()
    {
        auto parser = std::make_unique<T>();
        parser->Init();
        return parser;
    }
    // The registered class of that qualified name, which must be a TDateFormatParser.
    static std::unique_ptr<TDateFormatParser> CreateByClassName(const QString &qualifiedName);

    void ResetTranslationCache();
    QString GetDefaultDBFormat() const;
    // Canonical mask or "Cannot Detect"; forgets which masks needed translation.
    QString DetectFormat(const QString &text);
    // The last non-empty cell of the column decides; "CANNOT DETECT" when the column is
    // missing, "Cannot Detect" when that cell is undetectable.
    QString DetectColumnFormat(const std::vector<TStringList> &rows, int columnIndex);
    // The database mask of the column; the default database mask when nothing is detected.
    QString DetectColumnDBFormat(const std::vector<TStringList> &rows, int columnIndex);
    QString MaskToDBFormat(const QString &mask) const;
    QString PrepareValue(const QString &value, const QString &mask);
    // True when PrepareValue gives back every value as it is under mask (neither detected per
    // record, nor special, nor a spreadsheet serial, and this parser normalizes nothing), so a
    // caller writing many values of one mask may leave it out.
    bool KeepsValues(const QString &mask);
    // True when PrepareValue gives back every fixed date text (digits, signs, "-", ":", "."
    // and one blank: the texts of typed date values) as it is under mask, so that a typed
    // value may be bound as the value its text would have been parsed to.
    bool KeepsFixedTexts(const QString &mask);

    // Raise EConvertError when the text does not match the mask, the mask is unknown, or
    // the parts give no valid date or time. ParseTimeStamp keeps fractions to nanoseconds;
    // ParseDateTime is the same value to the millisecond, local time.
    TSQLTimeStamp ParseTimeStamp(const QString &text, const QString &mask);
    QDateTime ParseDateTime(const QString &text, const QString &mask);

    virtual QString ToDBFormat(const QString &mask) const;
    virtual QString DetectDBFormat(const QString &text);
    // fieldType is the data-access field type (TFieldType) of the target column.
    virtual QString GetConvertExpression(const QString &mask, int fieldType) const;

    // "Auto Detect", then every database mask in table order: the choices of format columns.
    const TStringList &GetFormatList() const;
    const TDateFormatDetector &GetDetector() const { return *Detector; }
    const TDateLocaleTranslator &GetTranslator() const { return *Translator; }

    static QString AutoDetect() { return QStringLiteral("Auto Detect"); }
    static QString DetectPerRecord() { return QStringLiteral("detect per record"); }

protected:
    virtual void InitSpecialFormats() {}
    virtual void AdjustSpecialValue() {}
    virtual void NormalizeValue() {}
    // True when NormalizeValue may change a value: a subclass that overrides NormalizeValue
    // overrides this too, or KeepsValues would let its values pass unnormalized.
    virtual bool NormalizesValues() const { return false; }
    // True when NormalizeValue may change a fixed date text under the canonical mask.
    virtual bool NormalizesFixedTexts(const QString &resolvedMask) const { return NormalizesValues(); }

    // Act on CurrentValue, by ResolvedMask; for subclasses' NormalizeValue.
    void StripIsoDateWrapper();
    void TranslateAmPm();
    void TranslateMonthNames();

    // The value most recently given to PrepareValue, its mask and the canonical mask used.
    QString GivenMask;
    QString ResolvedMask;
    QString CurrentValue;
    // Canonical masks whose values AdjustSpecialValue rewrites.
    std::unique_ptr<TStringList> SpecialMasks;

private:
    struct TDateParts;

    void ConvertSerialNumber();
    // The parts a value's mask groups captured, read by the names of their pieces.
    TDateParts ReadDateParts(const TDateFormatRow &format, const QRegularExpressionMatch &match,
                             const QString &text, const QString &mask);
    // The value the parts give; refuses a date or time that does not exist.
    static TSQLTimeStamp PartsToTimeStamp(const TDateParts &parts, const QString &text, const QString &mask);
    // The canonical mask of a given mask; remembered, since every date cell of a run asks.
    const QString &ResolveMask(const QString &mask);

    void FillTables() const;

    bool m_initialized = false;
    mutable bool m_tablesFilled = false;
    // Expression piece to placeholder name, canonical mask to expression, database mask to
    // canonical mask.
    std::unique_ptr<TStringList> PieceNames;
    std::unique_ptr<TStringList> MaskExpressions;
    std::unique_ptr<TStringList> DBMasks;
    std::unique_ptr<TStringList> GroupPieces;
    // Masks already known to need translation, until the next reset.
    std::unique_ptr<TStringList> MonthMasks;
    std::unique_ptr<TStringList> AmPmMasks;
    std::unique_ptr<TDateFormatDetector> Detector;
    std::unique_ptr<TDateLocaleTranslator> Translator;
    std::unique_ptr<TStringList> FormatList;
    QHash<QString, QString> m_resolvedMasks;
};
