#pragma once
// The rows of the SQL window's query for its grid: fetched from the query in blocks as the
// grid scrolls, so a large result opens at once. Edits, new rows and deleted rows are kept
// here (cached) until ApplyUpdates writes them to the table the query reads, all in one
// transaction; a failure writes nothing and keeps the cache.

#include "platform/dac/UDacGridModel.h"
#include "platform/dac/UDacTypes.h"

#include <QStringList>
#include <vector>

class TDacConnection;
class TDBHelper;

class TSqlResultModel : public TDacGridModel
{
    Q_OBJECT

public:
    explicit TSqlResultModel(QObject *parent = nullptr);

    // The query must be open and is not owned; nullptr empties the model. `updatingTable` is
    // the table edits go to as the statement names it; empty keeps the rows read-only.
    void SetQuery(TDacQuery *query, const QString &updatingTable = QString(), int blockSize = 100);
    const QString &UpdatingTable() const { return m_updatingTable; }
    bool Editable() const { return !m_updatingTable.isEmpty(); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An empty text makes the cell NULL.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void FetchAll();
    // Rows the query has still to give, whether or not its connection is free to read them
    // now (canFetchMore says no while the connection is at work on a statement).
    bool RowsPending() const;

    TFieldType FieldType(int column) const;

    int InsertRow();
    void DeleteRow(int row);
    bool HasChanges() const;
    void CancelUpdates();
    // Raises EDatabaseError naming the row that failed; a row to change or delete must be
    // found exactly once by its original values. Column names are quoted by the dialect as
    // the names the database reported.
    void ApplyUpdates(TDacConnection &connection, const TDBHelper &dialect);

protected:
    void QueryChanged() override;
    // New rows stay last, below every row read.
    int FetchPosition() const override;
    void RowsFetched(int first, int count) override;

private:
    // The cell's one short line: at most 256 characters, then "..." when there is more.
    QString CellLine(int row, int column) const;

    enum TRowState
    {
        rsUnchanged,
        rsModified,
        rsInserted
    };
    // What the model keeps of a row beside its values: whether it changed, and the values
    // as read once it has.
    struct TRowEdit
    {
        TRowState State = rsUnchanged;
        TRowValues Original;
    };

    void ApplyRow(TDacConnection &connection, const TDBHelper &dialect, const TRowValues &rowValues,
                  const TRowEdit &edit, bool deleted, int rowNumber) const;
    QString WhereClause(const TDBHelper &dialect, const TRowEdit &edit, QStringList &names,
                        std::vector<TDacValue> &values) const;

    QString m_updatingTable;
    std::vector<TDacColumnInfo> m_columns;
    // One for each row the base holds, in the same order.
    std::vector<TRowEdit> m_edits;
    std::vector<TRowEdit> m_deleted;
};
