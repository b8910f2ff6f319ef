/*
 * Declares a form tab that works on references to the editor's controller, its form and two
 * services, and owns none of them. The widget pointers are null until the constructor's build
 * methods set them; they are kept for the parts that later change what they show or whether they
 * show.
 */
#pragma once

#include <QString>
#include <QWidget>

class AddLogic;
class AddState;
class CertificateServiceLogic;
class ChoiceChips;
class GroupServiceLogic;
class HintComboBox;
class QLineEdit;
class QVBoxLayout;

// The host editor's tab "基本信息": host type, group, name, order, the connection fields of
// the host type and the remark. Each field carries its label as object name.
class BasicInfoContent : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "基本信息";
    static constexpr char kHostTypeLabel[] = "主机类型";
    static constexpr char kSshText[] = "SSH";
    static constexpr char kSerialText[] = "串口";
    static constexpr char kGroupLabel[] = "分组";
    static constexpr char kGroupHint[] = "请选择分组";
    static constexpr char kDefaultGroupText[] = "默认分组";
    static constexpr char kNameLabel[] = "名称";
    static constexpr char kNameHint[] = "我的服务器";
    static constexpr char kOrderLabel[] = "排序";
    static constexpr char kOrderHint[] = "0";
    static constexpr char kAddressLabel[] = "地址";
    static constexpr char kAddressHint[] = "请输入主机地址";
    static constexpr char kPortLabel[] = "端口";
    static constexpr char kAuthLabel[] = "验证方式: ";
    static constexpr char kPasswordChip[] = "密码";
    // Text of the chip and label of the drop-down alike; as object name it marks the drop-down.
    static constexpr char kCertificateLabel[] = "证书";
    static constexpr char kKeyboardChip[] = "KeyBoard";
    static constexpr char kUserLabel[] = "登录用户";
    static constexpr char kPasswordLabel[] = "登录密码";
    static constexpr char kPasswordHint[] = "请输入密码";
    static constexpr char kCertificateHint[] = "请选择证书";
    static constexpr char kComPortLabel[] = "串口号";
    static constexpr char kComPortHint[] = "如 COM3";
    static constexpr char kBaudRateLabel[] = "波特率";
    static constexpr char kBaudRateHint[] = "如 115200";
    static constexpr char kRemarkLabel[] = "主机备注";
    static constexpr char kRemarkHint[] = "请输入备注";
    // Serves as the note's object name as well.
    static constexpr char kUnreadablePasswordText[] = "已保存的密码无法在本机读取（数据保护密钥丢失或已被替换），不填写则原样保留";
    static constexpr int kRemarkLines = 3;

    explicit BasicInfoContent(AddLogic &logic, QWidget *parent = nullptr);

private:
    QWidget *buildCommon();
    QWidget *buildSsh();
    QWidget *buildSerial();
    QWidget *buildRemark();
    // The label becomes the edit's object name untranslated, so finding a field by it works in
    // each language.
    QLineEdit *lineEdit(const char *label, const QString &hint, QString &text);
    HintComboBox *comboBox(const char *label, const QString &hint);
    // Has to run after the build methods, since it connects the form and the lists to the follow
    // methods and then calls each of those once.
    void watch();
    void followHostType();
    void followConnectionType();
    void followGroups();
    void followCertificates();

    QWidget *passwordField();

    AddLogic &m_logic;
    AddState &m_form;
    GroupServiceLogic &m_groups;
    CertificateServiceLogic &m_certificates;
    HintComboBox *m_hostType = nullptr;
    HintComboBox *m_group = nullptr;
    HintComboBox *m_certificate = nullptr;
    ChoiceChips *m_auth = nullptr;
    // At most one of these two is visible, by the form's host type.
    QWidget *m_ssh = nullptr;
    QWidget *m_serial = nullptr;
    // These two are whole labelled fields, so hiding one takes its label along.
    QWidget *m_password = nullptr;
    QWidget *m_certificateField = nullptr;
};
