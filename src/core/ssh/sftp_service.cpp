/*
 * Speaks SFTP as a client over one SSH channel without blocking. request() queues a packet and
 * files its callback under a fresh id; advance(), which has to be called repeatedly, reads what
 * has arrived, cuts it into packets and hands each reply to the callback filed under its id.
 * open() must succeed first: until the version reply sets m_ready, requests are refused. Listing,
 * stat and path resolution are built on request() and the static decoders. A malformed stream, an
 * ended channel or an overdue version reply closes the service and fails the callbacks still
 * waiting.
 */
#include "core/ssh/sftp_service.h"

#include <QDateTime>

namespace {

constexpr quint32 kVersion = 3;
// Far above the 256 KiB that servers send at most; anything longer is not SFTP.
constexpr quint32 kMaxPacket = 1024 * 1024;
constexpr quint32 kStatusEof = 1;
constexpr quint32 kHasSize = 0x1;
constexpr quint32 kHasOwner = 0x2;
constexpr quint32 kHasPermissions = 0x4;
constexpr quint32 kHasTimes = 0x8;
constexpr quint32 kHasExtended = 0x80000000;
constexpr quint32 kTypeMask = 0170000;
constexpr quint32 kFolderType = 0040000;
const QString kNotOpen = QStringLiteral("SFTP is not open");
const QString kNoStart = QStringLiteral("SFTP did not start: %1");
const QString kChannelEnded = QStringLiteral("the SFTP channel was closed");
const QString kMalformed = QStringLiteral("the server sent a malformed SFTP reply");
const QString kServerError = QStringLiteral("error %1 from the server");
const QString kCannotList = QStringLiteral("the folder %1 could not be listed: %2");

} // namespace

SftpService::~SftpService()
{
    // Waiting callbacks are dropped here without being called, so nothing runs against a service
    // that is being destroyed.
    m_answers.clear();
    releaseChannel();
}

void SftpService::releaseChannel()
{
    // The flag pairs each successful take() with one giveBack(), however many of the failure paths
    // come through here.
    if (std::exchange(m_holdsChannel, false))
        m_budget.giveBack();
}

void SftpService::open(Opened done)
{
    if (m_ready) {
        done({});
        return;
    }
    // Callers that arrive while an opening is under way join the queue and share its outcome; only
    // the first one takes a channel from the budget.
    m_openers.push_back(std::move(done));
    if (m_opener || m_pipe)
        return;
    if (!m_budget.take()) {
        opened(Status::failure(ChannelBudget::spentText()));
        return;
    }
    m_holdsChannel = true;
    m_opener = ChannelOpener::subsystem(m_session, QStringLiteral("sftp"), QStringLiteral("SFTP"),
                                        [this](Result<ssh_channel> channel) { onChannel(std::move(channel)); });
}

void SftpService::onChannel(Result<ssh_channel> channel)
{
    if (!channel) {
        releaseChannel();
        opened(Status::failure(channel.error()));
        return;
    }
    m_pipe = std::make_unique<ChannelPipe>(channel.value());
    // Init carries the protocol version where other packets carry their request id. It is only
    // queued here; advance() flushes it, and the deadline covers the wait for the version reply.
    m_pipe->queue(SftpPacket(SftpPacket::Init).bytes(kVersion));
    m_initDeadline.restart();
}

void SftpService::opened(const Status &outcome)
{
    // m_ready is set before the callbacks run, so they can send requests at once. The list is
    // swapped out first, because a callback may call open() and add to m_openers during the loop.
    m_ready = outcome.ok();
    for (const Opened &done : std::exchange(m_openers, {}))
        done(outcome);
}

void SftpService::request(const SftpPacket &packet, Answer answer)
{
    // The refusal is delivered before request() returns, so callers must be ready for their
    // callback to run inside the call.
    if (!m_ready) {
        answer(Result<SftpReply>::failure(kNotOpen));
        return;
    }
    const quint32 id = m_nextId++;
    m_pipe->queue(packet.bytes(id));
    m_answers.emplace(id, Waiting{std::move(answer), {}});
    m_pipe->flush();
}

void SftpService::closeHandle(const QByteArray &handle)
{
    request(SftpPacket(SftpPacket::Close).add(handle), [](const Result<SftpReply> &) {});
}

void SftpService::advance()
{
    // The opener's callback may end the opening; it is let go only afterwards.
    if (m_opener && m_opener->advance())
        m_opener.reset();
    if (!m_pipe)
        return;
    // What has arrived is handled before the end of the channel is checked, so replies sent just
    // ahead of a close still reach their callbacks.
    m_inbox += m_pipe->readAvailable();
    if (!takePackets())
        return close(kMalformed);
    if (!m_pipe->flush() || m_pipe->atEnd())
        return close(kChannelEnded);
    if (!m_ready && m_initDeadline.expired())
        return close(kNoStart.arg(StepDeadline::timedOutText()));
    expire();
}

