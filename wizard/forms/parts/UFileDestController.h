#pragma once
// The page halves of a file destination: the file-name and encoding half (its package, view
// and controller), the base of the format-specific controller that each file type
// registers, and the destination part that joins the two and follows the source.

#include "wizard/forms/framework/UDestController.h"
#include "wizard/forms/framework/UUIPackage.h"

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class TConvertSessionObjectFactory;
class TDestFileOptions;
class TFileDestOptions;

class TDestFileUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UFileDestController, TDestFileUIPackage)
public:
    // edtDataFile and its browse button btnDataFile may be absent; cbbEncoding is required.
    void Bind(QWidget *form) override;
    QLineEdit *edtDataFile = nullptr;
    QToolButton *btnDataFile = nullptr;
    QComboBox *cbbEncoding = nullptr;
};

class TDestFileView final : public TDataConvertView
{
    QM_OBJECT(UFileDestController, TDestFileView)
public:
    // Offers the writers' encodings when the page's list is empty.
    explicit TDestFileView(TDestFileUIPackage &package);

    // Passes without a file edit. An empty name says "Please input data file name."; a
    // missing file is created (one empty line) or the failure is said; either failure
    // focuses the edit.
    bool Validate() override;
    // The default extension and filter of the type; a name with an extension takes the new one.
    void SetFileType(const QString &fileType);
    // The item name cleaned of "*", "\", "/", "|" and double quotes, lower-cased, in the
    // folder of the current name (else the documents folder), with the default extension.
    // Nothing without a file edit.
    void SetFileNameFromItem(const QString &itemName);

    QString FileName() const;
    void SetFileName(const QString &fileName);
    QString Encoding() const;
    void SetEncoding(const QString &encoding);
    const QString &DefaultExt() const { return m_defaultExt; }
    const QString &Filter() const { return m_filter; }
    TDestFileUIPackage &Package() const { return m_package; }

    // The writers' encodings, as offered.
    static QStringList Encodings();

private:
    void Browse();

    TDestFileUIPackage &m_package;
    QString m_defaultExt;
    QString m_filter;
};

class TDestFileController final : public TDataConvertController
{
    QM_OBJECT(UFileDestController, TDestFileController)
public:
    void SetModel(TDataConvertModel *model) override;
    // Options without a file name take the view's.
    void BindUIPackage() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    // Both do nothing before the package is bound.
    void DeriveFileName(const QString &itemName);
    void SetFileType(const QString &fileType);

    TDestFileOptions *Options() const { return m_options; }
    TDestFileView *FileView() const { return m_view; }

private:
    TDestFileOptions *m_options = nullptr;
    TDestFileView *m_view = nullptr;
};

// Base of the format-specific controllers that file types register.
class TFileExportController : public TDataConvertController
{
    QM_OBJECT(UFileDestController, TFileExportController)
public:
    virtual void FileNameChanged(const QString &fileName) {}
    virtual void SourceChanged(TSourceOptions *sourceOptions) {}
};

class TFileDestUIPackage final : public TCompositeUIPackage
{
    QM_OBJECT(UFileDestController, TFileDestUIPackage)
public:
    explicit TFileDestUIPackage(const QString &destType);
    // The factory makes the format-specific package for the destination type.
    void Init(TConvertSessionObjectFactory &factory);

    const QString &DestType() const { return m_destType; }
    TDestFileUIPackage *DestFilePackage() const { return m_destFilePackage; }
    TPartUIPackage *FileExportPackage() const { return m_fileExportPackage; }

private:
    QString m_destType;
    TDestFileUIPackage *m_destFilePackage = nullptr;
    TPartUIPackage *m_fileExportPackage = nullptr;
};

class TFileDestController final : public TDestController
{
    QM_OBJECT(UFileDestController, TFileDestController)
public:
    explicit TFileDestController(const QString &destType);
    ~TFileDestController() override;
    // The file half, whose changes reach the format half as a new file name; the format
    // half (by the factory for the destination type), whose changes set the file type it
    // names or else count as a change of this part.
    void Init(TConvertSessionObjectFactory &factory);

    void SetModel(TDataConvertModel *model) override;
    // Hands each half its package and proposes a file named "query".
    void InitUIForSubControllers() override;
    // Names the file after the source item (its title when the file serves every item of a
    // set); a file that would overwrite the source file gets "_1".
    void SourceChanged() override;
    // Opens a spreadsheet or a web page with the program the system gives it; shows any
    // other written file in the file viewer.
    void View() override;
    // How View opens a file with its program; tests replace it.
    static std::function<void(const QString &fileName)> OpenWithSystem;

    const QString &DestType() const { return m_destType; }
    TFileDestOptions *Options() const { return m_options; }
    TDestFileController *DestFileController() const { return m_destFileController.get(); }
    TFileExportController *FileExportController() const { return m_fileExportController.get(); }

private:
    void FileChanged();
    void ExportChanged(QObject *sender);

    QString m_destType;
    TFileDestOptions *m_options = nullptr;
    std::unique_ptr<TDestFileController> m_destFileController;
    std::unique_ptr<TFileExportController> m_fileExportController;
};
