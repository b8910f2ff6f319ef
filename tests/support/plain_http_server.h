#pragma once

#include "support/peer_process.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// Python's http.server in HTTP/1.1 mode on 127.0.0.1, serving the files put into it, as an
// ordinary web server does: a HEAD answer names the file's Content-Length and has no body, and
// connections are kept alive. A path under /stall/ sends the headers and the first KiB of its
// file, then holds the connection without another byte for kStallSeconds.
class PlainHttpServer
{
public:
    static constexpr int kStallSeconds = 20;

    PlainHttpServer();

    bool isListening() const { return m_port > 0; }
    void put(const QString &name, const QByteArray &bytes);
    // The file's address; `stalling` gives the one under /stall/.
    QUrl url(const QString &name, bool stalling = false) const;

private:
    QTemporaryDir m_folder;
    PeerProcess m_process;
    int m_port = 0;
};
