// A child program for the pilot's determinism test: eight AI planes over
// the wide flat map (gun attacks both ways, an escort, a bombing run,
// roaming) flown for the given number of fixed steps; every plane's matrix
// is written to the given file as raw bytes.
//
// pilot_flight_child <steps> <output file>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/game/ai/pilot_test_scene.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pilot_flight_child <steps> <output file>\n");
        return 2;
    }
    const int steps = std::atoi(argv[1]);
    using pilot_test::Goal;
    pilot_test::AiScene scene;
    pilot_test::StubTarget depot(90, {900, 0, 1400}, 1 << 7);
    scene.game.Enlist(&depot);
    std::vector<ITwPlane*> planes;
    planes.push_back(scene.Flying({0, 300, 0}, {Goal(112, -9)}, 1 << 8));
    planes.push_back(scene.Flying({1000, 300, 1000}, {Goal(112, -8)}, 1 << 9));
    planes.push_back(scene.Flying({100, 320, 0}, {Goal(304, 0, 3), Goal(112, -9)}, 1 << 8));
    planes.push_back(scene.Flying({900, 320, 1000}, {Goal(112, -8)}, 1 << 9));
    const std::int32_t leader = ObjectIdentifier(planes[0]);
    planes.push_back(scene.Flying({-50, 300, -50}, {Goal(336, leader, 300, {-50, 300, -50})}, 1 << 8));
    planes.push_back(scene.Flying({500, 200, -400}, {Goal(144, 90)}, 1 << 9));
    planes.push_back(scene.Flying({200, 400, 700}, {}, 1 << 8));
    planes.push_back(scene.Flying({700, 400, 200}, {Goal(48, ObjectIdentifier(planes[1]), 0, {720, 400, 220})}, 1 << 9));
    for (int step = 0; step < steps; ++step)
        for (ITwPlane* plane : planes) plane->Update();
    int flying = 0;
    for (ITwPlane* plane : planes) flying += plane->IsDead() ? 0 : 1;
    std::printf("pilot_flight_child: %d of %zu planes still flying after %d steps\n", flying, planes.size(), steps);
    std::ofstream out(argv[2], std::ios::binary);
    for (ITwPlane* plane : planes) {
        const gfx::Matrix& m = *ObjectMatrix(plane);
        for (const gfx::V3d& v : {m.right, m.up, m.at, m.pos}) out.write(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return out ? 0 : 1;
}
