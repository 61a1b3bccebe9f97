// RwParticles: the particle component the game draws its smoke, hits,
// clods and cloth with.
//
// Up to 32 systems, each a fixed pool of `capacity` records of one size
// (the 32-byte Particle head, then the owner's fields) with one texture and
// one blend pair. Live particles sit on a singly linked list, newest first;
// the rest on a free list. Emitting into a full pool overwrites a random
// particle within the active limit instead of failing, so emitting never
// allocates: storage and draw buffers are all made when a system is added.
// Update hands each live particle to the owner's update function (a
// negative answer kills it); Draw (particle_draw.cpp) turns each live
// particle into one camera-facing triangle.
//
// The game creates the component by class number, adds its seven systems
// at mission start (game/particles), emits as things happen, and the game
// loop updates and draws it each step and view.

#include "render/particles/particles.h"

#include <cstring>
#include <new>

#include "framework/framework_object.h"
#include "gfx/core/random.h"
#include "gfx/core/texture.h"
#include "render/particles/particle_system.h"
#include "startup/log.h"

namespace render {

void ParticleSystem::Clear() {
    live = nullptr;
    free = nullptr;
    for (int i = capacity - 1; i >= 0; --i) {
        Particle* particle = At(i);
        std::memset(static_cast<void*>(particle), 0, std::size_t(desc.recordSize));
        particle->next = free;
        free = particle;
    }
}

namespace {

class RwParticles final : public FrameworkObject<IVeRwParticles, kIidRwParticles> {
public:
    RwParticles() { PortLog("VeRwParticles_Create: %p", static_cast<void*>(this)); }
    ~RwParticles() override { RemoveAllSystems(); }

    VeResult Init() override { return RemoveAllSystems(); }

    VeResult RemoveAllSystems() override {
        for (auto& system : systems_)
            if (system->desc.texture) gfx::DestroyTexture(system->desc.texture);
        systems_.clear();
        return kVeOk;
    }

    VeResult AddSystem(std::int32_t id, const ParticleSystemDesc* desc, std::int32_t capacity) override {
        if (int(systems_.size()) >= kMaxParticleSystems || Find(id) || !desc) return kVeFail;
        if (desc->recordSize < std::int32_t(sizeof(Particle)) || desc->recordSize % std::int32_t(alignof(Particle)) != 0)
            return kVeFail;
        if (capacity < 1 || capacity > kMaxParticlesPerSystem) return kVeFail;
        try {
            systems_.reserve(systems_.size() + 1);
            auto system = std::make_unique<ParticleSystem>();
            system->id = id;
            system->desc = *desc;
            system->capacity = capacity;
            system->activeLimit = capacity;
            system->storage.reset(new std::byte[std::size_t(capacity) * std::size_t(desc->recordSize)]);
            system->vertices.resize(std::size_t(capacity) * 3);
            system->indices.resize(std::size_t(capacity) * 3);
            for (std::size_t i = 0; i < system->indices.size(); ++i) system->indices[i] = std::uint16_t(i);
            system->Clear();
            if (system->desc.texture) gfx::AddTextureRef(system->desc.texture);
            systems_.push_back(std::move(system));
        } catch (const std::bad_alloc&) {
            return kVeOutOfMemory;
        }
        return kVeOk;
    }

    VeResult Update() override {
        for (auto& system : systems_) {
            if (!system->desc.update) continue;
            Particle** link = &system->live;
            while (Particle* particle = *link) {
                if (system->desc.update(particle) >= 0) {
                    link = &particle->next;
                    continue;
                }
                *link = particle->next;
                if (system->desc.kill) system->desc.kill(particle);
                particle->flags &= ~kParticleAlive;
                particle->next = system->free;
                system->free = particle;
            }
        }
        return kVeOk;
    }

    VeResult Draw(gfx::Camera* camera) override {
        lastDrawn_ = DrawParticleSystems(systems_, camera);
        return kVeOk;
    }

    VeResult SetActiveLimit(std::int32_t id, std::int32_t limit) override {
        ParticleSystem* system = Find(id);
        if (!system || limit < 0 || limit > system->capacity) return kVeFail;
        system->activeLimit = limit;
        return kVeOk;
    }

    VeResult Emit(std::int32_t id, const Particle* record) override {
        ParticleSystem* system = Find(id);
        if (!system || !record) return kVeFail;
        Particle* particle = system->free;
        Particle* keptLink = nullptr;
        if (particle) {
            system->free = particle->next;
            keptLink = system->live;
            system->live = particle;
        } else {
            // Full: a random particle is overwritten where it stands in the live list.
            if (system->activeLimit <= 0) return kVeFail;
            particle = system->At(int(gfx::Random() % std::uint32_t(system->activeLimit)));
            keptLink = particle->next;
        }
        std::memcpy(static_cast<void*>(particle), record, std::size_t(system->desc.recordSize));
        particle->next = keptLink;
        particle->flags |= kParticleAlive;
        return kVeOk;
    }

    VeResult ResetAll() override {
        for (auto& system : systems_) system->Clear();
        return kVeOk;
    }

    ParticleSystem* Find(std::int32_t id) {
        for (auto& system : systems_)
            if (system->id == id) return system.get();
        return nullptr;
    }
    int LastDrawn() const { return lastDrawn_; }

private:
    std::vector<std::unique_ptr<ParticleSystem>> systems_;
    int lastDrawn_ = 0;
};

}  // namespace

VeResult CreateRwParticles(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<RwParticles>(outer, out); }

int LiveParticleCount(IVeRwParticles* particles, std::int32_t id) {
    ParticleSystem* system = particles ? static_cast<RwParticles*>(particles)->Find(id) : nullptr;
    if (!system) return -1;
    int count = 0;
    for (Particle* p = system->live; p; p = p->next) ++count;
    return count;
}

int LastDrawnSpriteCount(IVeRwParticles* particles) {
    return particles ? static_cast<RwParticles*>(particles)->LastDrawn() : 0;
}

}  // namespace render
