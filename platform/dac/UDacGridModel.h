#pragma once
// A table model over an open query for grids: rows are fetched from the query in blocks
// as the view asks for them (canFetchMore/fetchMore), never all at once.

#include "UDacTypes.h"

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
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

    // The value at a cell as the layer holds it (for copy, viewers).
    const TDacValue &Value(int row, int column) const;

private:
    TDacQuery *m_query = nullptr;
    int m_blockSize = 100;
    QStringList m_headers;
    std::vector<std::vector<TDacValue>> m_rows;
};
