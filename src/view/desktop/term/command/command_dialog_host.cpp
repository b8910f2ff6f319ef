/*
 * Sizes a command view by the host window and hands it to GlassDialog, and draws the rounded
 * background such a view asks for while it paints; neither function keeps state.
 */
#include "view/desktop/term/command/command_dialog_host.h"

#include "view/common/glass_dialog.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

void CommandDialogHost::show(QWidget *content, double widthShare, double heightShare)
{
    const QWidget *window = GlassDialog::hostWindow();
    // Without a host window the shares count against the primary screen's available area. Shares
    // of 0.5 and 0.6 on 1200 x 800 give 600 x 480.
    const QSizeF area = window ? window->size() : QApplication::primaryScreen()->availableSize();
    GlassDialog::showNewDialog(false, content, area.width() * widthShare, area.height() * heightShare, 0);
}

void CommandDialogHost::paintPanel(QWidget &content)
{
    QPainter painter(&content);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would draw an outline around the panel.
    painter.setPen(Qt::NoPen);
    painter.setBrush(content.palette().window());
    painter.drawRoundedRect(content.rect(), kRadius, kRadius);
}
