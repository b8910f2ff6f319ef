/*
 * Sets up a world where the tests can make online requests without leaving the machine: a fake
 * service, a store in a temporary folder and a handler that records toasts. SetUp builds from the
 * bottom up (key protection, engine, record adapters, store, services), and TearDown takes the
 * services down before it closes the engine. Requests complete through callbacks, so await(),
 * signIn() and userBox() run the event loop until the callback has come or a deadline has passed.
 */
#include "online_fixture.h"
#include "core/http/online_services.h"

#include "core/common/locator.h"
#include "core/logic/user/user_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/storage/store_helper.h"

namespace online_test {

void OnlineFixture::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_TRUE(m_fake.isListening());
    m_protection.emplace(m_folder.filePath(QStringLiteral("keys")));
    m_engine.emplace();
    // The adapters go into the registry before initStore(), so the store starts with its record
    // types known.
    ASSERT_TRUE(registerRecordAdapters(m_engine->registry(), *m_protection));
    StoreHelper &helper = Locator::put<StoreHelper>(*m_engine, m_folder.path(), QString());
    ASSERT_TRUE(helper.initStore());
    Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind kind, int) {
        m_toasts.append({title, message, kind});
    });
    registerServices(m_fake.baseUrl());
}

HttpService &OnlineFixture::registerServices(const QUrl &serviceUrl)
{
    return OnlineServices::registerAll(serviceUrl);
}

void OnlineFixture::TearDown()
{
    Locator::reset();
    // The handler captures this fixture, so it must not stay set once the test is over.
    Toast::setHandler({});
    bool closed = false;
    m_engine->close([&closed] { closed = true; });
    QDeadlineTimer deadline(10000);
    while (!closed && !deadline.hasExpired())
        QCoreApplication::processEvents();
}

OnlineFixture::Reply OnlineFixture::await(const std::function<void(HttpService::Completion)> &start)
{
    const std::optional<Reply> reply = waitFor<Reply>(start);
    EXPECT_TRUE(reply) << "the request never completed";
    // A timed-out wait and a completion without a reply both come back as nullopt; only the
    // expectation above tells them apart.
    return reply.value_or(std::nullopt);
}

QJsonObject OnlineFixture::signIn()
{
    userBox();
    const QJsonObject account = m_fake.accounts().add(QStringLiteral("alice"), QStringLiteral("secret"),
                                                      QStringLiteral("alice@example.com"));
    Result<std::shared_ptr<UserModel>> user = UserModel::fromJson(account);
    EXPECT_TRUE(user) << user.error().toStdString();
    const std::optional<Status> stored =
        waitFor<Status>([&](auto done) { Locator::get<UserServiceLogic>().addUser(user.value(), done); });
    EXPECT_TRUE(stored && stored->ok()) << (stored ? stored->error().toStdString() : "never stored");
    return account;
}

bool OnlineFixture::hasStoredUser()
{
    const StoreBox *box = userBox();
    return box && !box->keys().empty();
}

// The repository asked for the collection first, so once this opening is done, so is its own.
StoreBox *OnlineFixture::userBox()
{
    const std::optional<Result<StoreBox *>> box = waitFor<Result<StoreBox *>>(
        [](auto done) { Locator::get<StoreHelper>().openBox(QStringLiteral("user"), typeid(UserModel), done); });
    return box && box->ok() ? box->value() : nullptr;
}

}
