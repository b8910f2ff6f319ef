/*
 * Keeps each thread's last failure in fixed storage, so recording one allocates nothing and leaves
 * other threads' failures alone.
 */
#include "last_error.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MESSAGE_SIZE = 256 };

static _Thread_local int last_code;
static _Thread_local char last_message[MESSAGE_SIZE];

enum sp_return fail_with_errno(void)
{
    /* Saved first, since later library calls may change errno. */
    const int code = errno;
    char buffer[MESSAGE_SIZE];
    return fail_with(code, strerror_r(code, buffer, sizeof buffer));
}

enum sp_return fail_with(int code, const char *message)
{
    last_code = code;
    snprintf(last_message, sizeof last_message, "%s", message);
    return SP_ERR_FAIL;
}

int sp_last_error_code(void)
{
    return last_code;
}

char *sp_last_error_message(void)
{
    /* The caller owns this copy and releases it with sp_free_error_message(). */
    return strdup(last_message);
}

void sp_free_error_message(char *message)
{
    free(message);
}
