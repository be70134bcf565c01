#pragma once

// A check of something that cannot happen unless the program itself is wrong. It holds in every build
// type: when the condition is false it logs where and what, then runs the recovery given (return a
// neutral value, skip the item), so a fault in one place costs the user one wrong detail, not the
// session. A bare Q_ASSERT would vanish from release builds and crash debug ones.
//
//   KW_CHECK(index >= 0 && index < count, return QVariant());
//   KW_CHECK(object, continue);
#define KW_CHECK(condition, recovery)                                                                        \
    if (Q_LIKELY(condition)) {                                                                               \
    } else {                                                                                                 \
        ::kwSoftCheckFailed(#condition, __FILE__, __LINE__);                                                 \
        recovery;                                                                                            \
    }                                                                                                        \
    do {                                                                                                     \
    } while (0)

// Logs a failed check (category "kinweave.platform", critical). Tests may count the failures.
void kwSoftCheckFailed(const char *condition, const char *file, int line);
// How many checks have failed in this process.
int kwSoftCheckFailureCount();
