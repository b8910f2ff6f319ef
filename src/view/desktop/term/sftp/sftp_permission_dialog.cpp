/*
 * Shows a grid of three by three check boxes for one path and reports the chosen octal digits
 * through confirmed. SftpPermissions splits the mode into nine flags to set the boxes, and
 * digits() reads the boxes back, so they alone hold the current choice. A toggle refreshes the
 * label through showDigits. Confirming neither closes the dialog nor changes the file; both are
 * left to the receiver.
 */
#include "view/desktop/term/sftp/sftp_permission_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("修改远程文件权限");
const QString kPathLabel = QStringLiteral("路径：");
const QString kKindLabel = QStringLiteral("类型：");
const QString kDigitsLabel = QStringLiteral("当前权限：");
// This order and that of kRights must match SftpPermissions::Flags, since flag group * 3 + right
// takes its words from both lists.
const QString kClasses[3] = {QStringLiteral("所有者"), QStringLiteral("所属组"), QStringLiteral("其他用户")};
const QString kRights[3] = {QStringLiteral("可读"), QStringLiteral("可写"), QStringLiteral("可执行")};
const QString kCancel = QStringLiteral("取消");
const QString kConfirm = QStringLiteral("确定");
constexpr int kInnerMargin = 20;
constexpr int kDetailPixels = 13;
constexpr int kDigitsPixels = 16;

QLabel *label(const QString &text, int pixels, bool bold, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    QFont font = shown->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    shown->setFont(font);
    shown->setWordWrap(true);
    return shown;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

SftpPermissionDialog::SftpPermissionDialog(const QString &path, std::optional<quint32> mode, QWidget *parent)
    : QDialog(parent)
{
    // Closing deletes the dialog and its boxes, so a kept pointer must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    setMaximumWidth(kMaxWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInnerMargin, kInnerMargin, kInnerMargin, kInnerMargin);
    layout->addWidget(label(kTitle, kDigitsPixels, true, this));
    layout->addWidget(label(kPathLabel + path, kDetailPixels, false, this));
    // Without a mode m_kind stays null, so users of kindLabel() have to allow for that.
    if (mode) {
        m_kind = label(kKindLabel + SftpPermissions::kindText(*mode), kDetailPixels, false, this);
        layout->addWidget(m_kind);
    }
    // The default 0644 checks boxes 0, 1, 3 and 6: owner read and write, group read, others read.
    const SftpPermissions::Flags start = SftpPermissions::flagsOf(mode.value_or(SftpPermissions::kDefaultMode));
    for (int group = 0; group < 3; ++group) {
        layout->addWidget(divider(this));
        layout->addWidget(label(kClasses[group], kDetailPixels, true, this));
        auto *row = new QHBoxLayout;
        for (int right = 0; right < 3; ++right) {
            auto *box = new QCheckBox(kRights[right], this);
            // The state is set before the signal is connected: showDigits needs all nine boxes and
            // m_digits, which is created only after this loop.
            box->setChecked(start[group * 3 + right]);
            connect(box, &QCheckBox::toggled, this, &SftpPermissionDialog::showDigits);
            row->addWidget(box);
            // Appending in loop order makes the list index equal to the flag index; box 4 is the
            // group's write right.
            m_boxes.append(box);
        }
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addWidget(divider(this));
    m_digits = label(QString(), kDigitsPixels, true, this);
    layout->addWidget(m_digits);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(kCancel, this);
    m_confirm = new QPushButton(kConfirm, this);
    m_confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_confirm, &QPushButton::clicked, this, [this] { emit confirmed(digits()); });
    // No toggle has reached showDigits yet, so the label gets its first digits here.
    showDigits();
}

QString SftpPermissionDialog::digits() const
{
    SftpPermissions::Flags flags{};
    // All nine boxes must exist by now. Checking the owner's execute box on a 644 start turns the
    // result into "744".
    for (int i = 0; i < 9; ++i)
        flags[i] = m_boxes.at(i)->isChecked();
    return SftpPermissions::calcOctal(flags);
}

void SftpPermissionDialog::showDigits()
{
    m_digits->setText(kDigitsLabel + digits());
}
