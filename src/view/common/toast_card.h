#pragma once

#include "core/common/toast.h"

#include <QColor>
#include <QLatin1StringView>
#include <QWidget>

class QGraphicsOpacityEffect;

// One toast: the kind's icon in the kind's colour beside the title line and the message line,
// on a small borderless card. It fades in, stays, fades out and deletes itself.
class ToastCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kFadeMs = 150;

    ToastCard(const QString &title, const QString &message, Toast::Kind kind, int durationMs, QWidget *parent);

    static QColor colorOf(Toast::Kind kind);
    static QLatin1StringView iconOf(Toast::Kind kind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fade(qreal to, int durationMs);

    QGraphicsOpacityEffect *m_opacity;
};
