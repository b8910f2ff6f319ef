#include "view/home/home_page_fixture.h"

#include "view/desktop/home/home_page.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

namespace home_page_test {

HomePageFixture::HomePageFixture() = default;

HomePageFixture::~HomePageFixture()
{
    window.reset();
    settle();
}

void HomePageFixture::openPage()
{
    window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    page = new HomePage(
        window.get(), actions,
        [this](std::function<void(Status)> done) {
            steps.append(QStringLiteral("upload"));
            if (upload)
                upload(std::move(done));
        },
        [this] { steps.append(QStringLiteral("exit")); });
    layout->addWidget(page);
    window->resize(kWidth, kHeight);
    window->show();
    awaitNotice();
}

void HomePageFixture::sendMouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

} // namespace home_page_test
