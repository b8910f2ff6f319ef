#include "library_path_override.h"
#include "core/serial/serial_library.h"
#include "core/serial/serial_port.h"
#include "support/is_ok.h"
#include "support/serial_pair.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <libserialport.h>

// The loader declares the library's values itself, so the program builds without its header.
static_assert(SerialLibrary::kOk == SP_OK && SerialLibrary::kErrorArg == SP_ERR_ARG
              && SerialLibrary::kErrorFail == SP_ERR_FAIL && SerialLibrary::kErrorMem == SP_ERR_MEM
              && SerialLibrary::kErrorSupp == SP_ERR_SUPP);
static_assert(SerialLibrary::kModeReadWrite == SP_MODE_READ_WRITE && SerialLibrary::kParityNone == SP_PARITY_NONE);
static_assert(SerialLibrary::kEventRxReady == SP_EVENT_RX_READY && SerialLibrary::kEventError == SP_EVENT_ERROR);

namespace {

const QString kRealLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/libserialport.so.0");
const QString kMissingPort = QStringLiteral("/dev/ovrant-no-such-port");

// A port that exists nowhere, opened through whatever library LIBSERIALPORT_PATH gives.
QString missingPortError()
{
    const Result<std::shared_ptr<const SerialLibrary>> library = SerialLibrary::load();
    if (!library)
        return QStringLiteral("not loaded: ") + library.error();
    const Result<std::unique_ptr<SerialPort>> port = SerialPort::open(library.value(), kMissingPort, 9600);
    return port ? QStringLiteral("opened") : port.error();
}

} // namespace

TEST(SerialLibrary, LoadsFromAFileAFolderOrTheDefaultName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString linked = folder.filePath(QStringLiteral("libserialport.so.0"));
    ASSERT_TRUE(QFile::link(SerialPair::standInLibraryPath(), linked));
    const QString standInText =
        u"无法打开串口: 系统找不到指定的串口（可能端口[/dev/ovrant-no-such-port]不存在或被占用）\r\n"_qs;
    // The real library looks ports up under /sys, so an unknown name fails before any open.
    const QString realText = u"串口初始化失败: 系统中没有名为 /dev/ovrant-no-such-port 的串口\r\n"_qs;
    {
        LibraryPathOverride path(SerialPair::standInLibraryPath().toLocal8Bit());
        EXPECT_EQ(missingPortError(), standInText);
    }
    {
        LibraryPathOverride path(folder.path().toLocal8Bit());
        EXPECT_EQ(missingPortError(), standInText);
    }
    // The real library by its path, and under its default name with no path set.
    for (const auto &real : {std::optional(kRealLibrary.toLocal8Bit()), std::optional<QByteArray>()}) {
        LibraryPathOverride path(real);
        EXPECT_EQ(missingPortError(), realText);
    }
}

TEST(SerialLibrary, ALibraryThatIsNotThereIsAFailureNotACrash)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // zlib loads but has none of the calls.
    const QString notSerial = QStringLiteral("/usr/lib/x86_64-linux-gnu/libz.so.1");
    for (const QString &path : {empty.path(), empty.filePath(QStringLiteral("libserialport.so.0")), notSerial}) {
        LibraryPathOverride override(path.toLocal8Bit());
        const Result<std::shared_ptr<const SerialLibrary>> library = SerialLibrary::load();
        EXPECT_FALSE(library.ok());
        EXPECT_TRUE(library.error().contains(u"libserialport"_qs)) << library.error().toStdString();
    }
}
