#include "framework/pool_lock.h"

#include "framework/memory.h"

VeResult TakePoolLock() {
    // The static service always answers; a zero count would mean it is gone.
    return PortMemory::Instance().AddRef() > 0 ? kVeOk : kVeOutOfMemory;
}

void GivePoolLock() { PortMemory::Instance().Release(); }
