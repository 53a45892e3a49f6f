#pragma once
// The "View Data" window: the rows of one query on a database object in a read-only grid,
// fetched in blocks as the user scrolls, with the record count beside the navigator. Its
// columns grow to fit the rows that come later, as the SQL window's do.

#include <QDialog>
#include <memory>

class TDacGridModel;
class TFittedColumns;
class TDacQuery;
class TDBObjectFactory;

namespace Ui {
class TViewDataForm;
}

class TViewDataForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TViewDataForm(QWidget *parent = nullptr);
    ~TViewDataForm() override;

    // Not owned; the query runs on its connection.
    void SetDB(TDBObjectFactory *database);
    // Shows the rows of the statement modally and closes the query afterwards; true. A
    // failing statement raises the database's error before anything shows.
    bool ShowData(const QString &sql);
    // What ShowData does before it shows the window.
    void OpenData(const QString &sql);

    TDacQuery &Query() const { return *m_query; }
    TDacGridModel &Model() const { return *m_model; }

private:
    void MoveTo(int row);

    std::unique_ptr<Ui::TViewDataForm> m_ui;
    std::unique_ptr<TDacQuery> m_query;
    TDacGridModel *m_model = nullptr;
    TFittedColumns *m_fittedColumns = nullptr;
    TDBObjectFactory *m_database = nullptr;
    QString m_sql;
};
