#pragma once

#include "core/model/shortcut_model.h"

#include <QWidget>

#include <functional>

class KeyCaptureBox;
class QPushButton;

// One binding in the editor: the Ctrl, Shift and Alt toggles, the key box and the caption.
// Every change hands on a copy of the binding with that one thing changed.
class ShortcutCell : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kOn = 0xFF2B64F6;
    static constexpr QRgb kOff = 0xFF3A3D42;
    static constexpr int kToggleSize = 44;

    using Changed = std::function<void(ShortcutModel binding)>;

    ShortcutCell(const ShortcutModel &binding, Changed changed, QWidget *parent = nullptr);

    QPushButton *toggle(const QString &modifier) const;
    KeyCaptureBox *keyBox() const { return m_keyBox; }

private:
    QPushButton *makeToggle(const QString &label, bool ShortcutModel::*flag);

    ShortcutModel m_binding;
    Changed m_changed;
    KeyCaptureBox *m_keyBox;
};
