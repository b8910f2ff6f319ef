/*
 * Derives the look of a block from its block format and its link fragments each time the block is
 * highlighted. The steps run from header over code and quote to links, and a later setFormat()
 * replaces an earlier one on the same characters, so this order sets the precedence.
 */
#include "view/desktop/notes/widget/rich_text_highlighter.h"

#include "view/look/custom_app_theme.h"
#include "view/desktop/notes/widget/delta_converter.h"

#include <QTextBlock>
#include <QTextDocument>

#include <array>

namespace {
constexpr std::array kHeaderFactors = {2.0, 1.5, 1.25, 1.1, 1.0, 0.9};
} // namespace

void RichTextHighlighter::highlightBlock(const QString &text)
{
    const QTextBlock block = currentBlock();
    const QTextBlockFormat format = block.blockFormat();
    const qreal base = DeltaConverter::basePointSize(*document());
    if (const int level = format.headingLevel(); level > 0 && level <= int(kHeaderFactors.size())) {
        QTextCharFormat header;
        header.setFontWeight(QFont::Bold);
        // Level 1 takes index 0: with a base of 12 points it is drawn at 24, level 3 at 15.
        header.setFontPointSize(base * kHeaderFactors[level - 1]);
        setFormat(0, text.size(), header);
    }
    // Tested for presence, since the property holds text and not a flag.
    if (format.hasProperty(DeltaConverter::CodeBlock)) {
        QTextCharFormat code;
        code.setFontFamilies({QStringLiteral("monospace")});
        code.setFontFixedPitch(true);
        setFormat(0, text.size(), code);
    }
    if (format.boolProperty(DeltaConverter::Blockquote)) {
        QTextCharFormat quote;
        quote.setForeground(QColor::fromRgba(CustomAppTheme::kGrey));
        quote.setFontItalic(true);
        setFormat(0, text.size(), quote);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().isAnchor())
            continue;
        QTextCharFormat link;
        link.setForeground(QColor::fromRgba(CustomAppTheme::kPrimary));
        link.setFontUnderline(true);
        // Fragments count from the document's start, setFormat() from the block's: a link at 105
        // in a block at 100 starts at 5.
        setFormat(fragment.position() - block.position(), fragment.length(), link);
    }
}
