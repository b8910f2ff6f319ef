/*
 * Turns the command line into a ScreenshotOptions value or the first error met. The option
 * constants serve twice, to declare what the parser accepts and to look up what it found, so a
 * name is spelled in one place. Control runs through syntax, combinations of options, then values
 * that need a checked conversion. The fields are filled once those checks have passed, so a caller
 * gets a filled object or a failure, never a half-filled one.
 */
#include "screenshot_options.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// An option with a third argument takes a value; one without it is a flag that is simply set or
// not.
const QCommandLineOption kOut(QStringLiteral("out"), QStringLiteral("PNG file to write"), QStringLiteral("file"));
// May be given several times: parse() collects it with values(), while the other options are read
// with value(), which gives the last one if an option is repeated.
const QCommandLineOption kSetting(QStringLiteral("setting"), QStringLiteral("stored setting"), QStringLiteral("name=value"));
const QCommandLineOption kRoute(QStringLiteral("route"), QStringLiteral("page to open"), QStringLiteral("route"));
const QCommandLineOption kWait(QStringLiteral("wait"), QStringLiteral("milliseconds before the picture"), QStringLiteral("ms"));
const QCommandLineOption kHosts(QStringLiteral("hosts"), QStringLiteral("JSON file of groups, keys and hosts"), QStringLiteral("file"));
const QCommandLineOption kSshd(QStringLiteral("sshd"), QStringLiteral("start a local sshd for the hosts marked \"sshd\""));
const QCommandLineOption kConnect(QStringLiteral("connect"), QStringLiteral("open a session for the stored host"), QStringLiteral("name"));
const QCommandLineOption kType(QStringLiteral("type"), QStringLiteral("text typed into the session"), QStringLiteral("text"));
const QCommandLineOption kEditor(QStringLiteral("editor"), QStringLiteral("open the host editor"), QStringLiteral("name|new"));
const QCommandLineOption kNotes(QStringLiteral("notes"), QStringLiteral("JSON file of note groups and notes"), QStringLiteral("file"));
const QCommandLineOption kNote(QStringLiteral("note"), QStringLiteral("open the stored note in its editor"), QStringLiteral("title"));
const QCommandLineOption kCommands(QStringLiteral("commands"), QStringLiteral("store sample command groups and commands"));
const QCommandLineOption kCommandView(QStringLiteral("command-view"), QStringLiteral("open a command view"),
                                      QStringLiteral("panel|editor|new|send|send-all"));
const QCommandLineOption kTab(QStringLiteral("tab"), QStringLiteral("editor tab"), QStringLiteral("n"));
const QCommandLineOption kStaleHostKey(QStringLiteral("stale-host-key"), QStringLiteral("known_hosts holds another key for the sshd"));
const QCommandLineOption kSftpUpload(QStringLiteral("sftp-upload"), QStringLiteral("show transfers in the SFTP panel, one of MiB under way"), QStringLiteral("MiB"));
const QCommandLineOption kSftpEdit(QStringLiteral("sftp-edit"), QStringLiteral("open a sample script from the SFTP panel in the internal editor"));
const QCommandLineOption kPanel(QStringLiteral("panel"), QStringLiteral("open the session's tool panel view (0 monitor, 1 SFTP, 2 commands)"), QStringLiteral("view"));
const QCommandLineOption kSplit(QStringLiteral("split"), QStringLiteral("split the session to the right and type TEXT into the new one"), QStringLiteral("text"));
const QCommandLineOption kPopup(QStringLiteral("popup"), QStringLiteral("open the first combo box's list"));
const QCommandLineOption kHighlights(QStringLiteral("highlights"),
                                     QStringLiteral("store sample highlight rules and open the rules dialog"));
const QCommandLineOption kOnline(QStringLiteral("online"), QStringLiteral("serve a sample online service on loopback, signed in"));
const QCommandLineOption kPreview(QStringLiteral("preview"), QStringLiteral("open the preview of the market's card"), QStringLiteral("n"));
const QCommandLineOption kAsk(QStringLiteral("ask"), QStringLiteral("ask the assistant"), QStringLiteral("question"));
const QCommandLineOption kShortcuts(QStringLiteral("shortcuts"), QStringLiteral("open the key-binding editor"));
const QCommandLineOption kCarousel(QStringLiteral("carousel"), QStringLiteral("leave the what's-new dialog due, so a terminal view shows it"));
const QCommandLineOption kScroll(QStringLiteral("scroll"), QStringLiteral("scroll the page's column down by this many pixels"), QStringLiteral("px"));
const QCommandLineOption kUpdateCard(QStringLiteral("update-card"), QStringLiteral("show the card that offers a new version"));
const QCommandLineOption kTunnel(QStringLiteral("tunnel"),
                                 QStringLiteral("add a local tunnel from this port to the session's sshd in its dialog"),
                                 QStringLiteral("port"));