bool SftpService::takePackets()
{
    while (m_inbox.size() >= 4) {
        const quint32 length = qFromBigEndian<quint32>(m_inbox.constData());
        // The length counts the type byte and the four id bytes but not itself, so 5 is the
        // smallest valid value and means an empty body.
        if (length < 5 || length > kMaxPacket)
            return false;
        // The rest of the packet has not arrived; the bytes stay in m_inbox for a later round.
        // With a length of 20, for example, 24 bytes are needed.
        if (quint32(m_inbox.size()) < length + 4)
            return true;
        const quint8 type = quint8(m_inbox.at(4));
        const quint32 id = qFromBigEndian<quint32>(m_inbox.constData() + 5);
        QByteArray body = m_inbox.mid(9, length - 5);
        // The packet leaves the buffer before its callback runs, so m_inbox already starts at the
        // next one.
        m_inbox.remove(0, length + 4);
        dispatch(type, id, std::move(body));
        if (!m_pipe)
            return true;
    }
    return true;
}

void SftpService::dispatch(quint8 type, quint32 id, QByteArray body)
{
    if (type == SftpPacket::Version) {
        if (m_ready)
            return;
        // The version sits where other replies carry their id; the extensions follow as name/data pairs.
        SftpReply extensions(type, std::move(body));
        while (true) {
            const QByteArray name = extensions.string();
            extensions.string();
            // Reading past the end is how the loop stops: with no bytes left, string() clears ok()
            // before anything is appended. A name without its data is dropped the same way.
            if (!extensions.ok())
                break;
            m_extensions.append(name);
        }
        opened({});
        return;
    }
    const auto found = m_answers.find(id);
    // No callback has this id any more, for instance because expire() gave up on it before the
    // reply came.
    if (found == m_answers.end())
        return;
    Answer answer = std::move(found->second.answer);
    // The entry is erased before the call, since the callback may send new requests that change
    // m_answers.
    m_answers.erase(found);
    answer(SftpReply(type, std::move(body)));
}

void SftpService::expire()
{
    for (auto it = m_answers.begin(); it != m_answers.end();) {
        if (!it->second.deadline.expired()) {
            ++it;
            continue;
        }
        Answer answer = std::move(it->second.answer);
        it = m_answers.erase(it);
        // The iterator has already moved on, and inserting into a std::map keeps it valid, so this
        // callback may send further requests.
        answer(Result<SftpReply>::failure(StepDeadline::timedOutText()));
    }
}

void SftpService::close(const QString &reason)
{
    // The pipe, the buffered input and the channel are let go before failAll runs any callback.
    m_pipe.reset();
    m_inbox.clear();
    releaseChannel();
    failAll(reason);
}

void SftpService::failAll(const QString &reason)
{
    // The callbacks below may ask again at once: they are refused, not queued on a pipe that is gone.
    m_ready = false;
    // The map is swapped out so that the loop runs over a private copy while callbacks reach the
    // service again.
    for (auto &[id, waiting] : std::exchange(m_answers, {}))
        waiting.answer(Result<SftpReply>::failure(reason));
    if (m_opener)
        m_opener->fail(reason);
    opened(Status::failure(reason));
}

Result<SftpReply> SftpService::expect(Result<SftpReply> reply, quint8 type)
{
    if (!reply || reply.value().type() == type)
        return reply;
    // Neither the wanted type nor a status means the server broke the protocol. A status becomes a
    // failure here even with code 0, because the caller needed data; its text is used, or the code
    // if the text is empty.
    if (reply.value().type() != SftpPacket::Status)
        return Result<SftpReply>::failure(kMalformed);
    const quint32 code = reply.value().u32();
    const QString message = QString::fromUtf8(reply.value().string());
    return Result<SftpReply>::failure(message.isEmpty() ? kServerError.arg(code) : message);
}

Status SftpService::statusOf(Result<SftpReply> reply)
{
    Result<SftpReply> status = expect(std::move(reply), SftpPacket::Status);
    if (!status)
        return Status::failure(status.error());
    SftpReply &fields = status.value();
    const quint32 code = fields.u32();
    if (code == 0)
        return {};
    const QString message = QString::fromUtf8(fields.string());
    return Status::failure(message.isEmpty() ? kServerError.arg(code) : message);
}

void SftpService::list(const QString &path, Listed done)
{
    const QString what = path;
    // Starts a chain: OpenDir yields a handle, then readFolder repeats ReadDir until the server
    // reports the end. The shared list collects the entries across those replies.
    request(SftpPacket(SftpPacket::OpenDir).add(path.toUtf8()), [this, what, done](Result<SftpReply> reply) {
        Result<SftpReply> handle = expect(std::move(reply), SftpPacket::Handle);
        if (!handle) {
            done(Result<QList<SftpEntry>>::failure(kCannotList.arg(what, handle.error())));
            return;
        }
        readFolder(handle.value().string(), what, std::make_shared<QList<SftpEntry>>(), done);
    });
}

void SftpService::stat(const QString &path, std::function<void(Result<SftpEntry>)> done)
{
    attributesOf(SftpPacket(SftpPacket::Stat).add(path.toUtf8()), std::move(done));
}

void SftpService::attributesOf(const SftpPacket &packet, std::function<void(Result<SftpEntry>)> done)
{
    request(packet, [done](Result<SftpReply> reply) { done(entryOf(std::move(reply))); });
}

