/*
 * Registers the wizard library's option classes. RegisterClasses adds nine part and item-map
 * column option classes to the RTTI registry and installs ReadDestTableSource as the reader
 * UDestTableSource uses. RegisterFrameworkClasses adds the set and item-map option types to a
 * given session object factory through one registrar. It then adds the two file-type parts through
 * a second registrar marked Completed.
 */
#include "wizard/UWizardClassInit.h"

#include "database/UDestTableSource.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UFrameworkClassRegistrar.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "wizard/framework/U1ItemDestSetOptions.h"
#include "wizard/framework/U1ItemSourceSetOptions.h"
#include "wizard/framework/U1To1ItemMapOptions.h"
#include "wizard/framework/UNItemDestSetOptions.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/UNTo1ItemMapOptions.h"
#include "wizard/framework/UNToNItemMapOptions.h"
#include "wizard/parts/UDestBatchDBOptions.h"
#include "wizard/parts/UFileDestOptions.h"
#include "wizard/parts/UFolderContainOptions.h"
#include "wizard/parts/UQuerySourceOptions.h"
#include "wizard/parts/USchemaChoiceOptions.h"
#include "wizard/parts/USchemaContainOptions.h"
#include "wizard/parts/USourceItemsOptions.h"
#include "wizard/parts/UTableDestOptions.h"
#include "wizard/parts/UTableItemMapDestColumnOptions.h"
#include "wizard/parts/UTableItemMapSourceColumnOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

namespace {
// What the create-table dialog's "New Table" needs of a source part.
TDestTableSource ReadDestTableSource(TObject &options)
{
    // Source options that are a table source give their kind, schema, table and title, with
    // IsTable set and no field types. Any other source options give their prepared field types and
    // title instead. An object that is not source options at all throws EInvalidCast naming its
    // actual class.
    TDestTableSource source;
    // The table case is tested first, so a table source never has its structure prepared here.
    if (auto *table = dynamic_cast<TTableSourceOptions *>(&options)) {
        source.IsTable = true;
        source.SourceKindName = table->GetSourceDBType();
        source.SourceSchema = table->GetSourceSchema();
        source.SourceTable = table->GetSourceTable();
        source.ItemTitle = table->SourceTitle();
        return source;
    }
    auto *other = dynamic_cast<TSourceOptions *>(&options);
    if (other == nullptr)
        throw EInvalidCast(TRttiUtil::CastErrorText(QStringLiteral("TObject"),
                                                    QStringLiteral("TSourceOptions"), options.ClassName()));
    // Prepared first so that GetFieldTypes has a structure to copy.
    other->PrepareTableStruct();
    source.FieldTypes.Assign(*other->GetFieldTypes());
    source.ItemTitle = other->SourceTitle();
    return source;
}
} // namespace

void UWizardClassInit::RegisterClasses()
{
    TRttiUtil::RegisterClass<TTableSourceOptions>();
    TRttiUtil::RegisterClass<TQuerySourceOptions>();
    TRttiUtil::RegisterClass<TTableDestOptions>();
    TRttiUtil::RegisterClass<TSchemaChoiceOptions>();
    TRttiUtil::RegisterClass<TSourceItemsOptions>();
    TRttiUtil::RegisterClass<TSchemaContainOptions>();
    TRttiUtil::RegisterClass<TDestBatchDBOptions>();
    TRttiUtil::RegisterClass<TTableItemMapSourceColumnOptions>();
    TRttiUtil::RegisterClass<TTableItemMapDestColumnOptions>();
    // Installed after the classes are registered, so the reader is in place once RegisterClasses
    // returns.
    UDestTableSource::SetReader(&ReadDestTableSource);
}

void UWizardClassInit::RegisterFrameworkClasses(TConvertSessionObjectFactory &factory)
{
    TFrameworkClassRegistrar plain(factory);
    plain.WithType<T1ItemSourceSetOptions>();
    plain.WithTypeAndSetType<TNItemSourceSetOptions>();
    plain.WithType<T1ItemDestSetOptions>();
    plain.WithType<TNItemDestSetOptions>();
    plain.Plain<T1To1ItemMapOptions>();
    plain.Plain<TNTo1ItemMapOptions>();
    plain.WithTypeOptions<TNToNItemMapOptions>();
    // The file types' parts: Init needs the factory for the format-specific half, which the
    // factory's own completion, asked for a TDestOptions, does not pass to them.
    TFrameworkClassRegistrar completing(factory, TFrameworkClassRegistrar::Completed);
    completing.WithType<TFileDestOptions>();
    completing.WithType<TFolderContainOptions>();
}
