/*
 * Runs a small Python server as a child process over a temporary folder and learns its port from
 * the first line it prints. `put` writes into that folder, so files can be added while the server
 * runs. The folder is declared before the process, so the process is ended before the folder is
 * removed.
 */
#include "support/plain_http_server.h"

#include <QFile>

namespace {

constexpr int kStartTimeoutMs = 60000; // python starts slowly on a busy machine

// Ends on its own after a while, should its parent not end it.
const char kScript[] = R"(
import functools, http.server, sys, threading, time

class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        if self.path.startswith("/stall/"):
            self.path = self.path[len("/stall"):]
        return super().do_HEAD()

    def do_GET(self):
        if not self.path.startswith("/stall/"):
            return super().do_GET()
        self.path = self.path[len("/stall"):]
        body = self.send_head()
        if body:
            self.wfile.write(body.read(1024))
            self.wfile.flush()
            time.sleep(int(sys.argv[2]))
            body.close()

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
server.daemon_threads = True
threading.Timer(300, server.shutdown).start()
print(server.server_address[1], flush=True)
server.serve_forever()
)";

} // namespace

PlainHttpServer::PlainHttpServer() : m_process(makePeerProcess())
{
    m_process->start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), m_folder.path(),
                                                 QString::number(kStallSeconds)});
    // The script prints its port only once the socket is bound, so the first output also means
    // that connections are accepted. If either wait fails, `m_port` stays 0 and `isListening` is
    // false.
    if (!m_process->waitForStarted(kStartTimeoutMs) || !m_process->waitForReadyRead(kStartTimeoutMs))
        return;
    m_port = m_process->readLine().trimmed().toInt();
}

void PlainHttpServer::put(const QString &name, const QByteArray &bytes)
{
    QFile file(m_folder.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QUrl PlainHttpServer::url(const QString &name, bool stalling) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2/%3").arg(m_port).arg(stalling ? "/stall" : "").arg(name));
}
