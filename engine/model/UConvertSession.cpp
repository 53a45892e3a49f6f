/*
 * Builds a conversion session from a convert type. The factory makes the source set, destination
 * set and item map that fit the type's shape; the session adds the rows-selection and misc options
 * and keeps all six in one owning vector. The pointer members are views into that vector and live
 * as long as the session. A load reads each model from one parsed ini section, then fills in a
 * missing convert type and its ends. During a run, ConfigOne makes an item current and points the
 * shared convert item at that item's options; AfterConvertOne follows each item.
 */
#include "engine/model/UConvertSession.h"

#include "engine/model/UConvertItem.h"
#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/UItemMapOptions.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"

#include <QFile>
#include <QFileInfo>

namespace {
// An explicit factory takes priority. Otherwise the global SessionObjectFactory is used, and with
// neither the constructor raises before any model is built.
TConvertSessionObjectFactory *ResolveFactory(TConvertSessionObjectFactory *factory)
{
    if (factory == nullptr)
        factory = SessionObjectFactory;
    if (factory == nullptr)
        throw Exception(QStringLiteral("TConvertSession.Create: no session object factory"));
    return factory;
}

// An unreadable file would otherwise read as an empty one and load defaults without a word.
void CheckReadable(const QString &fileName)
{
    // Only a file that exists is checked; a missing name goes on to the load unchecked.
    if (!QFileInfo::exists(fileName))
        return;
    // Checked before it is opened: opening a pipe would wait for a writer.
    const QString problem = UFileUtil::InputFileProblem(fileName);
    if (!problem.isEmpty())
        throw EInOutError(QStringLiteral("Cannot read file \"%1\": it %2").arg(fileName, problem));
    // The file is opened only to show that it can be. QFile closes it when it goes out of scope,
    // before the ini load opens it again.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
}

// Hands ownership to the vector and returns a view of the model, typed as T, which stays valid
// while the vector holds it.
template <typename T>
T *Append(std::vector<std::unique_ptr<TDataConvertModel>> &models, std::unique_ptr<T> model)
{
    T *result = model.get();
    models.push_back(std::move(model));
    return result;
}
} // namespace

TConvertSession::TConvertSession(std::unique_ptr<TConvertTypeOptions> convertType,
                                 TConvertSessionObjectFactory *factory)
    : m_factory(ResolveFactory(factory))
{
    // This runs after the member initialiser, so a missing factory is reported before a missing
    // convert type.
    if (convertType == nullptr)
        throw EArgumentError(QStringLiteral("TConvertSession.Create: no convert type"));
    // All three are built from the same convert type, so their shapes match. For a type of none of
    // the three shapes these calls raise, because their table rows fall back to an error.
    auto sourceSet = m_factory->NewSourceSetOptions(*convertType);
    auto destSet = m_factory->NewDestSetOptions(*convertType);
    auto itemMap = m_factory->NewItemMapOptions(*convertType);
    auto rowsSelect = std::make_unique<TConvertRowsSelectOptions>();
    auto misc = std::make_unique<TConvertMiscOptions>();
    // The sets are wired in before they move into the vector. Moving a unique_ptr leaves the
    // object where it is, so these pointers stay valid.
    itemMap->SetSourceSet(sourceSet.get());
    itemMap->SetDestSet(destSet.get());
    // The order of these Append calls sets the model order that load, save, SameAs, CheckBeforeRun
    // and the debug log all follow.
    m_convertType = Append(m_models, std::move(convertType));
    m_sourceSet = Append(m_models, std::move(sourceSet));
    m_destSet = Append(m_models, std::move(destSet));
    m_itemMap = Append(m_models, std::move(itemMap));
    m_rowsSelect = Append(m_models, std::move(rowsSelect));
    m_misc = Append(m_models, std::move(misc));
    m_convertItem = std::make_unique<TConvertItem>();
}

TConvertSession::~TConvertSession()
{
    // The item map points at the sets; it goes before them.
    for (auto it = m_models.rbegin(); it != m_models.rend(); ++it)
        it->reset();
}

void TConvertSession::LoadFromFile(const QString &fileName)
{
    CheckReadable(fileName);
    // Only the ini path is made absolute; fileName is passed on as given, for the base load and
    // for the extension lookup.
    LoadFromFile(fileName, TMyIniFile(QFileInfo(fileName).absoluteFilePath()));
}

void TConvertSession::LoadFromFile(const QString &fileName, const TMyIniFile &file)
{
    TTaskSession::LoadFromFile(fileName);
    const QString section = ModelSection();
    // Each model's AfterLoad runs before the next model reads. A throw from either one ends the
    // loop.
    for (const auto &model : m_models) {
        model->LoadFromIni(file, section);
        model->AfterLoad();
    }
    // For example, a file "s.abc" without a ConvertType key gets the kind registered for ".abc"; a
    // file without a suffix keeps the empty kind.
    if (m_convertType->ConvertType.isEmpty()) {
        const QString suffix = QFileInfo(fileName).suffix();
        if (!suffix.isEmpty())
            m_convertType->ConvertType = m_factory->GetConvertTypeByExt(QLatin1Char('.') + suffix);
    }
    // A file without the keys would leave the ends empty, and the session would then read as
    // 1-to-1 whatever its sets are; the ends follow from the convert type as in a clone.
    if (m_convertType->SourceType.isEmpty() || m_convertType->DestType.isEmpty()) {
        // Only the two ends are copied from the clone; the ConvertType and every other value read
        // from the file stay.
        const std::unique_ptr<TConvertTypeOptions> ends = TConvertTypeOptions::Clone(*m_convertType);
        m_convertType->SourceType = ends->SourceType;
        m_convertType->DestType = ends->DestType;
    }
}

