#pragma once

#include "view/common/glass_dialog.h"

#include <QString>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The market's dark dialogs: white texts on 0xFF141718, a title, a body and a row of buttons on
// the right, a panel of a given width as tall as its content.
class MarketDialog : public GlassDialog
{
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0xFF141718;
    static constexpr QRgb kBlue = 0xFF2196F3;
    static constexpr QRgb kConfirmBackground = 0x8A000000;

    // Modal to its window; returns at once and deletes itself once closed.
    void start();

protected:
    MarketDialog(const QString &title, int width, QWidget *parent);

    QVBoxLayout *body() const { return m_body; }
    // Closes the dialog as accepted or rejected.
    QPushButton *addButton(const QString &text, bool accepts, QRgb background);
    void setTitleOpacity(double opacity);

private:
    int m_width;
    QWidget *m_content;
    QWidget *m_title;
    QVBoxLayout *m_body;
    QHBoxLayout *m_buttons;
};