Result<SftpEntry> SftpService::entryOf(Result<SftpReply> reply)
{
    Result<SftpReply> attributes = expect(std::move(reply), SftpPacket::Attrs);
    if (!attributes)
        return Result<SftpEntry>::failure(attributes.error());
    SftpEntry entry;
    readAttributes(attributes.value(), entry);
    if (!attributes.value().ok())
        return Result<SftpEntry>::failure(kMalformed);
    return entry;
}

void SftpService::realPath(const QString &path, std::function<void(Result<QString>)> done)
{
    request(SftpPacket(SftpPacket::RealPath).add(path.toUtf8()), [done](Result<SftpReply> reply) {
        Result<SftpReply> names = expect(std::move(reply), SftpPacket::Name);
        if (!names)
            return done(Result<QString>::failure(names.error()));
        const quint32 count = names.value().u32();
        const QByteArray resolved = names.value().string();
        // Exactly one non-empty name is accepted; the long name and attributes that follow it are
        // left unread.
        if (!names.value().ok() || count != 1 || resolved.isEmpty())
            return done(Result<QString>::failure(kMalformed));
        done(QString::fromUtf8(resolved));
    });
}

std::optional<quint32> SftpService::statusCodeOf(const Result<SftpReply> &reply)
{
    if (!reply || reply.value().type() != SftpPacket::Status)
        return std::nullopt;
    // Works on a copy, so the caller's reply keeps its read position and can still be decoded from
    // the start by entryOf or expect.
    SftpReply fields = reply.value();
    return fields.u32();
}

quint32 SftpService::linksOf(const QByteArray &longName)
{
    // "-rw-r--r--    1 user group ...": the count follows the mode, as ls -l writes it.
    const QList<QByteArray> fields = longName.simplified().split(' ');
    bool number = false;
    // The long name is meant for people and its form is up to the server, so a missing or
    // non-numeric second field gives 0, meaning unknown.
    const quint32 links = fields.size() > 1 ? fields.at(1).toUInt(&number) : 0;
    return number ? links : 0;
}

void SftpService::readFolder(const QByteArray &handle, const QString &what,
                             std::shared_ptr<QList<SftpEntry>> entries, const Listed &done)
{
    // The captures are copies, because the reference parameters may be gone when the reply
    // arrives. Each batch of names asks for the next one, and the entries keep adding up in the
    // shared list.
    request(SftpPacket(SftpPacket::ReadDir).add(handle), [=, this](Result<SftpReply> reply) {
        if (reply && reply.value().type() == SftpPacket::Name) {
            if (readEntries(reply.value(), *entries))
                return readFolder(handle, what, entries, done);
            reply = Result<SftpReply>::failure(kMalformed);
        }
        if (m_ready)
            closeHandle(handle);
        // The end-of-file status is the normal end of a listing, so an empty folder gives an empty
        // list. The code is read from a copy, which leaves the reply intact for expect() below.
        if (reply && reply.value().type() == SftpPacket::Status && SftpReply(reply.value()).u32() == kStatusEof) {
            done(*entries);
            return;
        }
        done(Result<QList<SftpEntry>>::failure(kCannotList.arg(what, expect(std::move(reply), SftpPacket::Name).error())));
    });
}

bool SftpService::readEntries(SftpReply &reply, QList<SftpEntry> &entries)
{
    // Checking ok() as well as the count stops the loop once the data runs out, however large a
    // count the server claims. The half-read last entry does no harm, as the caller then fails the
    // whole listing.
    for (quint32 count = reply.u32(); count > 0 && reply.ok(); --count) {
        SftpEntry entry;
        entry.name = QString::fromUtf8(reply.string());
        entry.links = linksOf(reply.string());
        readAttributes(reply, entry);
        entries.append(std::move(entry));
    }
    return reply.ok();
}

void SftpService::readAttributes(SftpReply &reply, SftpEntry &entry)
{
    // Each flag says whether its fields are present, and they come in this fixed order. All
    // present fields must be read, even unused ones, or the next entry in a listing would start at
    // the wrong byte.
    const quint32 flags = reply.u32();
    entry.sizeKnown = flags & kHasSize;
    if (entry.sizeKnown)
        entry.size = reply.u64();
    if (flags & kHasOwner) {
        entry.owner = reply.u32();
        entry.group = reply.u32();
    }
    if (flags & kHasPermissions)
        entry.permissions = reply.u32();
    if (flags & kHasTimes) {
        // The access time comes first and is skipped; the modification time follows.
        reply.u32();
        entry.modified = QDateTime::fromSecsSinceEpoch(reply.u32());
    }
    if (flags & kHasExtended) {
        for (quint32 pairs = reply.u32(); pairs > 0 && reply.ok(); --pairs) {
            reply.string();
            reply.string();
        }
    }
    // For example, 0040755 masked with 0170000 leaves 0040000, a folder, while 0100644 leaves
    // 0100000.
    entry.isFolder = (entry.permissions & kTypeMask) == kFolderType;
}
