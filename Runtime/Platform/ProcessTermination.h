#pragma once

// Ends the process at once, abnormally and without a message, so that crash reporting records the
// end. Nothing is cleaned up.
[[noreturn]] void TerminateProcessNow();
