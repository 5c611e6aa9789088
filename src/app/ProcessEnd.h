// The end of a process that leaves without unwinding the engine's singletons (the runner, whose
// standard-input reader may still be blocked): std::_Exit runs no exit handlers, so what they
// would store is stored here first.
#pragma once

namespace ProcessEnd {

// Stores what is pending, then ends the process with `code`: the player database and the
// settings store checkpointed and closed (one file each again), and the credential writer's
// pending replacement on disk (waited for as a request waits, bounded once per stall).
[[noreturn]] void storePendingAndExit(int code);

}  // namespace ProcessEnd
