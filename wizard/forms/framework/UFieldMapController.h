#pragma once
// The column-mapping part of the destination page: one grid row per source column with
// whether it is copied, its name, the destination field it goes to, a date or number format
// and a NULLIF text. The view owns the grid and checks the person's mapping; the controller
// copies the grid into the source's column selection and the destination's field list and
// back. The destination kinds fill the rows and the destination choices; set destinations
// map their columns per item and have the null controller.
//
// The NULLIF cell starts empty and only the person's own text goes into the model: a
// source value that reads "NULL" is a text like any other unless the person says otherwise.

#include "wizard/forms/framework/UDataConvertController.h"
#include "wizard/forms/framework/UUIPackage.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QAbstractButton;
class QCheckBox;
class QTableWidget;
class QTableWidgetItem;
class TDestOptions;
class TSourceOptions;

class TFieldMapUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UFieldMapController, TFieldMapUIPackage)
public:
    void Bind(QWidget *form) override;
    // nullptr on a page without it: mapping is then always on.
    QCheckBox *cbMapColumns = nullptr;
    QTableWidget *grdFields = nullptr;
    QAbstractButton *btnSelectAll = nullptr;
    QAbstractButton *btnSelectNone = nullptr;
    // False for a form whose map has no NULLIF text (the "Map Fields" dialog): the view then
    // hides the column and gives its room to the others, whatever the product offers.
    bool OffersNullIf = true;
};

class TFieldMapView : public TDataConvertView
{
    QM_OBJECT(UFieldMapController, TFieldMapView)
public:
    enum TColumn
    {
        IncludeColumn = 0,
        SourceColumn = 1,
        DestColumn = 2,
        FormatColumn = 3,
        NullIfColumn = 4
    };

    // showNullIf false hides the NULLIF column and gives its room to the name columns.
    TFieldMapView(const TFieldMapUIPackage &package, bool showNullIf);
    ~TFieldMapView() override;

    // The mapping is on (or there is no switch), a row is checked, every checked row has a
    // destination and no two checked rows share one; else the message, the culprit focused.
    bool Validate() override;
    virtual void FormatsChanged() {}
    virtual QString GetDestFieldName(int row) const = 0;
    virtual void SetDestFieldName(int row, const QString &name) = 0;
    virtual bool GetRowFlag(int row) const { return false; }
    virtual void SetRowFlag(int row, bool flag) {}
    // The destination cell's editor is a list of these; none leaves it a text cell.
    virtual QStringList DestFieldChoices() const { return {}; }
    // The person picked an entry of that list for the row (after the cell took it).
    virtual void DestFieldPicked(int row, const QString &name) {}

    int RowCount() const;
    // New rows are unchecked and empty.
    void SetRowCount(int count);
    bool IsRowChecked(int row) const;
    void SetRowChecked(int row, bool checked);
    QString GetSourceName(int row) const;
    void SetSourceName(int row, const QString &name);
    QString GetFormat(int row) const;
    void SetFormat(int row, const QString &format);
    QString GetNullIf(int row) const;
    void SetNullIf(int row, const QString &text);
    // Destination field, format and NULLIF text.
    void ClearRow(int row);
    QList<int> CheckedRows() const;
    // True when the page has no switch.
    bool GetMapColumns() const;
    void SetMapColumns(bool mapColumns);
    // No formats hide the format column; else they are its choices.
    void SetFormatList(const QStringList &formats);
    const QStringList &FormatList() const { return m_formats; }
    // Selects the row and scrolls it into view.
    void FocusRow(int row);

    QCheckBox *MapColumns = nullptr;
    QTableWidget *Grid = nullptr;
    QAbstractButton *SelectAllButton = nullptr;
    QAbstractButton *SelectNoneButton = nullptr;

protected:
    // The cell, made when the row has none yet.
    QTableWidgetItem *CellItem(int row, int column) const;
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString &text);

private:
    void CheckAll(bool checked);
    void ShowGrid(bool visible);
    void Widen(int column, int by);

    QStringList m_formats;
    // Owned by the grid.
    QPointer<QStyledItemDelegate> m_delegate;
};

class TFieldMapController : public TDataConvertController
{
    QM_OBJECT(UFieldMapController, TFieldMapController)
public:
    void SetSourceOptions(TSourceOptions *sourceOptions) { m_sourceOptions = sourceOptions; }
    // Refreshes the format list when the destination offers formats.
    virtual void SetDestOptions(TDestOptions *destOptions);
    virtual void SourceChanged() = 0;
    virtual void DestChanged() = 0;
    // The format the destination's matcher proposes for the field from the source's sample
    // values of the row's column; empty for a field that takes none.
    virtual QString MatchDateFormat(const QString &fieldName, int row);
    // The rows from the source; the mapping text, when given, is the one about to be shown.
    // The destination kinds fill them; a controller without a grid has nothing to fill.
    virtual void FillSourceFields(const QString &mappingText) {}
    virtual void FillDestFields() {}

    // Page into the models: the checked rows become the selected columns and the fields,
    // in row order. With the mapping switched off, or without a view, the models keep
    // their lists.
    void DoSaveSessionOptions() override;
    // Models into the page: rows from the source, each checked and mapped as stored.
    void DoLoadSessionOptions() override;

    // "." ":" and "\" become "_".
    static QString CleanFieldName(const QString &name);
    // One entry per row: include;source;destination;format;flag, booleans "-1"/"0", "|"-joined.
    QString GetMappingText() const;
    // The rows as the text gives them; an entry of fewer than three parts raises.
    void SetMappingText(const QString &text);
    void ApplyMatchedFormat(const QString &fieldName, int row);
    void RefreshFormatList();

    TSourceOptions *SourceOptions() const { return m_sourceOptions; }
    TDestOptions *DestOptions() const { return m_destOptions; }
    TFieldMapView *FieldMapView() const { return m_fieldMapView; }

protected:
    void StoreDestOptions(TDestOptions *destOptions) { m_destOptions = destOptions; }
    // The subclass's BindUIPackage hands its view over here, and to SetView.
    void SetFieldMapView(TFieldMapView *view) { m_fieldMapView = view; }

private:
    TSourceOptions *m_sourceOptions = nullptr;
    TDestOptions *m_destOptions = nullptr;
    TFieldMapView *m_fieldMapView = nullptr;
};

// Set destinations map their columns per item, not on a page.
class TNullFieldMapController final : public TFieldMapController
{
    QM_OBJECT(UFieldMapController, TNullFieldMapController)
public:
    void DoSaveSessionOptions() override {}
    void DoLoadSessionOptions() override {}
    void FillSourceFields(const QString &) override {}
    void FillDestFields() override {}
    void SourceChanged() override {}
    void DestChanged() override {}
};
