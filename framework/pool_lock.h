#pragma once
// The lock a platform component holds on the framework's shared memory pool
// for as long as it lives: a reference on the memory service, which counts
// the live framework objects. Taken before a component is built, given back
// when it is destroyed.

#include "framework/result.h"

// 0, or kVeOutOfMemory when the lock cannot be had.
VeResult TakePoolLock();
void GivePoolLock();
