#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the program's web requests: records each request
// whole (method, target, headers, body) and answers every one with the status and body it
// was given, or, when Silent, accepts and never answers. A Responder, when set, answers in
// place of the fixed answer: any status line, headers and body, at any pace. Multipart forms can be taken
// apart again with FormParts, so a test sees what the server received.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

struct THttpRequest
{
    QByteArray Method;
    QByteArray Target;
    QMap<QByteArray, QByteArray> Headers; // names in small letters
    QByteArray Body;
};

struct THttpFormPart
{
    QMap<QByteArray, QByteArray> Headers; // names in small letters
    QByteArray Name;
    QByteArray FileName;
    QByteArray Content;
};

class THttpTestServer final : public QObject
{
public:
    int StatusCode = 200;
    QByteArray ReasonPhrase = "OK";
    QByteArray ContentType = "text/plain; charset=utf-8";
    QByteArray Body;
    bool Silent = false;
    std::function<void(QTcpSocket *socket, const THttpRequest &request)> Responder;
    QList<THttpRequest> Requests;

    THttpTestServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                Serve(socket);
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    bool IsListening() const { return m_server.isListening(); }
    quint16 Port() const { return m_server.serverPort(); }
    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(Port()); }

    // A Responder of a hostile server: status 200, then a body without end, or of the
    // announced length, sent as fast as the client takes it; SentBytes counts what left.
    std::function<void(QTcpSocket *, const THttpRequest &)> EndlessBody(qint64 announcedLength = -1)
    {
        return [this, announcedLength](QTcpSocket *socket, const THttpRequest &) {
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
            if (announcedLength >= 0)
                head += "Content-Length: " + QByteArray::number(announcedLength) + "\r\n";
            socket->write(head + "Connection: close\r\n\r\n");
            const QByteArray block(64 * 1024, '9');
            QPointer<QTcpSocket> guard(socket);
            const auto fill = [this, guard, block] {
                while (guard && guard->state() == QAbstractSocket::ConnectedState &&
                       guard->bytesToWrite() < 1 << 20) {
                    guard->write(block);
                    SentBytes += block.size();
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, fill);
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++ClosedConnections; });
            fill();
        };
    }
    qint64 SentBytes = 0;
    // Connections of EndlessBody that the client closed.
    int ClosedConnections = 0;

    // A Responder that sends every request on to another address.
    static std::function<void(QTcpSocket *, const THttpRequest &)> Redirect(const QByteArray &location,
                                                                          int status = 307)
    {
        return [location, status](QTcpSocket *socket, const THttpRequest &) {
            socket->write("HTTP/1.1 " + QByteArray::number(status) + " Redirect\r\nLocation: " + location +
                          "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        };
    }

    static QList<THttpFormPart> FormParts(const THttpRequest &request)
    {
        QList<THttpFormPart> parts;
        const QByteArray contentType = request.Headers.value("content-type");
        const qsizetype at = contentType.indexOf("boundary=");
        if (at < 0)
            return parts;
        QByteArray boundary = contentType.mid(at + 9).trimmed();
        if (boundary.startsWith('"') && boundary.endsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray delimiter = "--" + boundary;
        qsizetype position = request.Body.indexOf(delimiter);
        while (position >= 0) {
            position += delimiter.size();
            if (request.Body.mid(position, 2) == "--")
                break;
            position += 2; // CRLF after the delimiter
            const qsizetype next = request.Body.indexOf("\r\n" + delimiter, position);
            if (next < 0)
                break;
            const QByteArray raw = request.Body.mid(position, next - position);
            const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
            THttpFormPart part;
            part.Headers = ParseHeaders(raw.left(headerEnd));
            part.Content = raw.mid(headerEnd + 4);
            const QByteArray disposition = part.Headers.value("content-disposition");
            part.Name = Quoted(disposition, "name=");
            part.FileName = Quoted(disposition, "filename=");
            parts.append(part);
            position = next + 2;
        }
        return parts;
    }

private:
    static QByteArray Quoted(const QByteArray &text, const QByteArray &key)
    {
        qsizetype at = 0;
        while ((at = text.indexOf(key, at)) >= 0) {
            // "name=" also ends "filename="; only a key after a separator counts.
            if (at == 0 || text.at(at - 1) == ' ' || text.at(at - 1) == ';')
                break;
            at += key.size();
        }
        if (at < 0)
            return {};
        const qsizetype start = at + key.size();
        if (text.mid(start, 1) != "\"")
            return text.mid(start, text.indexOf(';', start) - start).trimmed();
        return text.mid(start + 1, text.indexOf('"', start + 1) - start - 1);
    }

    static QMap<QByteArray, QByteArray> ParseHeaders(const QByteArray &block)
    {
        QMap<QByteArray, QByteArray> headers;
        for (const QByteArray &line : block.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        return headers;
    }

    void Serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            THttpRequest request;
            const QByteArray head = buffer->left(headerEnd);
            const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
            request.Method = requestLine.value(0);
            request.Target = requestLine.value(1);
            request.Headers = ParseHeaders(head.mid(head.indexOf("\r\n") + 2));
            const qsizetype length = request.Headers.value("content-length", "0").toLongLong();
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.Body = buffer->mid(headerEnd + 4, length);
            buffer->remove(0, headerEnd + 4 + length);
            Requests.append(request);
            if (Silent)
                return;
            if (Responder) {
                Responder(socket, request);
                return;
            }
            QByteArray answer = "HTTP/1.1 " + QByteArray::number(StatusCode) + ' ' + ReasonPhrase + "\r\n";
            answer += "Content-Type: " + ContentType + "\r\n";
            answer += "Content-Length: " + QByteArray::number(Body.size()) + "\r\n";
            answer += "Connection: close\r\n\r\n" + Body;
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
};
