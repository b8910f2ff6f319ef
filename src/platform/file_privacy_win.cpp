/*
 * Both calls do nothing here, so shared callers need no platform check.
 */
#include "platform/file_privacy.h"

void FilePrivacy::restrictFolder(const QString &) {}

void FilePrivacy::restrictFile(const QString &) {}
