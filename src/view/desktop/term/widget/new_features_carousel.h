#pragma once

#include "view/desktop/term/widget/feature_item.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>

class QCheckBox;
class QPushButton;
class QStackedLayout;
class CarouselSlides;
class PageIndicator;

// The what's-new dialog, shown once per version: slides of what is new, "上一步", and a main
// button that appears after a pause. Finished with "不再显示此版本功能" ticked, it stays away
// for this version. At most one is open at a time.
class NewFeaturesCarousel : public QDialog
{
    Q_OBJECT

public:
    // The version "不再显示此版本功能" stores: this build's.
    static constexpr QLatin1StringView kVersion{OVRANT_VERSION};
    // Over the page, as modal dialogs dim it.
    static constexpr QRgb kDim = 0x8A000000;
    static constexpr char16_t kHeading[] = u"🎉 新功能上线";
    static constexpr char16_t kDontShowAgain[] = u"不再显示此版本功能";
    static constexpr char16_t kPrevious[] = u"上一步";
    static constexpr char16_t kNext[] = u"下一步";
    static constexpr char16_t kDone[] = u"已阅";
    static constexpr int kMargin = 24;
    static constexpr int kRadius = 16;
    static constexpr QSize kBox{600, 500};
    static constexpr int kPadding = 24;
    static constexpr int kEntranceMs = 400;
    static constexpr int kFirstShowMs = 2000;
    static constexpr int kBackToFirstMs = 1000;
    static constexpr int kSlideMs = 300;
    static constexpr int kButtonFadeMs = 300;
    static constexpr int kPlaceholderWidth = 90;

    // Opens the dialog over the window the user works in, unless the stored flag names this
    // version or a carousel is open already. Returns once it is open or found not due.
    static void show(const QList<FeatureItem> &items);
    // The carousel open now, if any.
    static NewFeaturesCarousel *opened();

    NewFeaturesCarousel(const QList<FeatureItem> &items, QWidget *window);
    ~NewFeaturesCarousel() override;

    int currentIndex() const;
    // The main button, or null while its place is empty.
    QPushButton *mainButton() const;
    QPushButton *previousButton() const { return m_previous; }
    QCheckBox *dontShowAgain() const { return m_dontShow; }
    void goTo(int index);

    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QPointer<NewFeaturesCarousel> &current();

    void setMainButtonShown(bool shown);
    void showMainButtonLater(int ms);
    void advance();
    void finish();
    void closeForGood();
    void fitWindow();
    void enter();

    int m_count;
    CarouselSlides *m_slides;
    PageIndicator *m_indicator;
    QCheckBox *m_dontShow;
    QPushButton *m_previous;
    QPushButton *m_main;
    QStackedLayout *m_mainPlace;
    QWidget *m_box;
    // The window under the dialog, as it was when the dialog took its size.
    QImage m_backdrop;
    bool m_grabbing = false;
    bool m_mainShown = false;
    // Counts slide changes, so a delayed showing meant for an older visit does nothing.
    int m_visit = 0;
};
