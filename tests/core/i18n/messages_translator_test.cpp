/*
 * Checks the lookup of interface texts, whose keys are the Chinese source texts themselves. The
 * tests go from direct lookups through the tables of Messages to a translator installed in the
 * application, where QCoreApplication::translate() reaches it.
 */
#include "core/i18n/messages_translator.h"

#include "core/i18n/messages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(MessagesTranslator, LooksTextsUpByLocaleThenLanguageThenEnglish)
{
    // Shows each step of the fallback. en_GB gets the English text by its language, zh_TW the
    // Chinese one in the same way, and fr_FR, with neither locale nor language present, ends at
    // English. A text without an entry, such as "AI助手", comes back as it was given.
    const struct
    {
        const char *locale;
        const char16_t *text;
        const char16_t *shown;
    } cases[] = {
        {"zh_CN", u"设置", u"设置"},
        {"zh_CN", u"开启", u"开启"},
        {"en_US", u"确定", u"Yes"},
        {"en_US", u"取消", u"Cancel"},
        {"en_US", u"确定要退出Ovrant吗？", u"Are you sure you want to quit Ovrant?"},
        {"en_US", u"终端默认字体大小(px)", u"Default Terminal Font Size (px)"},
        // The two font hints differ only in wording and the trailing colon.
        {"en_US", u"可修改为本机已安装的字体名称,当前字体", u"Can be changed to a font installed on your system. Current font:"},
        {"en_US", u"可修改为本机已安装字体的名称,当前字体:", u"Can be changed to an installed system font. Current font:"},
        {"en_GB", u"主题模式", u"Theme Mode"},
        {"fr_FR", u"主题模式", u"Theme Mode"},
        {"zh_TW", u"主题模式", u"主题模式"},
        {"en_US", u"AI助手", u"AI助手"},
        {"fr_FR", u"AI助手", u"AI助手"},
        {"", u"确定", u"确定"},
    };
    // One translator serves all rows, so each setLocaleName() must fully replace the locale of the
    // row before.
    MessagesTranslator translator;
    for (const auto &c : cases) {
        translator.setLocaleName(QString::fromLatin1(c.locale));
        EXPECT_EQ(translator.lookup(QString::fromUtf16(c.text)), QString::fromUtf16(c.shown))
            << c.locale << " " << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(MessagesTranslator, BothLocalesHoldTheSameKeysAndChineseMapsEachToItself)
{
    const auto &english = Messages::keys().value(Messages::kEnglish);
    const auto &chinese = Messages::keys().value(Messages::kChinese);
    EXPECT_EQ(Messages::keys().keys(), (QStringList{Messages::kEnglish, Messages::kChinese}));
    // A fixed count: adding or removing a text means changing this number as well.
    EXPECT_EQ(english.size(), 53);
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
        // The key is the Chinese text, so a differing value would show something else than the
        // source code says.
        EXPECT_EQ(it.key(), it.value());
        EXPECT_TRUE(english.contains(it.key())) << it.key().toStdString();
    }
}

TEST(MessagesTranslator, ServesTheApplicationsTranslateStartingInChinese)
{
    MessagesTranslator translator;
    EXPECT_EQ(translator.localeName(), QStringLiteral("zh_CN"));
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    EXPECT_EQ(QCoreApplication::translate("Menu", "设置"), QStringLiteral("设置"));
    // The translator stays installed while its locale changes, and the next translate() call
    // already gives the new language.
    translator.setLocaleName(QStringLiteral("en_US"));
    EXPECT_EQ(QCoreApplication::translate("Menu", "设置"), QStringLiteral("Settings"));
    // Even with English chosen, this text comes back in its source form.
    EXPECT_EQ(QCoreApplication::translate("Menu", "终端"), QStringLiteral("终端"));
    QCoreApplication::removeTranslator(&translator);
}

} // namespace
