#pragma once
// The source pages show up to ten rows of the chosen source under the part that picks it:
// this wrapper holds the page's own source part (made by the factory for the "_Origin"
// type) and fills the page's grdData grid after every change of that part. A page without
// grdData works the same, only without rows.

#include "wizard/forms/framework/USourceController.h"
#include "wizard/forms/framework/USourceUIPackage.h"

#include <memory>

class QTableWidget;
class TConvertSessionObjectFactory;
class TSourceOptions;

// Column 0 numbers the rows; the header row holds the source's column names.
class TSourceDataGridMapper final : public TObject
{
    QM_OBJECT(UShowDataSourceController, TSourceDataGridMapper)
public:
    void Fill();
    QTableWidget *Grid = nullptr;
    TSourceOptions *SourceOptions = nullptr;
};

class TShowDataSourceUIPackage final : public TSourceUIPackage
{
    QM_OBJECT(UShowDataSourceController, TShowDataSourceUIPackage)
public:
    explicit TShowDataSourceUIPackage(const QString &sourceTypeName);
    void Init(TConvertSessionObjectFactory &factory);
    void Bind(QWidget *form) override;
    // The wrapped part disables its item controls in a set of several items.
    void SetSetType(const QString &setType) override;

    TSourceUIPackage *InnerPackage() const { return m_innerPackage; }
    const QString &SourceTypeName() const { return m_sourceTypeName; }
    QTableWidget *DataGrid = nullptr;

private:
    QString m_sourceTypeName;
    TSourceUIPackage *m_innerPackage = nullptr;
};

class TShowDataSourceController final : public TSourceController
{
    QM_OBJECT(UShowDataSourceController, TShowDataSourceController)
public:
    explicit TShowDataSourceController(const QString &sourceTypeName);
    ~TShowDataSourceController() override;
    void Init(TConvertSessionObjectFactory &factory);

    void SetModel(TDataConvertModel *model) override;
    void InitUIForSubControllers() override;
    // A loaded session shows its rows too, not only a changed source.
    void DoLoadSessionOptions() override;
    void SetSourceItem(const QString &itemName) override;
    void SetSetType(const QString &setType) override;

    TSourceController *InnerController() const { return m_innerController.get(); }
    TSourceDataGridMapper *GridMapper() const { return m_gridMapper.get(); }
    const QString &SourceTypeName() const { return m_sourceTypeName; }

private:
    void InnerChanged(QObject *sender);

    QString m_sourceTypeName;
    std::unique_ptr<TSourceController> m_innerController;
    std::unique_ptr<TSourceDataGridMapper> m_gridMapper;
};
