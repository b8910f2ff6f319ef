#pragma once

#include <QObject>
#include <QPalette>
#include <QVariantAnimation>

#include <functional>

// Carries the UI from one theme's palette to the next in a short blend instead of a jump. Each
// step of the blend goes to `step`; the theme itself, once reached, to `settle`.
class ThemeTransition : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;
    using Apply = std::function<void(const QPalette &palette)>;

    ThemeTransition(Apply step, Apply settle, QObject *parent = nullptr);

    // The first theme is there from the first frame.
    void jumpTo(const QPalette &target);
    // From whatever is shown now, also halfway through an earlier blend.
    void blendTo(const QPalette &target);
    bool isRunning() const;

    // Every colour of every group, channel by channel; 0 is `from`, 1 is `to`.
    static QPalette blend(const QPalette &from, const QPalette &to, qreal progress);

private:
    void show(const QPalette &palette);

    Apply m_step;
    Apply m_settle;
    QVariantAnimation m_animation;
    QPalette m_from;
    QPalette m_to;
    QPalette m_shown;
};
