/*
 * Logs the build line and exits with 0; nothing else runs.
 */
#include "startup/log.h"

int main() {
    PortLog("corvus port 0.0.2");
    return 0;
}
