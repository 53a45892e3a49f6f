#include "app/UConvertApp.h"

#include "app/UExceptionStat.h"
#include "app/cmdline/ULogonBatchFileCreator.h"
#include "engine/io/UUniDBReader.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URttiUtil.h"

#include <cstdio>

TConvertApp::TConvertApp()
{
    if (Singleton() != nullptr)
        throw EAbort(QStringLiteral("The application object exists already."));
    SetSingleton(this);
}

TConvertApp::~TConvertApp()
{
    // The subclass that made the databases has freed them (and the factory before them) in
    // its own destructor: a destructor can not reach an override.
    m_sessionObjectFactory.reset();
    m_batchFileCreator.reset();
    ::SessionObjectFactory = nullptr;
    FixedDateTimeText = false;
    SetSingleton(nullptr);
}

void TConvertApp::Init()
{
    try {
        CreateSessionObjectFactory();
        CreateDatabases();
        ::SessionObjectFactory = m_sessionObjectFactory.get();
        FixedDateTimeText = UseFixedDateTimeText();
        m_batchFileCreator = std::make_unique<TLogonBatchFileCreator>();
        m_batchFileCreator->SetSourceLogonOption(GetSourceLogonOption());
        m_batchFileCreator->SetTargetLogonOption(GetTargetLogonOption());
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &error) {
        ReportStartFailure(error.Message());
        throw EAbort(error.Message());
    }
}

void TConvertApp::ReportStartFailure(const QString &message) const
{
    TLog::Global()->Error(message);
    // No window may open on the command line; standard error is where a script looks.
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    if (!IsCommandLine())
        TExceptionStat::ShowReport(message);
}

int TConvertApp::Run()
{
    const int exitCode = TApp::Run();
    // Frees this object when the class accessor made it; nothing here may touch it after.
    FreeSingleton();
    return exitCode;
}

TConvertApp *TConvertApp::GetConvertApp()
{
    if (Singleton() == nullptr)
        throw Exception(QStringLiteral("TConvertApp not create."));
    return TRttiUtil::Cast<TConvertApp>(Singleton());
}

void TConvertApp::SetSessionObjectFactory(std::unique_ptr<TConvertSessionObjectFactory> factory)
{
    m_sessionObjectFactory = std::move(factory);
}

void TConvertApp::FreeSessionObjectFactory()
{
    ::SessionObjectFactory = nullptr;
    m_sessionObjectFactory.reset();
}
