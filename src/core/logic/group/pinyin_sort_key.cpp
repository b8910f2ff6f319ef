/*
 * Builds a sort key by sending runs of Han characters through an ICU transliterator and copying
 * the other characters between them. keyOf gathers a run until another character or the end of the
 * name closes it, and transliterate converts it. If the transliterator could not be made, the
 * pointer stays null and runs pass through unchanged.
 */
#include "core/logic/group/pinyin_sort_key.h"

#include <QList>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QDebug>

namespace {

const char transliteratorId[] = "Han-Latin; Latin-ASCII";

bool isChinese(char32_t codePoint)
{
    // Goes by Unicode script, so a mark such as 。 is not Han and ends a run.
    return QChar::script(codePoint) == QChar::Script_Han;
}

} // namespace

const PinyinSortKey &PinyinSortKey::instance()
{
    static const PinyinSortKey key(transliteratorId);
    return key;
}

PinyinSortKey::PinyinSortKey(const char *id)
{
    UErrorCode status = U_ZERO_ERROR;
    m_transliterator.reset(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !m_transliterator) {
        m_transliterator.reset();
        qWarning().noquote() << QStringLiteral("The transliterator \"%1\" is missing (%2): names sort as they are.")
                                    .arg(QString::fromLatin1(id), QString::fromLatin1(u_errorName(status)));
    }
}

// Defined here because unique_ptr needs the complete Transliterator type to delete it, and the
// header only declares that type.
PinyinSortKey::~PinyinSortKey() = default;

QString PinyinSortKey::keyOf(const QString &name) const
{
    QString key;
    QString run;
    for (const char32_t codePoint : name.toUcs4()) {
        if (isChinese(codePoint)) {
            run.append(QString::fromUcs4(&codePoint, 1));
            continue;
        }
        // For "A银行1" the run is still empty at A and adds nothing; at 1 it holds 银行, so the key
        // becomes "ayinxing1".
        key += transliterate(run);
        run.clear();
        key.append(QString::fromUcs4(&codePoint, 1));
    }
    // A name that ends in Han characters still has its last run waiting.
    key += transliterate(run);
    return key.toLower();
}

// The transliterator puts a blank between syllables; the key joins them. What it leaves
// Chinese has no reading and is dropped.
QString PinyinSortKey::transliterate(const QString &run) const
{
    if (run.isEmpty() || !m_transliterator)
        return run;
    icu::UnicodeString text(reinterpret_cast<const UChar *>(run.utf16()), int32_t(run.size()));
    m_transliterator->transliterate(text);
    const QString latin = QString::fromUtf16(reinterpret_cast<const char16_t *>(text.getBuffer()), text.length());
    QString syllables;
    for (const char32_t codePoint : latin.toUcs4()) {
        if (codePoint != U' ' && !isChinese(codePoint))
            syllables.append(QString::fromUcs4(&codePoint, 1));
    }
    return syllables;
}
