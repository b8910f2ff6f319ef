#pragma once

#include <QWidget>

// The key of one binding. Clicked, it takes the keyboard focus and then keeps every key event
// to itself (Tab included): each key pressed becomes the binding's key.
class KeyCaptureBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr char16_t kNone[] = u"None";

    explicit KeyCaptureBox(const QString &key, QWidget *parent = nullptr);

    // What the box shows: the key in upper case, "None" when there is none.
    QString shownText() const;
    // The text a pressed key is stored as: its label, else its code in upper-case hexadecimal.
    static QString keyText(int key, Qt::KeyboardModifiers modifiers, const QString &text);

    QSize sizeHint() const override { return {140, 32}; }

signals:
    void captured(const QString &key);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
};
