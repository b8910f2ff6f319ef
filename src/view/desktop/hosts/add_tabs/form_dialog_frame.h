#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

// The body of the group and key dialogs: a title, labelled fields, and "取消" beside the
// dialog's own confirm button at the foot. Its background is the page's, lighter in the dark
// theme so the dialog stands out from the editor beneath.
class FormDialogFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kDarkLightening = 1.2;
    static constexpr int kPadding = 16;
    static constexpr char kAddText[] = "添加";

    FormDialogFrame(const QString &title, const QString &confirmText, QWidget *parent = nullptr);

    void addField(const QString &label, QWidget *field);
    void addWidget(QWidget *widget);
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

    // Shows the frame in a modal dialog as high as the frame needs.
    void showDialog(int width);
    void closeDialog();
    // Closes the dialog once told its content was stored; a failure leaves it open with the input. The
    // confirm button rests until then.
    std::function<void(bool stored)> closeWhenStored();

    static QColor background();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void finish(int result);

    QVBoxLayout *m_fields;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};
