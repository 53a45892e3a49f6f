/*
 * Builds the file target of a copy from two parts. TDestFileController and its view handle the
 * data file's name and encoding, and a file-export controller that the factory makes for the
 * destination type handles the format. TFileDestController owns both and binds them to the
 * options' sub-options and to the matching sub-packages. It keeps the two in step: a new file name
 * goes to the export part, a new export file type changes the extension, and a new source proposes
 * a file name. View opens the written file.
 */
#include "wizard/forms/parts/UFileDestController.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UFileSourceOptions.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UFileDialogs.h"
#include "foundation/UFileUtil.h"
#include "foundation/USystemUtil.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/parts/UFileViewerForm.h"
#include "wizard/parts/UDestFileOptions.h"
#include "wizard/parts/UFileDestOptions.h"
#include "wizard/parts/UFileExportOptions.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>

namespace Kind = UConvertSessionObjectFactory;

namespace {
// The platform's "Text file (*.txt)|*.txt" as a Qt dialog filter.
QString DialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Keeps the even-indexed pieces (the captions) and drops the pattern after each one, so "Text
    // file (*.txt)|*.txt" gives "Text file (*.txt)". Qt reads the pattern from the parentheses in
    // the caption. A trailing piece with no partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << parts.at(i);
    return entries.join(QStringLiteral(";;"));
}
} // namespace

// A static, assignable hook, so another opener can replace the desktop call. By default it hands
// the file to the desktop's program for its type.
std::function<void(const QString &)> TFileDestController::OpenWithSystem = [](const QString &fileName) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
};

void TDestFileUIPackage::Bind(QWidget *form)
{
    // The data-file edit and the browse button are optional, and the view checks both for null.
    // The encoding box is required.
    edtDataFile = UUIPackage::FindControl<QLineEdit>(form, QStringLiteral("edtDataFile"));
    btnDataFile = UUIPackage::FindControl<QToolButton>(form, QStringLiteral("btnDataFile"));
    cbbEncoding = UUIPackage::GetControl<QComboBox>(form, QStringLiteral("cbbEncoding"));
}

TDestFileView::TDestFileView(TDestFileUIPackage &package) : m_package(package)
{
    // Adds the encodings only to an empty box, so items that the form already lists are kept.
    if (m_package.cbbEncoding->count() == 0)
        m_package.cbbEncoding->addItems(Encodings());
    RegisterEvent(m_package.cbbEncoding, QStringLiteral("OnChange"), &QComboBox::currentIndexChanged);
    RegisterEvent(m_package.edtDataFile, QStringLiteral("OnChange"), &QLineEdit::textChanged);
    if (m_package.btnDataFile != nullptr)
        QObject::connect(m_package.btnDataFile, &QToolButton::clicked, m_package.btnDataFile,
                         [this] { Browse(); });
}

QStringList TDestFileView::Encodings()
{
    return {QStringLiteral("ANSI"), QStringLiteral("UTF-8"), QStringLiteral("UTF-8 + BOM"),
            QStringLiteral("Unicode"), QStringLiteral("Unicode Big Endian")};
}

// Pages without an edit always pass. An existing file passes without a write check. A new name
// passes only if the file can be created; otherwise the error is shown and focus returns to the
// edit.
bool TDestFileView::Validate()
{
    QLineEdit *edit = m_package.edtDataFile;
    if (edit == nullptr)
        return true;
    const QString fileName = edit->text();
    if (fileName.isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("Please input data file name."));
        edit->setFocus();
        return false;
    }
    if (QFileInfo::exists(fileName))
        return true;
    const QString error = UFileUtil::CheckFileWritable(fileName);
    if (error.isEmpty())
        return true;
    UUserDialogs::ShowMessage(
        QStringLiteral("Can not create data file \"") + fileName + QStringLiteral("\" : ") + error, mtError);
    edit->setFocus();
    return false;
}

void TDestFileView::SetFileType(const QString &fileType)
{
    // m_defaultExt is stored without a dot. The extension is swapped only in a name that has a
    // dot, so "C:/out/data.txt" with extension "csv" becomes "C:/out/data.csv", and a name without
    // a dot is kept.
    m_defaultExt = UFileDestOptions::FileTypeToExt(fileType);
    m_filter = UFileDestOptions::FileTypeToFilter(fileType);
    const QString fileName = FileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (!fileName.isEmpty() && dot >= 0)
        SetFileName(fileName.left(dot + 1) + m_defaultExt);
}

