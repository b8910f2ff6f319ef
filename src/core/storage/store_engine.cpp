/*
 * Tracks collections by lower-cased name through three stages. A request for one that is not open
 * waits in m_openings until a queued finishOpening builds the box, moves it into m_boxes and
 * answers the waiters in the order they asked. close moves the boxes on to m_closed, so a name
 * counts as not open while its box may still be finishing. init has to run before the queued
 * opening does, not before open is called.
 */
#include "core/storage/store_engine.h"

#include "core/storage/disk_file_backend.h"

namespace {

const QString noFolder =
    QStringLiteral("The store has no folder: initialise it with one before opening a collection.");
const QString folderLockName = QStringLiteral("ovrant.lock");
const QString notOpen = QStringLiteral("The collection \"%1\" is not open.");
const QString otherKind = QStringLiteral("The collection \"%1\" is open for another kind of value.");

QString withoutTrailingSeparator(const QString &folder)
{
    // A bare "/" becomes empty here, and joinPath puts the separator back: "/" and "x" give "/x".
    const bool trailing = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    return trailing ? folder.chopped(1) : folder;
}

} // namespace

StoreEngine::StoreEngine(std::unique_ptr<StoreFileBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_unique<DiskFileBackend>())
{
}

StoreEngine::~StoreEngine() = default;

StoreEngine &StoreEngine::instance()
{
    static StoreEngine engine;
    return engine;
}

QString StoreEngine::joinPath(const QString &folder, const QString &name)
{
    return withoutTrailingSeparator(folder) + QLatin1Char('/') + name;
}

void StoreEngine::init(const QString &folder)
{
    m_folder = folder;
}

void StoreEngine::open(const QString &name, ValueKind kind, OpenDone done)
{
    const QString lower = name.toLower();
    auto open = m_boxes.find(lower);
    if (open != m_boxes.end())
        return done(checked(open->second.get(), kind));
    auto waiting = m_openings.find(lower);
    if (waiting != m_openings.end())
        return waiting->push_back({kind, std::move(done)});
    // Only the first request for a name gets here and posts an opening; those that arrive before
    // it runs return above with their waiter queued.
    m_openings[lower].push_back({kind, std::move(done)});
    // Nothing is read in the call: start-up registers its serializers after asking to open.
    QMetaObject::invokeMethod(this, [this, lower, kind] { finishOpening(lower, kind); }, Qt::QueuedConnection);
}

Status StoreEngine::claimFolder(bool *heldElsewhere)
{
    if (m_folder.isEmpty())
        return Status::failure(noFolder);
    const QString folder = withoutTrailingSeparator(m_folder);
    // The lock file lives inside the folder, so the folder has to exist first.
    if (Status made = m_backend->makeFolder(folder); !made)
        return made;
    Result<FileLock> lock = FileLock::acquire(joinPath(folder, folderLockName), heldElsewhere);
    if (!lock)
        return Status::failure(lock.error());
    m_folderLock = std::move(lock).value();
    return {};
}

bool StoreEngine::isOpen(const QString &name) const
{
    return m_boxes.contains(name.toLower());
}

Result<StoreBox *> StoreEngine::opened(const QString &name, ValueKind kind) const
{
    auto open = m_boxes.find(name.toLower());
    if (open == m_boxes.end())
        return Result<StoreBox *>::failure(notOpen.arg(name));
    return checked(open->second.get(), kind);
}

void StoreEngine::compact(const QString &name, StoreBox::Done done)
{
    auto open = m_boxes.find(name.toLower());
    if (open == m_boxes.end()) {
        if (done)
            done(Status::failure(notOpen.arg(name)));
        return;
    }
    open->second->compact(std::move(done));
}

void StoreEngine::close(std::function<void()> done)
{
    // The full count is set before the first close, so done cannot fire early even if a box
    // reports back during the loop: three boxes count 3, 2, 1, 0.
    auto remaining = std::make_shared<std::size_t>(m_boxes.size());
    if (*remaining == 0 && done)
        done();
    for (auto &[name, box] : m_boxes) {
        box->close([remaining, done] {
            if (--*remaining == 0 && done)
                done();
        });
        // The box has to outlive this call, as its close callback may still be to come.
        m_closed.push_back(std::move(box));
    }
    m_boxes.clear();
}

void StoreEngine::finishOpening(const QString &name, ValueKind kind)
{
    Result<std::unique_ptr<StoreBox>> box = openBox(name, kind);
    // Taken out before the callbacks run, so one that asks for the same name again after a failure
    // starts a fresh opening instead of joining the list being answered.
    std::vector<Waiter> waiters = m_openings.take(name);
    if (!box) {
        for (const Waiter &waiter : waiters)
            waiter.done(Result<StoreBox *>::failure(box.error()));
        return;
    }
    StoreBox *opened = box.value().get();
    m_boxes.emplace(name, std::move(box).value());
    if (!opened->damagedCopy().isEmpty())
        m_repairs.add({name, opened->damagedCopy()});
    // The box has the kind of the first request; a waiter that asked for another kind gets an
    // error while the collection stays open.
    for (const Waiter &waiter : waiters)
        waiter.done(checked(opened, waiter.kind));
}

Result<std::unique_ptr<StoreBox>> StoreEngine::openBox(const QString &name, ValueKind kind)
{
    using Opened = Result<std::unique_ptr<StoreBox>>;
    if (m_folder.isEmpty())
        return Opened::failure(noFolder);
    const QString folder = withoutTrailingSeparator(m_folder);
    // Made here as well, since a collection can be opened without claimFolder having run.
    Status made = m_backend->makeFolder(folder);
    if (!made)
        return Opened::failure(made.error());
    auto box = std::make_unique<StoreBox>(name, kind, m_registry, *m_backend, folder);
    Status opened = box->open();
    if (!opened)
        return Opened::failure(opened.error());
    return box;
}

Result<StoreBox *> StoreEngine::checked(StoreBox *box, ValueKind kind)
{
    if (box->kind() != kind)
        return Result<StoreBox *>::failure(otherKind.arg(box->name()));
    return box;
}
