#pragma once

#include "../add_tabs/tab_window.h"
#include "../hosts_fixture.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "view/desktop/hosts/add/add_page.h"

#include <QString>
#include <QStringList>

class HintComboBox;
class QAbstractButton;

// The host editor opened as the host list opens it, over a shown window and a real store with
// the group and key repositories started; toasts are collected.
class AddPageFixture : public HostsFixture
{
protected:
    AddPageFixture();
    ~AddPageFixture() override;

    // The editor's page in the open dialog, or null.
    AddPage *open(const QString &hostId = {});
    static AddPage *shownPage();

    template <typename T>
    static T *field(AddPage *page, const char *label)
    {
        return page->findChild<T *>(QString::fromUtf8(label));
    }
    static QString text(AddPage *page, const char *label);
    static void type(AddPage *page, const char *label, const QString &text);
    // Picks the entry as a user does in the open list.
    static void choose(HintComboBox *box, const QString &text);
    static void click(QAbstractButton *button);
    static void showTab(AddPage *page, int index);

    std::shared_ptr<CertificateModel> storeKey(const QString &id, const QString &name);

    GroupServiceLogic *groups = nullptr;
    CertificateServiceLogic *keys = nullptr;
    TabWindow tabs;
    QStringList toasts;
};
