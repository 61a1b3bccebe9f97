// The command pool: free nodes on a stack of indices, lists linked by index.
// Removal searches the tree for the node itself rather than trusting its
// place at the front, because commands pushed while the list is walked
// (avoidance, break-aways) land in front of the one that finishes.

#include "game/ai/pilot_commands.h"

namespace game {

void CommandPool::Clear() {
    freeCount_ = 0;
    for (int i = kCapacity - 1; i >= 0; --i) freeList_[freeCount_++] = i;
    top_ = kNoCommand;
    used_ = 0;
    overflowed_ = false;
}

int CommandPool::PushFront(int parent, const PilotCommand& command) {
    if (freeCount_ == 0) {
        overflowed_ = true;
        return kNoCommand;
    }
    const int node = freeList_[--freeCount_];
    ++used_;
    nodes_[node] = command;
    nodes_[node].firstChild = kNoCommand;
    int& head = parent == kNoCommand ? top_ : nodes_[parent].firstChild;
    nodes_[node].next = head;
    head = node;
    return node;
}

bool CommandPool::Unlink(int* head, int node) {
    // Depth is bounded by the pool's size; each level walks its own list.
    for (int* link = head; *link != kNoCommand; link = &nodes_[*link].next) {
        if (*link == node) {
            *link = nodes_[node].next;
            return true;
        }
        if (Unlink(&nodes_[*link].firstChild, node)) return true;
    }
    return false;
}

bool CommandPool::Remove(int node) {
    if (node < 0 || node >= kCapacity || !Unlink(&top_, node)) return false;
    FreeTree(node);
    return true;
}

void CommandPool::FreeTree(int node) {
    int child = nodes_[node].firstChild;
    while (child != kNoCommand) {
        const int next = nodes_[child].next;
        FreeTree(child);
        child = next;
    }
    nodes_[node] = PilotCommand();
    freeList_[freeCount_++] = node;
    --used_;
}

}  // namespace game
