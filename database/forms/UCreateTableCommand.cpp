/*
 * Prepares and runs the create-table dialog, which reports whether a table was made. The command
 * hands the dialog a dictionary, then either the helper's field list or a mapped definition.
 * TNewTableCreator wires a fresh command to a given database object with an empty helper.
 * TDestTableCreator builds its command once on the target database object, and on each run fills
 * it either from the mapped source table or from the helper's mapped field types.
 */
#include "database/forms/UCreateTableCommand.h"

#include "database/UDBObjectFactory.h"
#include "database/UDestTableSource.h"
#include "database/USqlExecutor.h"
#include "database/UTableCreateHelper.h"
#include "database/UTableCreator.h"
#include "database/UTableInfo.h"
#include "database/UTableInfoMapper.h"
#include "database/forms/UCreateTableDlg.h"
#include "foundation/UException.h"

TCreateTableCommand::TCreateTableCommand() : m_dialog(std::make_unique<TCreateTableDlg>()) {}

TCreateTableCommand::~TCreateTableCommand() = default;

void TCreateTableCommand::SetTableCreator(TTableCreator *creator)
{
    m_tableCreator = creator;
    // The dialog takes the data types, supported features and name rules from the creator, so it
    // must get the same non-null creator the command keeps.
    m_dialog->SetTableCreator(creator);
}

bool TCreateTableCommand::ShowDialog()
{
    // The result is the dialog's own flag rather than the exec return code: that flag stays false
    // after a cancel or a failed create.
    m_dialog->exec();
    return m_dialog->Created();
}

bool TCreateTableCommand::Run()
{
    // The dictionary goes first because SetDBDictionary fills the schema list that SetSchema then
    // searches.
    m_dialog->SetDBDictionary(m_dictionary);
    if (m_helper != nullptr && !m_helper->DestSchema.isEmpty())
        m_dialog->SetSchema(m_helper->DestSchema);
    m_dialog->SetTableName(m_helper != nullptr ? m_helper->NewTableName : QString());
    // An empty helper list leaves m_fieldList as it was, so a later Run shows the columns of the
    // earlier one again.
    if (m_helper != nullptr && !m_helper->FieldList().IsEmpty())
        m_fieldList.Assign(m_helper->FieldList());
    m_dialog->SetFieldList(&m_fieldList);
    m_dialog->LoadFieldList();
    return ShowDialog();
}

// The schema and table name come from the definition itself; the helper is not read here.
bool TCreateTableCommand::RunWithTableInfo(const TTableInfo &info)
{
    m_dialog->SetDBDictionary(m_dictionary);
    m_dialog->LoadTableInfo(info);
    return ShowDialog();
}

QString TCreateTableCommand::GetNewTableName() const
{
    return m_dialog->GetTableName();
}

bool TNewTableCreator::Execute()
{
    if (m_database == nullptr)
        throw Exception(QStringLiteral("TNewTableCreator.Execute: no database object is set"));
    TCreateTableCommand command;
    TTableCreateHelper helper;
    command.SetDBDictionary(m_database->GetDBDictionary());
    command.SetHelper(&helper);
    // The creator is made for the database object's kind by name and given its executor, so the
    // dialog's table and index statements run on that database.
    const std::unique_ptr<TTableCreator> creator =
        TDBObjectFactory::CreateTableCreator(m_database->GetName());
    creator->SetSqlExecutor(m_database->GetSqlExecutor());
    command.SetTableCreator(creator.get());
    // With the name cleared, the dialog opens without a table name.
    helper.NewTableName.clear();
    const bool created = command.Run();
    m_newTableName = command.GetNewTableName();
    return created;
}

TDestTableCreator::TDestTableCreator()
{
    if (TargetDBObject == nullptr)
        throw Exception(QStringLiteral("TDestTableCreator: no target database object"));
    m_command = std::make_unique<TCreateTableCommand>();
    m_helper = std::make_unique<TTableCreateHelper>();
    m_command->SetDBDictionary(TargetDBObject->GetDBDictionary());
    m_command->SetHelper(m_helper.get());
    m_destKindName = TargetDBObject->GetName();
    m_sqlExecutor = TargetDBObject->GetSqlExecutor();
    m_tableCreator = TDBObjectFactory::CreateTableCreator(m_destKindName);
    m_tableCreator->SetSqlExecutor(m_sqlExecutor);
    m_command->SetTableCreator(m_tableCreator.get());
}

TDestTableCreator::~TDestTableCreator() = default;

bool TDestTableCreator::Execute()
{
    if (m_sourceOptions == nullptr)
        throw Exception(QStringLiteral("TDestTableCreator.Execute: no source options are set"));
    // A table source yields a full definition to map into the dialog. Any other source yields only
    // field names and types, which the helper maps for the destination kind.
    TDestTableSource source = UDestTableSource::Read(*m_sourceOptions);
    if (source.IsTable) {
        TTableInfoMapper mapper;
        const std::unique_ptr<TTableInfo> info =
            mapper.Map(source.SourceKindName, source.SourceSchema, source.SourceTable, m_destKindName,
                       DestSchema, source.ItemTitle);
        // A mapping failure propagates before the dialog is shown.
        return m_command->RunWithTableInfo(*info);
    }
    m_helper->DestSchema = DestSchema;
    m_helper->NewTableName = source.ItemTitle;
    m_helper->MapFieldTypes(source.FieldTypes, m_destKindName);
    return m_command->Run();
}

QString TDestTableCreator::GetNewTableName() const
{
    return m_command->GetNewTableName();
}
