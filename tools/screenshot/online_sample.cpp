#include "online_sample.h"

#include <iterator>

namespace {
constexpr int kChunkMs = 40;
constexpr int kCommands = 45;

const char *const kTitles[] = {"查看端口占用", "磁盘使用排行", "批量重命名", "查找大文件", "实时网速", "进程树"};
const char *const kContents[] = {
    "ss -tlnp | grep {[$port]}",
    "du -sh {[$dir]}/* | sort -rh | head -n {[$count]}",
    "for f in *.{[$ext]}; do\n  mv \"$f\" \"{[$prefix]}_$f\"\ndone",
    "find {[$dir]} -type f -size +{[$size]} -exec ls -lh {} \\;",
    "# 每秒刷新一次\nwatch -n 1 cat /proc/net/dev",
    "ps -ef --forest | less",
};

const char kAnswer[] = "data:查看端口占用有几种常用方法：\n\n"
                       "data:\ndata:1. 使用 `ss` 命令，速度最快\n\n"
                       "data:\ndata:2. 使用 `lsof` 查看进程\n\n"
                       "data:\ndata:3. 使用 `netstat`（较旧的系统）\n\n"
                       "data:\ndata:\ndata:例如查看 **8080** 端口：\n\n"
                       "data:\ndata:\ndata:```bash\ndata:ss -tlnp | grep 8080\ndata:lsof -i :8080\ndata:```\n\n"
                       "data:\ndata:\ndata:输出中的 *pid* 即占用端口的进程号。\n\n";
constexpr qsizetype kChunkBytes = 24;

// Cut without regard to characters: the client puts split UTF-8 together again.
QList<QByteArray> answerChunks()
{
    QList<QByteArray> chunks;
    const QByteArray answer(kAnswer);
    for (qsizetype at = 0; at < answer.size(); at += kChunkBytes)
        chunks.append(answer.mid(at, kChunkBytes));
    return chunks;
}
}

OnlineSample::OnlineSample()
{
    FakeOnlineMarket &market = m_service.market();
    market.addClass(2, QStringLiteral("网络"));
    market.addClass(3, QStringLiteral("文件"));
    market.addClass(4, QStringLiteral("系统"));
    const QStringList authors{QStringLiteral("运维小王"), QStringLiteral("alice"), QStringLiteral("老张")};
    for (int i = 0; i < kCommands; ++i) {
        const int kind = i % int(std::size(kTitles));
        market.addCommand(100 + i % 3, authors.at(i % 3),
                          {{"title", QStringLiteral("%1 #%2").arg(QString::fromUtf8(kTitles[kind])).arg(i + 1)},
                           {"remark", QStringLiteral("常用的 Linux 命令，带参数模板")},
                           {"content", QString::fromUtf8(kContents[kind])},
                           {"classId", 2 + i % 3},
                           {"syncCommandId", QStringLiteral("sample-%1").arg(i)}});
    }
    m_service.ai().setDefault(FakeOnlineAi::timed(answerChunks(), kChunkMs));
}
