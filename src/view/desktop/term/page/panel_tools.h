#pragma once

#include <memory>

class QWidget;
class TermModel;

// The widgets the terminal page shows for the active main session: the tool of a panel view
// and the status bar.
class PanelTools
{
public:
    static constexpr char kNoView[] = "请选择一个视图类型";

    static QWidget *toolFor(int view, const std::shared_ptr<TermModel> &session, QWidget *parent);
    static QWidget *statusBarFor(const std::shared_ptr<TermModel> &session, QWidget *parent);
};