const QCommandLineOption kDialog(QStringLiteral("dialog"), QStringLiteral("open an online dialog (needs --online)"), QStringLiteral("cloud|account|sync"));
const QCommandLineOption kReplay(QStringLiteral("replay"), QStringLiteral("open the replay viewer on these recordings"), QStringLiteral("folder"));
const QCommandLineOption kZmodemFolder(QStringLiteral("zmodem-folder"), QStringLiteral("files a ZMODEM sender offers go to this folder without the folder dialog"), QStringLiteral("folder"));

// The tool changes its working folder to the throwaway one before it reads or writes them.
QString absolute(const QString &path)
{
    // An option that was not given must stay empty, because empty means "none" to the reader of
    // the options. A relative path is resolved against the working folder of this moment:
    // hosts.json given in /work becomes /work/hosts.json.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// A shell argument cannot carry a carriage return comfortably, so the typed text spells it.
QString unescaped(const QString &text)
{
    // Walks the text once and copies it, turning each backslash pair into one character. The four
    // characters ls\r become l, s and a carriage return, three in all.
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no partner and is kept as it stands, which also keeps
        // the read of the next character inside the text.
        if (text.at(i) != u'\\' || i + 1 == text.size()) {
            plain += text.at(i);
            continue;
        }
        // Stepping the index here consumes the second half of the pair. In \\r the second
        // backslash is used up by the first, so the r that follows is an ordinary letter and no
        // carriage return.
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case u'r': plain += u'\r'; break;
        case u'n': plain += u'\n'; break;
        case u't': plain += u'\t'; break;
        // 0x1b is the escape character that begins terminal control sequences, so \e[A types the
        // up arrow.
        case u'e': plain += QChar(0x1b); break;
        // Covers the doubled backslash, which gives a single one, and unknown pairs, which lose
        // their backslash: \q gives q.
        default: plain += next;
        }
    }
    return plain;
}

// Reads a whole number of zero or more. The fallback stands in for an absent option only; an
// option given with unusable text is an error, not the fallback.
Result<int> number(const QCommandLineParser &parser, const QCommandLineOption &option, int fallback)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // toInt clears ok for empty text, for text such as 1.5 or abc, and for values beyond the range
    // of int; the second test refuses -5. Zero passes.
    if (!ok || value < 0)
        return Result<int>::failure(QStringLiteral("--%1 wants a number, not %2").arg(option.names().first(), parser.value(option)));
    return value;
}

// Keeps the pairs in the order given, duplicates included, and gives up at the first malformed
// one.
Result<QList<std::pair<QString, QString>>> settingPairs(const QStringList &texts)
{
    QList<std::pair<QString, QString>> pairs;
    for (const QString &pair : texts) {
        const qsizetype equals = pair.indexOf(u'=');
        // One test for two mistakes: -1 means there is no equals sign, 0 means the name before it
        // is empty.
        if (equals <= 0)
            return Result<QList<std::pair<QString, QString>>>::failure(QStringLiteral("--setting wants NAME=VALUE, not %1").arg(pair));
        // Only the first equals sign separates, so a=b=c stores b=c under a, and a= stores an
        // empty text.
        pairs.append({pair.left(equals), pair.mid(equals + 1)});
    }
    return pairs;
}

} // namespace

