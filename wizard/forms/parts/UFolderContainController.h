#pragma once
// The page halves of a folder destination: the folder and encoding half (package, view,
// controller) and the container that joins it with the format-specific half of the file
// type.

#include "wizard/forms/framework/UDestController.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UUIPackage.h"

#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class TConvertSessionObjectFactory;
class TDestFolderOptions;
class TFileExportController;
class TFolderContainOptions;

class TDestFolderUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UFolderContainController, TDestFolderUIPackage)
public:
    // edtDataFolder and cbbEncoding are required; the browse button btnDataFolder may be absent.
    void Bind(QWidget *form) override;
    QLineEdit *edtDataFolder = nullptr;
    QToolButton *btnDataFolder = nullptr;
    QComboBox *cbbEncoding = nullptr;
};

class TDestFolderView final : public TDataConvertView
{
    QM_OBJECT(UFolderContainController, TDestFolderView)
public:
    // Proposes "export_tables" in the documents folder and makes that folder when missing;
    // offers the writers' encodings when the page's list is empty.
    explicit TDestFolderView(TDestFolderUIPackage &package);

    QString Folder() const;
    void SetFolder(const QString &folder);
    QString Encoding() const;
    void SetEncoding(const QString &encoding);
    TDestFolderUIPackage &Package() const { return m_package; }

private:
    void Browse();

    TDestFolderUIPackage &m_package;
};

class TDestFolderController final : public TDestController
{
    QM_OBJECT(UFolderContainController, TDestFolderController)
public:
    void SetModel(TDataConvertModel *model) override;
    void BindUIPackage() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    // Only ever used inside the container, which shows nothing of its own.
    void View() override {}

    TDestFolderView *FolderView() const { return m_view; }

private:
    TDestFolderOptions *m_options = nullptr;
    TDestFolderView *m_view = nullptr;
};

class TFolderContainUIPackage final : public TCompositeUIPackage
{
    QM_OBJECT(UFolderContainController, TFolderContainUIPackage)
public:
    explicit TFolderContainUIPackage(const QString &destType);
    // The factory makes the format-specific package for the destination type.
    void Init(TConvertSessionObjectFactory &factory);

    TDestFolderUIPackage *FolderPackage() const { return m_folderPackage; }
    TPartUIPackage *FileExportPackage() const { return m_fileExportPackage; }

private:
    QString m_destType;
    TDestFolderUIPackage *m_folderPackage = nullptr;
    TPartUIPackage *m_fileExportPackage = nullptr;
};

class TFolderContainController final : public TDestSetContainController
{
    QM_OBJECT(UFolderContainController, TFolderContainController)
public:
    explicit TFolderContainController(const QString &destType);
    ~TFolderContainController() override;
    // The folder half and the format half (by the factory for the destination type).
    void Init(TConvertSessionObjectFactory &factory);

    void SetModel(TDataConvertModel *model) override;
    void InitUIForSubControllers() override;
    // Passed to the format half.
    void SourceChanged(TSourceOptions *sourceOptions) override;

    TDestFolderController *FolderController() const { return m_folderController.get(); }
    TFileExportController *FileExportController() const { return m_fileExportController.get(); }

private:
    QString m_destType;
    TFolderContainOptions *m_options = nullptr;
    std::unique_ptr<TDestFolderController> m_folderController;
    std::unique_ptr<TFileExportController> m_fileExportController;
};
