#pragma once

#include "view/desktop/index/index_state.h"

#include <QString>

#include <functional>
#include <utility>

// Switches the main page by route name. QtCore only: the route page attaches its navigator
// once it is built.
class IndexLogic
{
public:
    // Replaces the shown page with a new one for the route; there is no way back.
    using Navigator = std::function<void(const QString &route)>;

    IndexState &state() { return m_state; }

    void attachNavigator(Navigator navigator) { m_navigator = std::move(navigator); }

    // Before a navigator is attached only the route changes. Each call builds a fresh page,
    // also for the route already shown.
    void navigate(const QString &route)
    {
        m_state.route.set(route);
        if (m_navigator)
            m_navigator(route);
    }

private:
    IndexState m_state;
    Navigator m_navigator;
};