QStringList TConvertSession::UnknownKeyWarnings(const TMyIniFile &file, const QString &fileName)
{
    const QString section = ModelSection();
    // A key a model reads only in some settings (UpdateKey for an update) is still its key:
    // what the models write counts as known too.
    TMyIniFile written{QString()};
    // The scratch ini has no file name and is never written to disk here; it only collects the
    // keys that the models save.
    for (const auto &model : m_models)
        model->SaveToIni(written, section);
    TStringList writtenKeys;
    written.ReadSection(section, writtenKeys);
    const QStringList known = writtenKeys.ToQStringList();
    TStringList unasked;
    // The unasked keys come from the same parsed file, so this only means something after
    // LoadFromFile has read that file.
    file.UnaskedKeys(section, unasked);
    QStringList warnings;
    // The match ignores case: "loadrowstype" counts as known.
    for (const QString &key : unasked)
        if (!known.contains(key, Qt::CaseInsensitive))
            warnings << QStringLiteral("The key \"%1\" of the section \"%2\" of %3 is not known and is ignored; "
                                       "the keys are %4.")
                            .arg(key, section, fileName, known.join(QStringLiteral(", ")));
    return warnings;
}

bool TConvertSession::SameAs(const TTaskSession &other) const
{
    const auto *session = TRttiUtil::Cast<const TConvertSession>(&other);
    // Sessions with different model counts differ; otherwise the models are compared pairwise in
    // vector order, and the first mismatch ends the loop.
    if (m_models.size() != session->m_models.size())
        return false;
    for (std::size_t i = 0; i < m_models.size(); ++i)
        if (!m_models[i]->SameAs(*session->m_models[i]))
            return false;
    return true;
}

void TConvertSession::SaveModels(const QString &fileName)
{
    const QString section = ModelSection();
    TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    for (const auto &model : m_models)
        model->SaveToIni(ini, section);
    ini.UpdateFile();
}

bool TConvertSession::IsBlank() const
{
    // A session with a file name is never blank. An unnamed one is blank when its destination text
    // is empty or it has no items.
    if (!FileName().isEmpty())
        return false;
    return m_destSet->GetDestText().isEmpty() || ItemCount() == 0;
}

std::unique_ptr<TTaskSession> TConvertSession::NewComparisonSession() const
{
    // Only the convert type is cloned. The new session's models come fresh from the factory and
    // are not loaded from any file.
    return m_factory->NewSessionFromTypeOptions(TConvertTypeOptions::Clone(*m_convertType));
}

QString TConvertSession::Description() const
{
    return QStringLiteral("From : ") + m_sourceSet->GetSourceText() + QStringLiteral("\r\nTo : ") +
           m_destSet->GetDestText();
}

void TConvertSession::CheckBeforeRun() const
{
    for (const auto &model : m_models)
        model->CheckBeforeRun();
}

int TConvertSession::ItemCount() const
{
    return m_itemMap->ItemCount();
}

void TConvertSession::ConfigOne(int index)
{
    // The item map is configured before the sets are asked below for their current source and
    // destination options.
    m_itemMap->ConfigItem(index);
    for (const auto &model : m_models)
        TLog::Global()->Debug(model->Description());
    TSourceOptions *source = m_sourceSet->SourceOptions();
    // For example, 3 items set this to true and 1 item sets it to false.
    m_convertItem->NeedsSample = ItemCount() > 1;
    m_convertItem->SourceOptions = source;
    m_convertItem->DestOptions = m_destSet->DestOptions();
    m_convertItem->RowsSelectOptions = m_rowsSelect;
    m_convertItem->MiscOptions = m_misc;
    // The options are handed over before this check, so a raise leaves the convert item pointing
    // at this index. The texts are compared exactly as written, with case mattering.
    if (source->IsFileSource() && m_misc->LogFile == source->GetSourceText())
        throw Exception(QStringLiteral("Log File can not set to Source Data File."));
}

bool TConvertSession::CanConvertCurrent() const
{
    // Asks the destination options of the item that ConfigOne made current.
    return m_destSet->DestOptions()->CopiesData();
}

void TConvertSession::AfterConvertOne(int index)
{
    m_itemMap->AfterConvertItem(index);
}

QString TConvertSession::CurrentSourceName() const
{
    return m_sourceSet->SourceOptions()->GetItemName();
}

QString TConvertSession::CurrentDestName() const
{
    return m_destSet->DestOptions()->GetItemName();
}
