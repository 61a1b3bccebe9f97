/*
 * Builds the start-error texts shared by every system's process code.
 */
#include "setup/driver/process.h"

namespace setup {

std::string GameNotBesideText() { return std::string(kGameProgram) + " is not next to this program."; }

std::string GameStartFailedText(int error) {
    return "Could not start " + std::string(kGameProgram) + " (error " + std::to_string(error) + ").";
}

}  // namespace setup