void TDestFileView::SetFileNameFromItem(const QString &itemName)
{
    if (m_package.edtDataFile == nullptr)
        return;
    QString name = itemName;
    // Characters that cannot be in a file name become underscores, quotes are removed and the
    // result is lowercased, so "Sales/Q1*" gives "sales_q1_".
    for (QChar bad : {QLatin1Char('*'), QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char('|')})
        name.replace(bad, QLatin1Char('_'));
    name.remove(QLatin1Char('"'));
    name = name.toLower();
    const QString current = FileName();
    // Keeps the folder of the current name. An empty name, or a bare file name whose path is ".",
    // falls back to the documents folder. For example, a current name "D:/out/a.txt", item
    // "Orders" and extension "txt" give "D:/out" + separator + "orders.txt".
    const QString folder = current.isEmpty() || QFileInfo(current).path() == QLatin1String(".")
                               ? USystemUtil::GetMyDocumentsDir()
                               : QFileInfo(current).path();
    SetFileName(folder + QDir::separator() + name + (m_defaultExt.isEmpty() ? QString() : QLatin1Char('.') + m_defaultExt));
}

QString TDestFileView::FileName() const
{
    return m_package.edtDataFile != nullptr ? m_package.edtDataFile->text() : QString();
}

void TDestFileView::SetFileName(const QString &fileName)
{
    if (m_package.edtDataFile != nullptr)
        m_package.edtDataFile->setText(fileName);
}

QString TDestFileView::Encoding() const
{
    return m_package.cbbEncoding->currentText();
}

void TDestFileView::SetEncoding(const QString &encoding)
{
    // findText gives -1 for an encoding the box does not list, which leaves no choice selected.
    m_package.cbbEncoding->setCurrentIndex(m_package.cbbEncoding->findText(encoding));
}

void TDestFileView::Browse()
{
    const QString chosen =
        UFileDialogs::SaveFileName(QStringLiteral("Data File"), FileName(), DialogFilter(m_filter));
    if (chosen.isEmpty())
        return;
    QString fileName = chosen;
    // Adds the default extension only when the chosen name has none, so "report" becomes
    // "report.csv" while "report.txt" stays as it is.
    if (QFileInfo(fileName).suffix().isEmpty() && !m_defaultExt.isEmpty())
        fileName += QLatin1Char('.') + m_defaultExt;
    // A person's choice, so the edit's change event reports it.
    SetFileName(fileName);
}

void TDestFileController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_options = TRttiUtil::Cast<TDestFileOptions>(model);
}

void TDestFileController::BindUIPackage()
{
    m_view = SetView(std::make_unique<TDestFileView>(*PackageAs<TDestFileUIPackage>()));
    TDataConvertController::BindUIPackage();
    // Options that do not yet have a name take the one the form starts with.
    if (m_options != nullptr && m_options->FileName.isEmpty())
        m_options->FileName = m_view->FileName();
}

void TDestFileController::DoLoadSessionOptions()
{
    TEventGate::TDetached detached(m_view->Gate());
    m_view->SetFileName(m_options->FileName);
    m_view->SetEncoding(m_options->Encoding);
}

void TDestFileController::DoSaveSessionOptions()
{
    // Without an edit, the options keep their own name instead of the empty one that FileName()
    // would return.
    if (m_view->Package().edtDataFile != nullptr)
        m_options->FileName = m_view->FileName();
    m_options->Encoding = m_view->Encoding();
}

void TDestFileController::DeriveFileName(const QString &itemName)
{
    // Before BindUIPackage there is no view, so this call and SetFileType do nothing.
    if (m_view != nullptr)
        m_view->SetFileNameFromItem(itemName);
}

void TDestFileController::SetFileType(const QString &fileType)
{
    if (m_view != nullptr)
        m_view->SetFileType(fileType);
}

// The data-file package exists from construction. The export package waits for Init, because it
// needs the factory.
TFileDestUIPackage::TFileDestUIPackage(const QString &destType)
    : m_destType(destType), m_destFilePackage(AddPart(std::make_unique<TDestFileUIPackage>()))
{}

void TFileDestUIPackage::Init(TConvertSessionObjectFactory &factory)
{
    // A repeated Init keeps the first export package.
    if (m_fileExportPackage == nullptr)
        m_fileExportPackage =
            AddPart(factory.NewDestPart<TPartUIPackage>(m_destType, Kind::FileExportUIPackage));
}

