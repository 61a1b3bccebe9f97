/*
 * Each call advances one function-local generator seeded with 1, giving 0..32767.
 */
#include "startup/random.h"

int NextRandom() {
    static PortRandom generator;
    return generator.Next();
}
