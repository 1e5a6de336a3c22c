// The test program counts every allocation it makes through operator new, so
// that a test can tell that a step took nothing from the heap.
#pragma once

int HeapAllocations();