// The first entry of the arguments is skipped by the parser as the program's name, so the list
// must begin with it.
Result<ScreenshotOptions> ScreenshotOptions::parse(const QStringList &arguments)
{
    using Parsed = Result<ScreenshotOptions>;
    QCommandLineParser parser;
    // A new option has to be listed here as well as defined above; otherwise the parser rejects it
    // as unknown when it is given.
    parser.addOptions({kOut, kSetting, kRoute, kWait, kHosts, kSshd, kConnect, kType, kEditor, kTab, kStaleHostKey, kPopup, kNotes,
                       kNote, kCommands, kCommandView, kReplay, kPanel, kSplit, kHighlights, kOnline, kPreview,
                       kAsk, kShortcuts, kCarousel, kScroll, kUpdateCard, kTunnel, kDialog, kZmodemFolder, kSftpUpload,
                       kSftpEdit});
    // parse() reports a bad command line by its return value, whereas process() would print the
    // message and end the program, leaving the caller no Result to handle.
    if (!parser.parse(arguments))
        return Parsed::failure(parser.errorText());
    if (!parser.isSet(kOut))
        return Parsed::failure(QStringLiteral("--out FILE is required"));
    // From here on come options that make no sense alone. They are tested by presence, so an
    // option given with an empty value counts as given.
    if (parser.isSet(kType) && !parser.isSet(kConnect))
        return Parsed::failure(QStringLiteral("--type needs --connect"));
    if (parser.isSet(kSplit) && !parser.isSet(kConnect))
        return Parsed::failure(QStringLiteral("--split needs --connect"));
    if (parser.isSet(kPanel) && !parser.isSet(kConnect))
        return Parsed::failure(QStringLiteral("--panel needs --connect"));
    if (parser.isSet(kTunnel) && !parser.isSet(kConnect))
        return Parsed::failure(QStringLiteral("--tunnel needs --connect"));
    // The view is compared as text, so only the exact spelling 1 passes. An absent --panel reads
    // as empty and fails too, and since --panel itself needs --connect, these two options imply a
    // session.
    if ((parser.isSet(kSftpUpload) || parser.isSet(kSftpEdit)) && parser.value(kPanel) != QLatin1String("1"))
        return Parsed::failure(QStringLiteral("--sftp-upload and --sftp-edit need --panel 1"));
    // Fails in two cases: without --sshd there is no local server whose key could differ, and
    // --type is refused in this combination.
    if (parser.isSet(kStaleHostKey) && (!parser.isSet(kSshd) || parser.isSet(kType)))
        return Parsed::failure(QStringLiteral("--stale-host-key needs --sshd and takes no --type"));
    if ((parser.isSet(kPreview) || parser.isSet(kAsk) || parser.isSet(kDialog)) && !parser.isSet(kOnline))
        return Parsed::failure(QStringLiteral("--preview, --ask and --dialog need --online"));
    // The three conversions all run before any is examined; when several fail, the message is
    // chosen in the order wait, tab, setting.
    const Result<int> wait = number(parser, kWait, kDefaultWaitMs);
    const Result<int> tab = number(parser, kTab, 0);
    const Result<QList<std::pair<QString, QString>>> settings = settingPairs(parser.values(kSetting));
    if (!wait || !tab || !settings)
        return Parsed::failure(!wait ? wait.error() : !tab ? tab.error() : settings.error());
    ScreenshotOptions options;
    options.out = absolute(parser.value(kOut));
    options.settings = settings.value();
    options.route = parser.value(kRoute);
    options.waitMs = wait.value();
    options.hostsFile = absolute(parser.value(kHosts));
    options.sshd = parser.isSet(kSshd);
    options.connect = parser.value(kConnect);
    options.typed = unescaped(parser.value(kType));
    options.editor = parser.value(kEditor);
    options.editorTab = tab.value();
    options.staleHostKey = parser.isSet(kStaleHostKey);
    options.popup = parser.isSet(kPopup);
    options.split = parser.isSet(kSplit);
    // The flag is kept apart from the text, so a split with an empty text still opens the second
    // session and types nothing.
    options.splitTyped = unescaped(parser.value(kSplit));
    options.shortcuts = parser.isSet(kShortcuts);
    options.carousel = parser.isSet(kCarousel);
    options.updateCard = parser.isSet(kUpdateCard);
    // An absent option reads as empty text, for which toInt gives 0, the value for no scrolling.
    options.scroll = parser.value(kScroll).toInt();
    // 0 is a real view, the monitor, so "not given" needs a value of its own and becomes -1.
    options.panel = parser.isSet(kPanel) ? parser.value(kPanel).toInt() : -1;
    options.sftpUpload = parser.value(kSftpUpload).toInt();
    options.sftpEdit = parser.isSet(kSftpEdit);
    options.notesFile = absolute(parser.value(kNotes));
    options.note = parser.value(kNote);
    options.commands = parser.isSet(kCommands);
    options.commandView = parser.value(kCommandView);
    options.replayFolder = absolute(parser.value(kReplay));
    options.highlights = parser.isSet(kHighlights);
    options.online = parser.isSet(kOnline);
    // As with the panel, absence becomes -1 so that 0 stays usable as a card number.
    options.preview = parser.isSet(kPreview) ? parser.value(kPreview).toInt() : -1;
    options.ask = parser.value(kAsk);
    options.tunnelPort = parser.value(kTunnel);
    options.dialog = parser.value(kDialog);
    options.zmodemFolder = absolute(parser.value(kZmodemFolder));
    return options;
}
