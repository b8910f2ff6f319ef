/* The calling thread's last failure, as sp_last_error_code and sp_last_error_message report it. */
#pragma once

#include <libserialport.h>

/* Both record the failure and return SP_ERR_FAIL, so a failing call can end with "return fail_...". */
enum sp_return fail_with_errno(void);
enum sp_return fail_with(int code, const char *message);
