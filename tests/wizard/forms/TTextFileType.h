/*
 * Registers a delimited-text file type with the sets fixture's session factory, so wizards can
 * copy a table into one text file or a set into a folder of them. TTextExportOptions keeps the
 * delimiter and header switch in the session ini, compares and copies them, and creates and
 * configures the TTxtWriter before writing. TTextExportController moves the two settings between
 * the page's edit and check box and the options, and records file-name and source notifications
 * for tests. TFileItemMapDestColumnOptions names each destination file after its source item
 * unless a real destination name was chosen. TFileSessionFactory adds the ".ulf" and ".ulg"
 * convert types, their session-file settings, and the "Txt" destination kinds that pair the
 * generic file and folder parts with these text classes.
 */
#pragma once
// A small file type registered the way a product registers one: delimited text written by
// the text writer, with its delimiter and header switch as the format-specific half (options,
// page view, controller, package), minimal item-map columns for copying sets into files, and
// a session factory that joins it to the table source parts as "Txt" (one file) and "TxtSet"
// (a folder).

#include "engine/io/UTableStruct.h"
#include "engine/io/UTxtWriter.h"
#include "foundation/UMyIniFile.h"
#include "tests/wizard/TSetsFixture.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/UDataConvertController.h"
#include "wizard/forms/parts/UFileDestController.h"
#include "wizard/framework/UItemMapDestColumnOptions.h"
#include "wizard/framework/UItemMapItem.h"
#include "wizard/parts/UFileExportOptions.h"

#include <QCheckBox>
#include <QLineEdit>

class TTextExportOptions : public TFileExportOptions
{
    QM_OBJECT(UTextExportOptions, TTextExportOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        ini.WriteString(section, QStringLiteral("Delimiter"), Delimiter);
        ini.WriteBool(section, QStringLiteral("WriteHeader"), WriteHeader);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        // Missing keys fall back to "," and true, the same as the field initializers, so a section
        // without these keys reads like new options.
        Delimiter = ini.ReadString(section, QStringLiteral("Delimiter"), QStringLiteral(","));
        WriteHeader = ini.ReadBool(section, QStringLiteral("WriteHeader"), true);
    }
    bool SameAs(const TDataConvertModel &other) const override
    {
        // Assumes the other model is a text options object, and compares only the delimiter and
        // header switch; ItemTitle plays no part.
        const auto *text = TRttiUtil::Cast<const TTextExportOptions>(&other);
        return Delimiter == text->Delimiter && WriteHeader == text->WriteHeader;
    }
    void AssignSettings(const TFileExportOptions &other) override
    {
        // Copies the two settings but not ItemTitle.
        const auto *text = TRttiUtil::Cast<const TTextExportOptions>(&other);
        Delimiter = text->Delimiter;
        WriteHeader = text->WriteHeader;
    }
    std::unique_ptr<TFileWriter> NewFileWriter() override { return std::make_unique<TTxtWriter>(); }
    void PrepareFileWriter() override
    {
        // FileWriter() must be the TTxtWriter that NewFileWriter made for this cast to hold.
        auto *writer = TRttiUtil::Cast<TTxtWriter>(FileWriter());
        writer->SetDelimiter(Delimiter);
        writer->SetWriteHeader(WriteHeader);
        // A target structure is passed only when the table structure has field names; with zero
        // fields the writer gets none from here.
        if (TableStruct()->FieldNames->Count() > 0)
            writer->SetTargetStruct(TableStruct());
    }
    void SetItemTitle(const QString &title) override { ItemTitle = title; }
    QString GetCaptionDetail() const override
    {
        // A delimiter of ";" gives "(Delimiter ;)".
        return QStringLiteral("(Delimiter ") + Delimiter + QLatin1Char(')');
    }
    QString GetFileType() const override { return QStringLiteral("txt"); }
    QString GetFileExt() const override { return QStringLiteral("txt"); }

    QString Delimiter = QStringLiteral(",");
    bool WriteHeader = true;
    QString ItemTitle;
};

class TTextExportUIPackage : public TPartUIPackage
{
    QM_OBJECT(UTextExportUIPackage, TTextExportUIPackage)
public:
    void Bind(QWidget *form) override
    {
        edtDelimiter = UUIPackage::GetControl<QLineEdit>(form, QStringLiteral("edtDelimiter"));
        chkWriteHeader = UUIPackage::GetControl<QCheckBox>(form, QStringLiteral("chkWriteHeader"));
    }
    QLineEdit *edtDelimiter = nullptr;
    QCheckBox *chkWriteHeader = nullptr;
};

class TTextExportView : public TDataConvertView
{
    QM_OBJECT(UTextExportView, TTextExportView)
public:
    explicit TTextExportView(TTextExportUIPackage &package) : Package(package)
    {
        // QCheckBox::clicked fires on a person's click or click(), not on setChecked, so loading
        // options does not raise "OnClick".
        RegisterEvent(Package.edtDelimiter, QStringLiteral("OnChange"), &QLineEdit::textChanged);
        RegisterEvent(Package.chkWriteHeader, QStringLiteral("OnClick"), &QCheckBox::clicked);
    }
    TTextExportUIPackage &Package;
};

