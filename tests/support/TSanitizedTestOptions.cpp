// The sanitizers' options built into every sanitized test program, and only into them.
//
// QtTest's watchdog thread releases its thread data as it exits, and the leak check at the
// test's end can catch it half-exited. Only the full unwinder follows that allocation out of
// Qt (built without frame pointers) to QThread::QThread, which lsan.supp names. It makes
// every allocation several times slower, so the programs a process test starts, which have
// no watchdog, keep the fast one. The environment's ASAN_OPTIONS apply over these.
extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
