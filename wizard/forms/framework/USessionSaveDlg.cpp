/*
 * Lets the person name the session file, and checks and completes that name before the dialog
 * closes. Save and Batch both run CheckFile and close only when it passes; Batch also records that
 * a batch file is wanted. Cancel closes with nothing saved. Execute clears both flags before the
 * modal run, so each call reports only its own run.
 */
#include "wizard/forms/framework/USessionSaveDlg.h"

#include "foundation/UFileDialogs.h"
#include "foundation/UFileUtil.h"
#include "foundation/USystemUtil.h"
#include "foundation/UUserDialogs.h"
#include "ui_USessionSaveDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TSessionSaveDlg::TSessionSaveDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SessionSaveDlg>())
{
    m_ui->setupUi(this);
    // Fixes the dialog at the size setupUi laid out, so it cannot be resized.
    setFixedSize(size());
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TSessionSaveDlg::btnSaveClick);
    connect(m_ui->btnBatch, &QPushButton::clicked, this, &TSessionSaveDlg::btnBatchClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &TSessionSaveDlg::btnCancelClick);
    connect(m_ui->btnSessionFile, &QToolButton::clicked, this, &TSessionSaveDlg::BrowseFile);
}

TSessionSaveDlg::~TSessionSaveDlg() = default;

bool TSessionSaveDlg::Execute()
{
    m_saved = false;
    m_makeBatch = false;
    exec();
    return m_saved;
}

void TSessionSaveDlg::SetSessionDesc(const QString &text)
{
    m_ui->lblSessionDesc->setText(text);
}

void TSessionSaveDlg::SetFileName(const QString &fileName)
{
    m_ui->edtSessionFile->setText(fileName);
}

QString TSessionSaveDlg::FileName() const
{
    return m_ui->edtSessionFile->text();
}

bool TSessionSaveDlg::CheckFile()
{
    QLineEdit *edit = m_ui->edtSessionFile;
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("Please choose/enter Sessoin file."), mtWarning);
        edit->setFocus();
        return false;
    }
    QString fileName = text;
    // A bare name with no slash or backslash goes into the Quillmere folder under the documents
    // folder, with spaces turned to underscores: "my session" becomes Quillmere/my_session there.
    // A name with a path keeps its spaces.
    if (!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\'))) {
        fileName.replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString folder = USystemUtil::GetMyDocumentsDir() + QStringLiteral("/Quillmere");
        // The mkpath result is not checked, so a folder that cannot be made shows up only in the
        // writable check below.
        QDir().mkpath(folder);
        fileName = QDir(folder).filePath(fileName);
    }
    // A dot and m_defaultExt are appended only when the name has no suffix and a default extension
    // is set.
    if (QFileInfo(fileName).suffix().isEmpty() && !m_defaultExt.isEmpty())
        fileName += QLatin1Char('.') + m_defaultExt;
    // The completed name is written back into the edit, so FileName() returns it after the dialog
    // closes.
    fileName = QDir::toNativeSeparators(fileName);
    edit->setText(fileName);
    // An existing file passes without the write probe.
    if (QFileInfo::exists(fileName))
        return true;
    const QString failure = UFileUtil::CheckFileWritable(fileName);
    // The check made the file to prove it could; the save makes it again. Left here, the save
    // would back up this probe as if the file had been there before.
    QFile::remove(fileName);
    if (failure.isEmpty())
        return true;
    UUserDialogs::ShowMessage(QStringLiteral("Can not create Session file \"") + fileName +
                                  QStringLiteral("\": ") + failure +
                                  QStringLiteral(", please select another file."),
                              mtError);
    // A failed check keeps the dialog open with the focus in the name edit.
    edit->setFocus();
    return false;
}

void TSessionSaveDlg::btnSaveClick()
{
    if (!CheckFile())
        return;
    m_saved = true;
    accept();
}

void TSessionSaveDlg::btnBatchClick()
{
    if (!CheckFile())
        return;
    m_makeBatch = true;
    m_saved = true;
    accept();
}

void TSessionSaveDlg::btnCancelClick()
{
    m_saved = false;
    reject();
}

void TSessionSaveDlg::BrowseFile()
{
    const QString current = m_ui->edtSessionFile->text().trimmed();
    const QString chosen = UFileDialogs::SaveFileName(windowTitle(), current, m_filter);
    // A cancelled browse returns an empty name and leaves the edit unchanged.
    if (!chosen.isEmpty())
        m_ui->edtSessionFile->setText(QDir::toNativeSeparators(chosen));
}
