/*
 * Puts together the lines a serial session shows, from fixed Chinese phrases and the caller's port
 * name, rate or error text. The public functions keep no state and add the line end themselves, so
 * callers pass their text without one. Only a failed open is looked into: openFailed asks
 * openFailureReason for a phrase that suits the system's code and wraps it in the same prefix and
 * line end as the other errors.
 */
#include "serial_texts.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kEmptyPortName = QStringLiteral("串口参数无效（comPort 为空）");
const QString kOpenFailed = QStringLiteral("无法打开串口: ");
const QString kNotFoundBefore = QStringLiteral("系统找不到指定的串口（可能端口[");
const QString kNotFoundAfter = QStringLiteral("]不存在或被占用）");
const QString kDenied = QStringLiteral("串口被占用或权限不足");
const QString kOtherCode = QStringLiteral("串口打开失败，错误码: ");
const QString kConnected = QStringLiteral("串口已连接: ");
const QString kSetupFailed = QStringLiteral("串口初始化失败: ");
const QString kDecodeFailed = QStringLiteral("串口数据解码失败: ");
const QString kReadFailed = QStringLiteral("串口读取异常: ");
const QString kDisconnected = QStringLiteral("串口连接已断开");
const QString kWriteFailed = QStringLiteral("串口写入失败: ");

// The system's codes for "not found" and "access denied". Windows says 2 and 5; on Unix a port that is held
// or forbidden says EBUSY (16) or EACCES (13), while ENOENT is 2 as well.
constexpr int kNotFound = 2;
#ifdef Q_OS_WIN
constexpr std::array<int, 1> kDeniedCodes{5};
#else
constexpr std::array<int, 3> kDeniedCodes{5, 13, 16};
#endif

} // namespace

QString SerialTexts::emptyPortName()
{
    return kEmptyPortName + kLineEnd;
}

// For code 2 and port "COM7" the line reads "无法打开串口: 系统找不到指定的串口（可能端口[COM7]不存在或被占用）", then the line
// end.
QString SerialTexts::openFailed(int systemCode, const QString &portName)
{
    return kOpenFailed + openFailureReason(systemCode, portName) + kLineEnd;
}

// Joined with + and not with arg(), so a "%1" within a port name stays as it is.
QString SerialTexts::connected(const QString &portName, int baudRate)
{
    return kConnected + portName + QStringLiteral(" (") + QString::number(baudRate) + QStringLiteral(")") + kLineEnd;
}

QString SerialTexts::setupFailed(const QString &error)
{
    return kSetupFailed + error + kLineEnd;
}

QString SerialTexts::decodeFailed(const QString &error)
{
    return kDecodeFailed + error + kLineEnd;
}

QString SerialTexts::readFailed(const QString &error)
{
    return kReadFailed + error + kLineEnd;
}

QString SerialTexts::disconnected()
{
    return kDisconnected + kLineEnd;
}

QString SerialTexts::writeFailed(const QString &error)
{
    return kWriteFailed + error + kLineEnd;
}

// Gives the bare phrase, without prefix or line end, since openFailed adds both.
QString SerialTexts::openFailureReason(int systemCode, const QString &portName)
{
    if (systemCode == kNotFound)
        return kNotFoundBefore + portName + kNotFoundAfter;
    if (std::find(kDeniedCodes.begin(), kDeniedCodes.end(), systemCode) != kDeniedCodes.end())
        return kDenied;
    // A code that is in neither group is shown as its number, so the user still has something to
    // look up.
    return kOtherCode + QString::number(systemCode);
}
