#pragma once
// The heap of a command-line copy: grown in one large step kept to the end.

namespace UCopyHeap {
// Tunes the heap for a copy's rows; where the C library offers no such tuning it does nothing.
void Prepare();
} // namespace UCopyHeap
