/*
 * Puts the update card on an overlay above a plain window, presses its cancel, skip and install
 * buttons in turn, and checks the overlay list, the stored skipVersion and the recorded starts.
 * The fixture swaps the platform opener for a recording one, so a press on install cannot launch a
 * real program. Each press closes the card, so each button gets a fresh one from offer().
 */
#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "view/common/full_screen_overlay_widget.h"
#include "view/common/overlay_service.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/setting/setting_services.h"
#include "view/desktop/setting/update_version.h"
#include "view/index/shell_page_fixture.h"
#include "platform/platform_opener.h"
#include "support/recording_opener.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

class UpdateVersionTest : public ShellPageFixture
{
protected:
    UpdateVersionTest()
    {
        status = &start<ActiveStatusServiceLogic>();
        SettingServices::configsLogic();
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        window->show();
        // The recorder is built on started, the list the install check reads at the end.
        PlatformOpener::replace(std::make_unique<RecordingOpener>(started));
    }

    ~UpdateVersionTest() override
    {
        // The recorder is taken out while started still exists, and the window goes before
        // settle() so that pending events run with the fixture still whole.
        PlatformOpener::replace(nullptr);
        window.reset();
        settle();
    }

    UpdateVersion *offer()
    {
        auto *card = new UpdateVersion(QStringLiteral("/tmp/Ovrant-20.exe"), 20, QStringLiteral("修复 <b>问题</b>"));
        OverlayService::showOverlay(window.get(), card);
        return card;
    }

    // Finds a button by its exact label; null when no label matches.
    static QPushButton *button(UpdateVersion *card, const char16_t *text)
    {
        for (QPushButton *candidate : card->findChildren<QPushButton *>()) {
            if (candidate->text() == QString::fromUtf16(text))
                return candidate;
        }
        return nullptr;
    }

    ActiveStatusServiceLogic *status = nullptr;
    std::unique_ptr<QWidget> window;
    QStringList started;
};

} // namespace

TEST_F(UpdateVersionTest, ShowsTheNotesAsTextAndEachButtonClosesTheNewestLayer)
{
    UpdateVersion *card = offer();
    QStringList texts;
    for (const QLabel *label : card->findChildren<QLabel *>()) {
        texts << label->text();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    // The notes carry a b tag on purpose: as plain text the tag stays visible, whereas rich text
    // would swallow it.
    EXPECT_EQ(texts, (QStringList{"发现新版本🎉", "本次更新内容如下:", "修复 <b>问题</b>"}));

    button(card, UpdateVersion::kCancel)->click();
    EXPECT_TRUE(OverlayService::overlayEntries().isEmpty());
    EXPECT_FALSE(status->state.activeStatus.value()->skipVersion);

    card = offer();
    button(card, UpdateVersion::kSkip)->click();
    EXPECT_TRUE(OverlayService::overlayEntries().isEmpty());
    settle();
    // 20 is the version number offer() gave the card, so skipping stores the offered version.
    // Cancel left the value unset above.
    EXPECT_EQ(status->state.activeStatus.value()->skipVersion, 20);

    // No signature vouches for this file, so "安装" starts nothing.
    card = offer();
    button(card, UpdateVersion::kInstall)->click();
    settle();
    EXPECT_TRUE(OverlayService::overlayEntries().isEmpty());
    EXPECT_TRUE(started.isEmpty());
}
