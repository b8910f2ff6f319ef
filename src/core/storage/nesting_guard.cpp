/*
 * Checks before counting, because a constructor that throws gets no destructor call to undo it.
 */
#include "core/storage/nesting_guard.h"

#include "core/storage/store_error.h"

NestingGuard::NestingGuard(int &depth) : m_depth(depth)
{
    if (m_depth >= maxDepth)
        throw StoreError(QStringLiteral("Values are nested deeper than %1 levels.").arg(maxDepth));
    ++m_depth;
}
