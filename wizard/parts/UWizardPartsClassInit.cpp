/*
 * Registers the table source, query source and table destination option classes, and installs the
 * reader the destination-table source uses on a source part. A table source gives its database
 * kind, schema, table and title. Any other source option prepares its table structure, then gives
 * its field types and title.
 */
#include "wizard/parts/UWizardPartsClassInit.h"

#include "database/UDestTableSource.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "wizard/parts/UQuerySourceOptions.h"
#include "wizard/parts/UTableDestOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

void UWizardPartsClassInit::RegisterClasses()
{
    TRttiUtil::RegisterClass<TTableSourceOptions>();
    TRttiUtil::RegisterClass<TQuerySourceOptions>();
    TRttiUtil::RegisterClass<TTableDestOptions>();
    // The create-table dialog's "New Table" reads the source part through this.
    UDestTableSource::SetReader([](TObject &options) {
        TDestTableSource source;
        // A table source answers with names only, so its structure is not read here.
        if (auto *table = dynamic_cast<TTableSourceOptions *>(&options)) {
            source.IsTable = true;
            source.SourceKindName = table->GetSourceDBType();
            source.SourceSchema = table->GetSourceSchema();
            source.SourceTable = table->GetSourceTable();
            source.ItemTitle = table->SourceTitle();
            return source;
        }
        auto *other = dynamic_cast<TSourceOptions *>(&options);
        // An object that is not a source option fails with a cast error naming its class.
        if (other == nullptr)
            throw EInvalidCast(TRttiUtil::CastErrorText(
                QStringLiteral("TObject"), QStringLiteral("TSourceOptions"), options.ClassName()));
        other->PrepareTableStruct();
        source.FieldTypes.Assign(*other->GetFieldTypes());
        source.ItemTitle = other->SourceTitle();
        return source;
    });
}
