#include "view/desktop/hosts/add/tab_heading.h"

#include "view/desktop/hosts/add_tabs/tab_label.h"

#include <QLabel>

namespace {
// As the titles of the group and key tabs.
constexpr int kTitlePixels = 18;
} // namespace

QLabel *TabHeading::make(const QString &title)
{
    return TabLabel::make(title, kTitlePixels, QFont::DemiBold);
}