TFileDestController::TFileDestController(const QString &destType) : m_destType(destType) {}

TFileDestController::~TFileDestController() = default;

void TFileDestController::Init(TConvertSessionObjectFactory &factory)
{
    if (m_destFileController != nullptr)
        return;
    m_destFileController = std::make_unique<TDestFileController>();
    // A file-name change is passed to the export part before it is reported.
    m_destFileController->OnChange = [this](QObject *) { FileChanged(); };
    AddSubController(m_destFileController.get());
    m_fileExportController =
        factory.NewDestPart<TFileExportController>(m_destType, Kind::FileExportController);
    m_fileExportController->OnChange = [this](QObject *sender) { ExportChanged(sender); };
    AddSubController(m_fileExportController.get());
}

void TFileDestController::SetModel(TDataConvertModel *model)
{
    TDestController::SetModel(model);
    m_options = TRttiUtil::Cast<TFileDestOptions>(model);
    // SetModel needs a TFileDestOptions model, because m_options is used here without a check.
    // Each sub-controller gets its own sub-options object.
    BindSubControllers({{m_destFileController.get(), m_options->DestFileOptions()},
                        {m_fileExportController.get(), m_options->FileExportOptions()}});
}

void TFileDestController::InitUIForSubControllers()
{
    auto *package = PackageAs<TFileDestUIPackage>();
    BindSubControllers({{m_destFileController.get(), package->DestFilePackage()},
                        {m_fileExportController.get(), package->FileExportPackage()}});
    // The page has no extension of its own: the type's comes first, so the proposal has it.
    const QString fileType = m_options != nullptr ? m_options->FileExportOptions()->GetFileType() : QString();
    if (!fileType.isEmpty())
        m_destFileController->SetFileType(fileType);
    // The first proposal is named after "query" and placed in the current folder or in the
    // documents folder.
    m_destFileController->DeriveFileName(QStringLiteral("query"));
}

void TFileDestController::FileChanged()
{
    m_fileExportController->FileNameChanged(m_options->GetFileName());
    // The reported sender is the data-file edit, or null when there is no view yet.
    NotifyChange(m_destFileController->FileView() != nullptr
                     ? m_destFileController->FileView()->Package().edtDataFile
                     : nullptr);
}

void TFileDestController::ExportChanged(QObject *sender)
{
    // When the export part has a file type, its change goes to the file's extension. Only a change
    // without a file type is reported here directly.
    const QString fileType = m_options->FileExportOptions()->GetFileType();
    if (!fileType.isEmpty())
        m_destFileController->SetFileType(fileType);
    else
        ViewChanged(sender);
}

void TFileDestController::SourceChanged()
{
    TSourceOptions *source = SourceOptions();
    if (source == nullptr || m_options == nullptr)
        return;
    // A shared target is named after the source's title, and any other target after the source's
    // name. The save copies the proposal into the options, so GetFileName below sees it.
    m_destFileController->DeriveFileName(m_options->IsSharedTarget ? source->SourceTitle()
                                                                   : source->SourceName());
    m_destFileController->SaveSessionOptions();
    if (const auto *fileSource = dynamic_cast<const TFileSourceOptions *>(source)) {
        // A target that would overwrite the source's own data file gets "_1" appended. For
        // example, source "Orders" read from the same file as the proposal is renamed to
        // "orders_1" with the default extension.
        if (m_options->GetFileName() == fileSource->GetDataFile()) {
            QString name = source->SourceName();
            name.replace(QLatin1Char('*'), QLatin1Char('_'));
            m_destFileController->DeriveFileName(name + QStringLiteral("_1"));
            m_destFileController->SaveSessionOptions();
        }
    }
    // The export part learns the final name before it hears of the new source.
    m_fileExportController->FileNameChanged(m_options->GetFileName());
    m_fileExportController->SourceChanged(source);
}

void TFileDestController::View()
{
    const QString fileName = m_options != nullptr ? m_options->GetFileName() : QString();
    // Excel and Html targets open in the desktop's program for their type, and every other type
    // opens in the built-in viewer.
    if (m_destType == QLatin1String("Excel") || m_destType == QLatin1String("Html")) {
        OpenWithSystem(fileName);
        return;
    }
    TFileViewerForm::ShowFile(fileName);
}
