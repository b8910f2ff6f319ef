/*
 * Animates from one palette to another by mixing their colours. Each tick computes a palette,
 * records it as the one shown and passes it to the step callback; the end of the run hands the
 * exact target to the settle callback. Because of that record, a new blend can begin from the
 * colours on screen.
 */
#include "view/desktop/home/theme_transition.h"

#include <utility>

namespace {

int mix(int from, int to, qreal progress)
{
    // Going from 200 to 100 at progress 0.25 gives 175.
    return qRound(from + (to - from) * progress);
}

QColor mix(const QColor &from, const QColor &to, qreal progress)
{
    return QColor(mix(from.red(), to.red(), progress), mix(from.green(), to.green(), progress),
                  mix(from.blue(), to.blue(), progress), mix(from.alpha(), to.alpha(), progress));
}

} // namespace

ThemeTransition::ThemeTransition(Apply step, Apply settle, QObject *parent)
    : QObject(parent), m_step(std::move(step)), m_settle(std::move(settle))
{
    m_animation.setDuration(kDurationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    // The curve starts and ends slowly: after 50 of the 200 ms the progress is 0.125, not 0.25.
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &progress) { show(blend(m_from, m_to, progress.toReal())); });
    connect(&m_animation, &QAbstractAnimation::finished, this, [this] {
        m_shown = m_to;
        m_settle(m_to);
    });
}

void ThemeTransition::jumpTo(const QPalette &target)
{
    m_animation.stop();
    m_to = target;
    m_shown = target;
    m_settle(target);
}

void ThemeTransition::blendTo(const QPalette &target)
{
    // An animation stopped short of its end emits no finished signal, so the abandoned target is
    // not settled.
    m_animation.stop();
    m_from = m_shown;
    m_to = target;
    m_animation.start();
}

bool ThemeTransition::isRunning() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

QPalette ThemeTransition::blend(const QPalette &from, const QPalette &to, qreal progress)
{
    QPalette blended = to;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            // setColor writes a plain brush, so a textured one is missing during the blend and
            // comes back with the settled target.
            blended.setColor(g, r, mix(from.color(g, r), to.color(g, r), progress));
        }
    }
    return blended;
}

void ThemeTransition::show(const QPalette &palette)
{
    m_shown = palette;
    m_step(palette);
}
