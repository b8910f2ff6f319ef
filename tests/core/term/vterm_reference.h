#pragma once

#include "vterm_snapshot.h"

#include <QByteArrayView>

#include <memory>

struct VTerm;
struct VTermScreen;

// libvterm behind the snapshot view: the reference that our emulator is measured against.
class VtermReference
{
public:
    VtermReference(int rows, int cols);
    ~VtermReference();
    VtermReference(const VtermReference &) = delete;
    VtermReference &operator=(const VtermReference &) = delete;

    void write(QByteArrayView bytes);
    // libvterm 0.1.4 keeps each row as it is, cut at a narrower width.
    void resize(int rows, int cols);
    VtermSnapshot snapshot(VtermStrictness strictness) const;

private:
    struct Hooks;

    int m_rows;
    int m_cols;
    VTerm *m_vterm;
    VTermScreen *m_screen;
    std::unique_ptr<Hooks> m_hooks;
};
