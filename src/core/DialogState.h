#pragma once
// The two values through which the modal windows of the program talk with
// their callers: what the caller hands in, and whether the user confirmed.

// The general in/out value of the modal windows (a mode going in, the chosen item coming out).
extern int ПараметрДиалога;
// The result of the last modal window: -1 when it was confirmed (OK), 0 when cancelled.
extern int РезультатДиалога;
