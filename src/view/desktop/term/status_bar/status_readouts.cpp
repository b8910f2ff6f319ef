/*
 * Formats monitor samples into short texts without keeping any state. A missing CPU sample or root
 * file system shows the placeholder, while missing network data gives zero rates, so a caller can
 * format the result without checking.
 */
#include "view/desktop/term/status_bar/status_readouts.h"

#include "core/model/size_formatter.h"

namespace {

const QString kCpuForm = QStringLiteral("CPU: %1%");
const QString kMemoryForm = QStringLiteral("内存: %1% ");
const QString kRootForm = QStringLiteral("文件管理: %1");
const QString kPerSecond = QStringLiteral("/s");

} // namespace

QString StatusReadouts::cpu(const std::optional<CpuGroup> &sample)
{
    if (!sample)
        return QString::fromUtf8(kNone);
    // One decimal: a usage of 12.34 reads "CPU: 12.3%".
    return kCpuForm.arg(QString::number(sample->avg.usage, 'f', 1));
}

QString StatusReadouts::memory(const MemoryModel &sample)
{
    return kMemoryForm.arg(sample.usagePercent());
}

QString StatusReadouts::rootFileSystem(const FileSystemData &sample)
{
    const std::optional<FileSystemInfo> root = sample.getRoot();
    return kRootForm.arg(root ? root->percent : QString::fromUtf8(kNone));
}

NetworkRate StatusReadouts::rates(const NetworkStatModel &sample, const QString &chosen)
{
    if (sample.networkStat.isEmpty())
        return {};
    // A chosen interface that is not in this sample falls back to the first one, just as no choice
    // does.
    const NetworkStat *shown = chosen.isEmpty() ? nullptr : sample.find(chosen);
    if (!shown)
        shown = &sample.networkStat.constFirst();
    if (shown->history.isEmpty())
        return {};
    const NetworkRate &latest = shown->history.constLast();
    // The casts drop the fraction: 1536.7 becomes 1536.
    return {double(qint64(latest.rxRate)), double(qint64(latest.txRate))};
}

QString StatusReadouts::rate(double bytesPerSecond)
{
    return SizeFormatter::formatSize(qint64(bytesPerSecond)) + kPerSecond;
}

QString StatusReadouts::interfaceName(const NetworkStat &stat)
{
    return stat.interface.value_or(QString::fromUtf8(kUnknownInterface));
}
