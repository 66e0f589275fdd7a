// Memory for the point chunks of the applied records. A loaded job of a
// million points holds some 70 MiB of point nodes; taken from the heap, each
// of its 4 KiB pages is faulted in on first use, which costs more than the
// whole parse of the file. The pool takes blocks of 2 MiB, aligned and
// advised as huge pages where the system has them (a few dozen faults for
// the job), and carves them into chunks. A freed chunk goes to a free list
// of its size and serves the next chunk of that size; blocks stay with the
// process, as heap memory does. Under AddressSanitizer the chunks come from
// the heap, so that its checks keep covering the nodes. Thread-safe.
#pragma once

#include <cstddef>

class CChunkPool {
public:
    // Bytes handed out by one block; larger chunks come from the heap.
    static constexpr size_t I_BLOCK = size_t(2) << 20;

    // uiBytes (a multiple of 8, not 0) aligned for any point node; throws
    // std::bad_alloc when no memory is left.
    static void* pvAllocate(size_t uiBytes);
    // A chunk from pvAllocate, with the size it was asked for.
    static void vFree(void* pv, size_t uiBytes);
    // Bytes of the chunks handed out and not freed (those from the heap included).
    static size_t uiBytesInUse();
};
