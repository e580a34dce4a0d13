#pragma once
// Where a test can make a durable write fail.
#include <functional>

namespace skarbo::host {

// The steps of a durable write (writeFileAtomically, writeInPlace).
enum class AtomicWriteStep { create, write, sync, close, rename, syncFolder };

// Called before a step; a nonzero errno makes that step fail with it. The
// write step is asked once per write call, in place of the call, so
// returning EINTR once exercises the retry.
using AtomicWriteFault = std::function<int(AtomicWriteStep)>;

// For tests only: root ignores permissions and a full disk is hard to arrange.
struct AtomicWriteSeams {
    AtomicWriteFault fault;
};

// What the seams say for `step`: 0, or the errno to fail it with.
inline int injectedFault(const AtomicWriteSeams& seams, AtomicWriteStep step) {
    return seams.fault ? seams.fault(step) : 0;
}

}  // namespace skarbo::host
