#pragma once
// What the tests that run the Oracle provider against the client-library double share: the
// double's own report functions and logons to its databases.

#include "tests/platform/oci/OciTestSupport.h"

#include <QLibrary>

namespace OciTest {

// What the double reports about itself, beside the client's functions.
template <typename T> T DoubleFunction(const char *name)
{
    static QLibrary library(qEnvironmentVariable("QUILLMERE_OCI_LIBRARY"));
    auto function = reinterpret_cast<T>(library.resolve(name));
    if (function == nullptr)
        qFatal("The test double lacks %s: %s", name, qPrintable(library.errorString()));
    return function;
}

inline int LiveHandles()
{
    return DoubleFunction<int (*)()>("QmOciDoubleLiveHandles")();
}

inline std::unique_ptr<IDacDriverConnection> Open(const QString &server,
                                                  const TStringList &options = TStringList(),
                                                  const QString &password = QStringLiteral("secret"),
                                                  int port = 0, const QString &database = QString())
{
    std::unique_ptr<IDacDriverConnection> connection = NewConnection();
    TDacConnectParams params;
    params.Server = server;
    params.Port = port;
    params.Username = QStringLiteral("scott");
    params.Password = password;
    params.Database = database;
    params.SpecificOptions = &options;
    connection->Connect(params);
    return connection;
}

inline QString ConnectError(const QString &server, const QString &password,
                            const TStringList &options = TStringList())
{
    try {
        Open(server, options, password);
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
    return QString();
}

} // namespace OciTest
