#include "term_recorder.h"

TermRecorder::TermRecorder(QString name) : m_name(std::move(name))
{
}

void TermRecorder::start()
{
}

void TermRecorder::write(QStringView)
{
}

void TermRecorder::stop()
{
}
