#include "view/desktop/home/home_window.h"

namespace {
constexpr int kStartWidth = 1300;
constexpr int kStartHeight = 800;
constexpr int kMinWidth = 1200;
constexpr int kMinHeight = 800;
}

HomeWindow::HomeWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Ovrant"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kStartWidth, kStartHeight);
}
