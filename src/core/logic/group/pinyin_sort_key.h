#pragma once

#include <QString>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class Transliterator;
U_NAMESPACE_END

// Turns Chinese characters into toneless pinyin for sorting. The transliterator knows readings
// of characters, not of phrases, so a character with several readings can get another one than
// a phrase dictionary gives: 银行 reads "yinxing" here, where a dictionary gives "yinhang".
class PinyinSortKey
{
public:
    // Built once: building the transliterator parses its rules.
    static const PinyinSortKey &instance();

    // A transliterator that ICU cannot build (a broken installation) leaves names as they are.
    explicit PinyinSortKey(const char *transliteratorId);
    ~PinyinSortKey();
    PinyinSortKey(const PinyinSortKey &) = delete;
    PinyinSortKey &operator=(const PinyinSortKey &) = delete;

    // Runs of Chinese characters become their syllables joined without blanks; every other
    // character, blanks included, stays. Characters with no reading are dropped. Lower-cased.
    // Without a transliterator the key is the lower-cased name.
    QString keyOf(const QString &name) const;

private:
    QString transliterate(const QString &run) const;

    std::unique_ptr<icu::Transliterator> m_transliterator;
};
