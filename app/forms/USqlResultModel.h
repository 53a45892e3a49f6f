#pragma once
// The rows of the SQL window's query for its grid: fetched from the query in blocks as the
// grid scrolls, so a large result opens at once. Edits, new rows and deleted rows are kept
// here (cached) until ApplyUpdates writes them to the table the query reads, all in one
// transaction; a failure writes nothing and keeps the cache.

#include "UDacTypes.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class TDacConnection;
class TDacQuery;
class TDBHelper;

class TSqlResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TSqlResultModel(QObject *parent = nullptr);

    // The query must be open and is not owned; nullptr empties the model. `updatingTable` is
    // the table edits go to as the statement names it; empty keeps the rows read-only.
    void SetQuery(TDacQuery *query, const QString &updatingTable = QString(), int blockSize = 100);
    const QString &UpdatingTable() const { return m_updatingTable; }
    bool Editable() const { return !m_updatingTable.isEmpty(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An empty text makes the cell NULL.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;
    void FetchAll();

    const TDacValue &Value(int row, int column) const;
    // The cell as the grid and the copies show it: NULL empty, bytes in hexadecimal.
    QString Text(int row, int column) const;
    TFieldType FieldType(int column) const;

    int InsertRow();
    void DeleteRow(int row);
    bool HasChanges() const;
    void CancelUpdates();
    // Raises EDatabaseError naming the row that failed; a row to change or delete must be
    // found exactly once by its original values. Column names are quoted by the dialect as
    // the names the database reported.
    void ApplyUpdates(TDacConnection &connection, const TDBHelper &dialect);

private:
    enum TRowState
    {
        rsUnchanged,
        rsModified,
        rsInserted
    };
    struct TRow
    {
        std::vector<TDacValue> Values;
        std::vector<TDacValue> Original;
        TRowState State = rsUnchanged;
    };

    void ApplyRow(TDacConnection &connection, const TDBHelper &dialect, const TRow &row, bool deleted,
                  int rowNumber) const;
    QString WhereClause(const TDBHelper &dialect, const TRow &row, QStringList &names,
                        std::vector<TDacValue> &values) const;

    TDacQuery *m_query = nullptr;
    QString m_updatingTable;
    int m_blockSize = 100;
    QStringList m_headers;
    std::vector<TDacColumnInfo> m_columns;
    std::vector<TRow> m_rows;
    std::vector<TRow> m_deleted;
};
