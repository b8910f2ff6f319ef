#pragma once

#include <QLatin1StringView>
#include <QString>

class QWidget;

// The main pages by route name.
class RouteTable
{
public:
    static constexpr QLatin1StringView kTermRoute{"/term"};
    // Where the navigator starts; like every name without a page, it shows the host list.
    static constexpr QLatin1StringView kInitialRoute{"/"};

    // A new page for the route, compared exactly; a name without a page gives the host list.
    static QWidget *pageFor(const QString &route);
};
