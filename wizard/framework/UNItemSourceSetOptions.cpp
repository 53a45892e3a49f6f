#include "wizard/framework/UNItemSourceSetOptions.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "wizard/framework/USourceSetChoiceOptions.h"

#include <QFileInfo>

namespace {
const QString SetTypeNTo1 = QStringLiteral("SetTypeNTo1");
const QString SetTypeNToN = QStringLiteral("SetTypeNToN");

// Case-sensitive, anywhere in the file: files written before the source options of a set
// were stored lack the key, and their sources keep the defaults.
bool FileHoldsSourceOptions(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    return UFileUtil::LoadTextFile(fileName).contains(QLatin1String("MapColumns="));
}
} // namespace

TNItemSourceSetOptions::TNItemSourceSetOptions(const QString &sourceType, const QString &setType)
    : TSourceSetOptions(sourceType), m_setType(setType)
{}

TNItemSourceSetOptions::~TNItemSourceSetOptions() = default;

void TNItemSourceSetOptions::Init(TConvertSessionObjectFactory &factory)
{
    TSourceSetOptions::Init(factory);
    SourceOptions()->SetSetType(m_setType);
    std::unique_ptr<TDataConvertModel> choice = factory.NewSourceSetChoiceOptions(SourceType());
    m_choiceOptions.reset(TRttiUtil::Cast<TSourceSetChoiceOptions>(choice.get()));
    choice.release();
}

TSourceSetChoiceOptions &TNItemSourceSetOptions::Choice() const
{
    if (m_choiceOptions == nullptr)
        throw Exception(QStringLiteral("TNItemSourceSetOptions: Init was not called"));
    return *m_choiceOptions;
}

void TNItemSourceSetOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    Choice().SaveToIni(ini, section);
    SourceOptions()->SaveToIni(ini, section);
    // The source options share keys with the choice (the schema, whether views are listed)
    // and hold only the item they were last set up for, or their defaults: the set copies
    // from what the choice says, so its values stand where both write a key.
    Choice().SaveToIni(ini, section);
}

void TNItemSourceSetOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    Choice().LoadFromIni(ini, section);
    const bool ownKeys = m_setType == SetTypeNTo1 || FileHoldsSourceOptions(ini.FileName());
    if (ownKeys)
        SourceOptions()->LoadFromIni(ini, section);
    const QString first = Choice().GetFirstItem();
    // Without keys of their own the source options' defaults name the connection's own
    // schema: the first item is read where the choice says, as every item of the run is.
    if (ownKeys)
        SourceOptions()->SetSourceName(first);
    else
        Choice().ConfigSourceOptions(*SourceOptions(), 0);
    SourceOptions()->AfterLoad();
}

bool TNItemSourceSetOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *set = TRttiUtil::Cast<const TNItemSourceSetOptions>(&other);
    return Choice().SameAs(set->Choice()) && SourceOptions()->SameAs(*set->SourceOptions());
}

void TNItemSourceSetOptions::AfterLoad()
{
    Choice().AfterLoad();
}

void TNItemSourceSetOptions::Refresh(const TStringList &succeededItems)
{
    Choice().RefreshItems(succeededItems);
}

void TNItemSourceSetOptions::ConfigItem(int index)
{
    Choice().ConfigSourceOptions(*SourceOptions(), index);
    if (m_setType == SetTypeNToN)
        SourceOptions()->ClearSelectedColumnsIfNotMapped();
    SourceOptions()->AfterLoad();
}

int TNItemSourceSetOptions::ItemCount() const
{
    return Choice().GetItemCount();
}

QString TNItemSourceSetOptions::GetSourceText() const
{
    return Choice().GetSchemaName();
}

int TNItemSourceSetOptions::IndexOfItem(const QString &name) const
{
    return Choice().IndexOfItem(name);
}

const TStringList &TNItemSourceSetOptions::GetItems() const
{
    return Choice().GetItems();
}

QString TNItemSourceSetOptions::GetDefaultDestItemName(const QString &sourceName) const
{
    return Choice().GetDefaultDestItemName(sourceName);
}
