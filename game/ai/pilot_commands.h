#pragma once
// The AI pilot's commands: the record, the types a goal list can name, and
// a fixed pool of nodes per plane holding the command tree (a list whose
// every node has its own list of sub-commands). Nothing is allocated while
// flying: a push past the pool's size is dropped. See pilot_commands.cpp.

#include <array>
#include <cstdint>

#include "gfx/core/types.h"

namespace game {

enum PilotCommandType : std::int32_t {
    kCmdTakeOff = 16,
    kCmdGroundState = 17,
    kCmdFullThrottle = 18,
    kCmdLiftNose = 19,
    kCmdFlyTo = 32,
    kCmdFormation = 48,
    kCmdFlyTowards = 96,
    kCmdGunAttack = 112,
    kCmdGunAttackInner = 113,
    kCmdRocketAttack = 128,
    kCmdBombingRun = 144,
    kCmdAppear = 256,
    kCmdWaitForTarget = 288,
    kCmdRetaliateOn = 304,
    kCmdRetaliateOff = 320,
    kCmdEscort = 336,
    kCmdLeaveFor = 352,
    kCmdLeaveForGood = 368,
};

constexpr int kNoCommand = -1;

struct PilotCommand {
    std::int32_t type = 0;
    gfx::V3d point = {0, 0, 0};
    std::int32_t target = 0;  // > 0 one object; <= 0 the nearest of group -target
    float real = 0;           // radius (squared where the command compares squares)
    float timer = 0;
    float turn = 0;           // 0 until chosen, then +1 or -1
    bool offsetTaken = false;  // formation and escort: offset measured from the target
    int firstChild = kNoCommand;
    int next = kNoCommand;
};

// The command tree of one plane in a fixed array of nodes. A list is named
// by the index of its head slot: kTopList for the plane's own list, or a
// node's index for its sub-commands.
class CommandPool {
public:
    static constexpr int kCapacity = 256;

    CommandPool() { Clear(); }

    void Clear();
    // Puts a copy of `command` (without links) at the front of the list of
    // `parent` (kNoCommand: the top list). kNoCommand when the pool is full.
    int PushFront(int parent, const PilotCommand& command);
    // Takes the node out of whichever list holds it and frees it with all
    // its sub-commands; false when it is not in the tree.
    bool Remove(int node);

    int First() const { return top_; }
    PilotCommand& At(int node) { return nodes_[node]; }
    const PilotCommand& At(int node) const { return nodes_[node]; }
    bool Empty() const { return top_ == kNoCommand; }
    int Used() const { return used_; }
    // Whether a push was dropped since the last Clear.
    bool Overflowed() const { return overflowed_; }

private:
    bool Unlink(int* head, int node);
    void FreeTree(int node);

    std::array<PilotCommand, kCapacity> nodes_;
    std::array<int, kCapacity> freeList_;
    int freeCount_ = 0;
    int top_ = kNoCommand;
    int used_ = 0;
    bool overflowed_ = false;
};

}  // namespace game
