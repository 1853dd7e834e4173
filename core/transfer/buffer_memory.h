// The "Memory" medium's buffer (core/base/state/buffer_storage.h): obtaining
// it at start-up, releasing it at the exit, and byte access by address.
//
// Sizing: the host is asked for the whole request (mem_size rounded up to
// 64 KiB pages, plus the 16 KiB that the rest of the program keeps free);
// if it refuses, the request is halved until it is granted. What was granted
// is the largest obtainable block L; the buffer is then (L - 16 KiB) rounded
// down to whole pages, and mem_size is lowered to that when it asked for more.
// `BufferMemory::host_limit` stands for a host that has no more than that
// many bytes free.
#pragma once

#include <cstdint>

#include "core/base/state/buffer_storage.h"

namespace rw {

struct Context;

// Start-up: obtains the buffer and lowers mem_size to what was obtained.
// 0, or -1 after "Memory allocation error" (mem_size is then 0).
int buffer_alloc(Context& cx);
// At the exit: releases the buffer.
void buffer_free(Context& cx);
// The byte at address a (0-255).
int buffer_get(Context& cx, int32_t a);
// Stores the low 8 bits of value at address a.
void buffer_put(Context& cx, int32_t a, int value);

}  // namespace rw
