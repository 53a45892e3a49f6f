#pragma once
// A table model over an open query for grids: rows are fetched from the query in blocks
// as the view asks for them (canFetchMore/fetchMore), never all at once. A model that edits
// the rows derives from it and keeps its own state of each row beside the values.

#include "platform/dac/UDacValue.h"

#include <QAbstractTableModel>

#include <vector>

class TDacQuery;


class TDacGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TDacGridModel(QObject *parent = nullptr);
    // The query must be open; not owned. nullptr empties the model.
    void SetQuery(TDacQuery *query, int blockSize = 100);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // A NULL cell shows "(null)" and answers true for UNullCell::Role; its edit text is empty.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

    using TRowValues = std::vector<TDacValue>;
    // fetchMore in two halves, for a first block read where the database's wait may not hold
    // up the model's thread: the query's next rows (up to blockSize), copied out of it and
    // touching no model; then those rows put into the model as fetchMore puts them.
    static std::vector<TRowValues> ReadBlock(TDacQuery &query, int blockSize = 100);
    void AddBlock(std::vector<TRowValues> block);

    // The value at a cell as the layer holds it (for copy, viewers).
    const TDacValue &Value(int row, int column) const;
    // The cell as the grids and the copies show it: NULL empty, bytes in hexadecimal.
    QString Text(int row, int column) const;

protected:
    TDacQuery *Query() const { return m_query; }
    const QStringList &Headers() const { return m_headers; }
    // The rows read so far, for a model that edits them; it brackets its changes with the
    // model's begin/end calls itself.
    std::vector<TRowValues> &Rows() { return m_rows; }
    // Inside the reset of SetQuery, after the query is taken: a model that keeps more per
    // query or per row starts afresh.
    virtual void QueryChanged() {}
    // Where the next block read goes; the base puts it last.
    virtual int FetchPosition() const { return rowCount(); }
    // Inside the insert bracket of fetchMore: `count` rows were put at `first`.
    virtual void RowsFetched(int first, int count) {}

private:
    TDacQuery *m_query = nullptr;
    int m_blockSize = 100;
    QStringList m_headers;
    std::vector<TRowValues> m_rows;
};
