#pragma once

#include <QStringView>

class TermModel;

// Hands the session's decoded output to its recorder while the session records.
class RecordingListener
{
public:
    explicit RecordingListener(TermModel &model);

    void onText(QStringView text);

private:
    TermModel &m_model;
};
