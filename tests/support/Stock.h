// What this process holds. Wine counts neither handles nor GDI objects, so they are sought out.
#pragma once

#include <cstddef>

int CountKernelHandles();
int CountGdiObjects();

// Bytes in use on the C runtime's heap, which all our libraries share.
size_t CountHeapBytes();

// On the process's own heap, where the system's libraries keep what they allocate for us.
size_t CountSystemHeapBytes();