class TTextExportController : public TFileExportController
{
    QM_OBJECT(UTextExportController, TTextExportController)
public:
    void SetModel(TDataConvertModel *model) override
    {
        // The base class gets the model first; the typed pointer kept here requires a
        // TTextExportOptions.
        TFileExportController::SetModel(model);
        m_options = TRttiUtil::Cast<TTextExportOptions>(model);
    }
    void BindUIPackage() override
    {
        m_view = SetView(std::make_unique<TTextExportView>(*PackageAs<TTextExportUIPackage>()));
    }
    void DoLoadSessionOptions() override
    {
        // Detached while the options fill the controls, so the load does not count as an edit.
        TEventGate::TDetached detached(m_view->Gate());
        m_view->Package.edtDelimiter->setText(m_options->Delimiter);
        m_view->Package.chkWriteHeader->setChecked(m_options->WriteHeader);
    }
    void DoSaveSessionOptions() override
    {
        // Saved untrimmed, unlike the table names elsewhere: " ; " is kept with its spaces.
        m_options->Delimiter = m_view->Package.edtDelimiter->text();
        m_options->WriteHeader = m_view->Package.chkWriteHeader->isChecked();
    }
    // Keeps every file name in order of arrival; SourceChanged only counts its calls.
    void FileNameChanged(const QString &fileName) override { FileNames << fileName; }
    void SourceChanged(TSourceOptions *sourceOptions) override { ++SourceChanges; }

    QStringList FileNames;
    int SourceChanges = 0;

private:
    TTextExportOptions *m_options = nullptr;
    TTextExportView *m_view = nullptr;
};

// Every chosen source item goes into the file of its own name.
class TFileItemMapDestColumnOptions : public TItemMapDestColumnOptions
{
    QM_OBJECT(UFileItemMapDestColumnOptions, TFileItemMapDestColumnOptions)
public:
    // An empty destination name, or one marked as to be created, falls back to the source name:
    // source ORDERS with no chosen destination gives the file "ORDERS".
    QString GetDestItemName(int index) const override
    {
        const TItemMapItem &item = Items()[index];
        return item.DestItemName.isEmpty() || UItemMapItem::IsToBeCreated(item.DestItemName)
                   ? item.SourceItemName
                   : item.DestItemName;
    }
};

class TFileSessionFactory : public TSetsSessionFactory
{
    QM_OBJECT(UFileSessionFactory, TFileSessionFactory)
public:
    std::unique_ptr<TDataConvertModel> NewItemMapDestColumnOptions(const QString &destType) override
    {
        // Both "Txt" and "TxtSet" start with "Txt", so single-file and folder sessions share these
        // column options.
        if (destType.startsWith(QLatin1String("Txt")))
            return std::make_unique<TFileItemMapDestColumnOptions>();
        return TSetsSessionFactory::NewItemMapDestColumnOptions(destType);
    }

protected:
    void RegisterConvertTypes() override
    {
        TSetsSessionFactory::RegisterConvertTypes();
        // Each session-file extension is tied to its convert type name.
        RegisterConvertType(QStringLiteral(".ulf"), QStringLiteral("TableToTxt"));
        RegisterConvertType(QStringLiteral(".ulg"), QStringLiteral("TableSetToTxtSet"));
    }
    void RegisterSessionFileSettings() override
    {
        TSetsSessionFactory::RegisterSessionFileSettings();
        // One-file and folder sessions get separate settings, each with its own extension and
        // filter string.
        RegisterSessionFileSetting(QStringLiteral("TableToTxt"),
                                   {QStringLiteral("FileSessions"), QStringLiteral("Session(*.ulf)|*.ulf"),
                                    QStringLiteral("ulf"), QStringLiteral("Load")});
        RegisterSessionFileSetting(QStringLiteral("TableSetToTxtSet"),
                                   {QStringLiteral("FolderSessions"), QStringLiteral("Session(*.ulg)|*.ulg"),
                                    QStringLiteral("ulg"), QStringLiteral("Load")});
    }
    void RegisterClasses() override
    {
        TSetsSessionFactory::RegisterClasses();
        namespace Kind = UConvertSessionObjectFactory;
        const QString txt = QStringLiteral("Txt");
        // Only the "Txt" kind is registered. The destination and set-container parts are the
        // generic file and folder ones, and the three FileExport kinds name the text classes.
        RegisterDestTypeClass(txt, Kind::DestOptions, QStringLiteral("FileDestOptions"));
        RegisterDestTypeClass(txt, Kind::DestController, QStringLiteral("FileDestController"));
        RegisterDestTypeClass(txt, Kind::DestUIPackage, QStringLiteral("FileDestUIPackage"));
        RegisterDestTypeClass(txt, Kind::DestSetContainOptions, QStringLiteral("FolderContainOptions"));
        RegisterDestTypeClass(txt, Kind::DestSetContainController, QStringLiteral("FolderContainController"));
        RegisterDestTypeClass(txt, Kind::DestSetContainUIPackage, QStringLiteral("FolderContainUIPackage"));
        RegisterDestTypeClass(txt, Kind::FileExportOptions, QStringLiteral("TextExportOptions"));
        RegisterDestTypeClass(txt, Kind::FileExportController, QStringLiteral("TextExportController"));
        RegisterDestTypeClass(txt, Kind::FileExportUIPackage, QStringLiteral("TextExportUIPackage"));
        // Adds the text classes to the registry under the names used just above.
        TRttiUtil::RegisterClass<TTextExportOptions>();
        TRttiUtil::RegisterClass<TTextExportController>();
        TRttiUtil::RegisterClass<TTextExportUIPackage>();
        // The forms' own classes are registered last.
        UWizardFormsClassInit::RegisterClasses(*this);
    }
};
