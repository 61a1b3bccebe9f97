#pragma once
// Lightning flashes as a pure function of time: time is cut into slots
// whose length shrinks as the storm grows, and a hash of the slot's number
// decides whether it flashes, when, how many strokes and where. The same
// time always gives the same flash, so a picture test can ask for one.

namespace render::modern {

struct LightningInput {
    double time = 0;       // seconds since start
    double strength = 0;   // the environment's lightning, 0..1
    bool cloudLayer = false;  // clouds on, some cover, base below top
    double cloudBase = 0, cloudTop = 0;
    float camera[3] = {0, 0, 0};
};

struct Flash {
    float intensity = 0;  // 0: none this frame
    float position[3] = {0, 0, 0};
};

// The slot length in seconds (10 at strength 0, 1.6 at strength 1).
double LightningSlotLength(double strength);
// The slot's random number of a salt, 0..1.
double SlotRandom(unsigned slot, unsigned salt);

Flash LightningFlash(const LightningInput& input);

}  // namespace render::modern
