#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

class FakeOnlineService;

// What FakeOnlineService tells everyone alike: the latest notice and version, the settings
// page's partner and QR-code lists, and canned answers of the two AI endpoints.
class FakeOnlineContent
{
public:
    explicit FakeOnlineContent(FakeOnlineService &service);

    QJsonObject notice{{"id", 7}, {"title", "维护通知"}, {"content", "今晚升级"}, {"url", "https://example.com/n/7"}};
    // downUrl is a full URL; the update check sends 0. By default no newer version than this
    // build's 19 is served, so nothing is downloaded.
    QJsonObject version{{"versNum", 19},
                        {"downUrl", "https://example.com/Ovrant-2.1.2.exe"},
                        {"note", "修复问题"},
                        {"createAt", "2024-05-01 10:00:00"}};
    QJsonArray friends;
    QJsonArray groupQrcodes;
    // Between "<结果>" and "</结果>" in the reply's data.
    QJsonObject commandAnswer{{"command", "ls -la"}, {"description", "列出文件"}};
    // Installer files by name, served at "/installers/<name>" (GET and HEAD); other names 404.
    QMap<QString, QByteArray> installers;
    // The start-up call "/download/19" counts here.
    int downloads = 0;
};
